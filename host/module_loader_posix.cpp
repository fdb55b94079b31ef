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

namespace {

constexpr std::string_view kExports[] = {"ImportTable", "Linkage"};

// Refuses bytes that are not a shared object for this host or that do not export ImportTable
// and Linkage as data objects.
void check_exports(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::vector<elf::Definition> found;
    try {
        found = elf::find_dynamic_symbols(bytes, elf::Target::host(), kExports);
    } catch (const elf::ElfError& e) {
        throw ModuleError(path.string() + ": not a loadable module: " + e.what());
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string name(kExports[i]);
        if (found[i] == elf::Definition::absent)
            throw MissingExport(path.string() + ": not a gauge module: it does not export " + name);
        if (found[i] == elf::Definition::other)
            throw MissingExport(path.string() + ": not a gauge module: it exports " + name +
                                " but not as a data object");
    }
}

}  // namespace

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
        check_exports(path, copy.bytes());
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
