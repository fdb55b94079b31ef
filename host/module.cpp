#include "module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <system_error>

#include "tree_walk.h"

namespace host {

namespace {

std::filesystem::path private_copy_of(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    const auto dir = std::filesystem::temp_directory_path();
    const auto name = "gauge-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                      "-" + path.filename().string();
    return dir / name;
}

}  // namespace

Module::Module(const std::filesystem::path& path, PANELS* services)
    : path_(path), name_(path.stem().string()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw ModuleError(path.string() + ": no such module file");
    copy_ = private_copy_of(path);
    std::filesystem::copy_file(path, copy_, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw ModuleError(path.string() + ": cannot copy module: " + ec.message());

    handle_ = ::dlopen(copy_.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::filesystem::remove(copy_, ec);  // the mapping stays valid after the file is gone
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
