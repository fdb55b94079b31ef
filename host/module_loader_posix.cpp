// Loading modules on Linux and other ELF systems: the private copy (module_copy.h) is checked
// through its dynamic symbol table (elf_symbols.h) and opened with dlopen, RTLD_LOCAL so nothing
// it defines is visible to other modules. The copy stays open while its module is loaded: its
// /proc/self/fd path is the name the loader knows the module by, and a number closed and given
// to the next copy would make that copy's name the loaded module's.
#include <dlfcn.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "elf_symbols.h"
#include "module_copy.h"
#include "module_loader.h"

namespace host {

struct ModuleLibrary::Opened {
    std::optional<PrivateCopy> copy;  // closed after the library
    void* handle = nullptr;

    ~Opened() {
        if (handle != nullptr) ::dlclose(handle);
    }
};

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path, const BeforeOpen& before_open)
    : opened_(new Opened) {
    try {
        PrivateCopy& copy = opened_->copy.emplace(path);
        check_module_exports<elf::ElfError>(path, [&](std::span<const std::string_view> names) {
            return elf::find_dynamic_symbols(copy.contents(), elf::Target::host(), names);
        });
        // The loader knows a library by the name it was opened with, and a library that stays
        // loaded after dlclose (linked with -z nodelete, or holding a unique symbol) keeps its
        // /proc/self/fd name after that descriptor is closed and its number reused: opening the
        // name again would give that library, not this copy. A name in use is passed over.
        while (void* lingering = ::dlopen(copy.path().c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
            ::dlclose(lingering);
            copy.renumber();
        }
        if (before_open) before_open(path, copy.path());
        ::dlerror();
        opened_->handle = ::dlopen(copy.path().c_str(), RTLD_NOW | RTLD_LOCAL);
    } catch (const ModuleError&) {
        throw;
    } catch (const std::runtime_error& e) {
        throw ModuleError(path.string() + ": " + e.what());
    }
    if (opened_->handle == nullptr) {
        const char* why = ::dlerror();
        throw ModuleError(path.string() + ": not a loadable module: " + (why ? why : "unknown"));
    }
}

ModuleLibrary::~ModuleLibrary() = default;

void* ModuleLibrary::find(const char* name) const {
    return ::dlsym(opened_->handle, name);
}

}  // namespace host
