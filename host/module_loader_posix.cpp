// Loading modules on Linux and other ELF systems: the copy is checked through its dynamic symbol
// table (elf_symbols.h) and opened with dlopen, RTLD_LOCAL so nothing it defines is visible to
// other modules. The copy is removed as soon as it is open; the mapping stays valid without the
// file.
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
    std::optional<CopyDirectoryLease> lease;  // the private directory, kept while open
    void* handle = nullptr;

    ~Opened() {
        if (handle != nullptr) ::dlclose(handle);
    }
};

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path) : opened_(new Opened) {
    try {
        opened_->lease.emplace();
        PrivateCopy copy(path);
        check_module_exports<elf::ElfError>(path, [&](std::span<const std::string_view> names) {
            return elf::find_dynamic_symbols(copy.bytes(), elf::Target::host(), names);
        });
        opened_->handle = ::dlopen(copy.path().c_str(), RTLD_NOW | RTLD_LOCAL);
        copy.remove();  // the mapping stays valid after the file is gone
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
