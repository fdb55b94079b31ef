/*
 * Loads one gauge module file and exposes its exports. The constructor checks the path is an
 * existing regular file, opens it through ModuleLibrary, looks up ImportTable and Linkage, writes
 * the host services into ImportTable and then runs module_init. The destructor body runs
 * module_deinit before library_ is destroyed. Each call into the module's own code is made under a
 * CallMark naming the module.
 */
#include "module.h"

#include "call_site.h"
#include "tree_walk.h"

namespace host {

Module::Module(const std::filesystem::path& path, PANELS* services, const BeforeOpen& before_open)
    : path_(path), name_(path.stem().string()) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A failed status call yields a status that exists() reports as false, so an unreadable path
    // is reported as missing.
    if (!std::filesystem::exists(status))
        throw ModuleError(path.string() + ": no such module file");
    if (!std::filesystem::is_regular_file(status))
        throw ModuleError(path.string() + ": not a regular file");
    {
        const CallMark mark({.module = name_.c_str(), .callback = kLoaderCall});
        library_ = std::make_unique<ModuleLibrary>(path, before_open);
    }
    import_ = static_cast<GAUGESIMPORT*>(library_->find("ImportTable"));
    linkage_ = static_cast<GAUGESLINKAGE*>(library_->find("Linkage"));
    if (import_ == nullptr || linkage_ == nullptr) {
        const std::string missing = import_ == nullptr ? "ImportTable" : "Linkage";
        throw MissingExport(path.string() + ": not a gauge module: it does not export " + missing);
    }
    import_->PANELSentry.fnptr = services;
    if (linkage_->module_init != nullptr) {
        const CallMark mark({.module = name_.c_str(), .callback = "module_init"});
        linkage_->module_init();
    }
}

// linkage_ is never null here: the constructor throws without it, and no destructor runs for an
// object whose constructor threw.
Module::~Module() {
    if (linkage_->module_deinit != nullptr) {
        const CallMark mark({.module = name_.c_str(), .callback = "module_deinit"});
        linkage_->module_deinit();
    }
}

std::vector<GAUGEHDR*> Module::gauges() const {
    const CallMark mark({.module = name_.c_str(), .reading = "the gauge list"});
    std::vector<GAUGEHDR*> out;
    const GAUGE_LIST list = linkage_->gauge_header_ptr;
    if (list == nullptr) return out;
    for (int i = 0; i < kMaxGauges && list[i] != nullptr; ++i) out.push_back(list[i]);
    return out;
}

GAUGEHDR* Module::find_gauge(const std::string& name) const {
    const CallMark mark({.module = name_.c_str(), .reading = "the gauge list"});
    // The first header listed under the name wins, and headers without a name are passed over.
    for (GAUGEHDR* g : gauges())
        if (g->gauge_name != nullptr && name == g->gauge_name) return g;
    return nullptr;
}

}  // namespace host
