#include "module.h"

#include <dlfcn.h>

#include <string_view>

#include "elf_symbols.h"
#include "tree_walk.h"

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

Module::Module(const std::filesystem::path& path, PANELS* services)
    : path_(path), name_(path.stem().string()) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        throw ModuleError(path.string() + ": no such module file");
    if (!std::filesystem::is_regular_file(status))
        throw ModuleError(path.string() + ": not a regular file");
    try {
        lease_.emplace();
        PrivateCopy copy(path);
        check_exports(path, copy.bytes());
        handle_ = ::dlopen(copy.path().c_str(), RTLD_NOW | RTLD_LOCAL);
        copy.remove();  // the mapping stays valid after the file is gone
    } catch (const ModuleError&) {
        throw;
    } catch (const std::runtime_error& e) {
        throw ModuleError(path.string() + ": " + e.what());
    }
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        throw ModuleError(path.string() + ": not a loadable module: " + (why ? why : "unknown"));
    }
    import_ = static_cast<GAUGESIMPORT*>(::dlsym(handle_, "ImportTable"));
    linkage_ = static_cast<GAUGESLINKAGE*>(::dlsym(handle_, "Linkage"));
    if (import_ == nullptr || linkage_ == nullptr) {
        const std::string missing = import_ == nullptr ? "ImportTable" : "Linkage";
        ::dlclose(handle_);
        throw MissingExport(path.string() + ": not a gauge module: it does not export " + missing);
    }
    import_->PANELSentry.fnptr = services;
    if (linkage_->module_init != nullptr) linkage_->module_init();
}

Module::~Module() {
    if (linkage_->module_deinit != nullptr) linkage_->module_deinit();
    ::dlclose(handle_);
}

std::vector<GAUGEHDR*> Module::gauges() const {
    std::vector<GAUGEHDR*> out;
    const GAUGE_LIST list = linkage_->gauge_header_ptr;
    if (list == nullptr) return out;
    for (int i = 0; i < kMaxGauges && list[i] != nullptr; ++i) out.push_back(list[i]);
    return out;
}

GAUGEHDR* Module::find_gauge(const std::string& name) const {
    for (GAUGEHDR* g : gauges())
        if (g->gauge_name != nullptr && name == g->gauge_name) return g;
    return nullptr;
}

}  // namespace host
