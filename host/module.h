// A gauge module loaded by the substitute host.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gauge_model.h"
#include "host_services.h"
#include "module_loader.h"

namespace host {

// One loaded copy of a module file. Every load is a fresh copy with its statics at their initial
// values, even when the same file is already loaded: the file is copied to a private copy of its
// own before it is opened (module_loader.h).
//
// Before the loader runs any of its code, the copy is checked: a library for this host's machine
// (an ELF shared object on Linux, a DLL on Windows) that exports ImportTable and Linkage as data
// objects, at most kMaxModuleFileBytes long. The checked bytes are the bytes loaded.
class Module {
  public:
    // Loads `path`, writes `services` into its ImportTable and runs module init. Throws
    // ModuleError naming the file and the reason. `before_open`: as for ModuleLibrary.
    Module(const std::filesystem::path& path, PANELS* services, const BeforeOpen& before_open = {});
    ~Module();  // runs module deinit and unloads
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& name() const { return name_; }  // file name without extension
    const std::filesystem::path& path() const { return path_; }
    GAUGESLINKAGE& linkage() const { return *linkage_; }
    GAUGESIMPORT& import_table() const { return *import_; }

    // The headers of Linkage's gauge list up to its null pointer, at most kMaxGauges of them
    // (tree_walk.h): a list not ended by then is read no further.
    std::vector<GAUGEHDR*> gauges() const;
    GAUGEHDR* find_gauge(const std::string& name) const;  // null when not listed

  private:
    std::filesystem::path path_;
    std::string name_;
    std::unique_ptr<ModuleLibrary> library_;
    GAUGESIMPORT* import_ = nullptr;
    GAUGESLINKAGE* linkage_ = nullptr;
};

}  // namespace host
