// A gauge module loaded by the substitute host.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauge_model.h"
#include "host_services.h"
#include "module_copy.h"

namespace host {

// Raised when a module file cannot be used; the message names the file and the reason.
class ModuleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A library that loads but does not export both ImportTable and Linkage.
class MissingExport : public ModuleError {
  public:
    using ModuleError::ModuleError;
};

// One loaded copy of a module file. Every load is a fresh copy with its statics at their initial
// values, even when the same file is already loaded: the file is copied into the process's
// private directory (module_copy.h) before it is opened, and it is opened RTLD_LOCAL so nothing
// it defines is visible to other modules.
//
// Before the loader runs any of its code, the copy is checked: an ELF shared object for this
// host's machine whose dynamic symbol table exports ImportTable and Linkage as data objects, at
// most kMaxModuleFileBytes long. The checked bytes are the bytes loaded.
class Module {
  public:
    // Loads `path`, writes `services` into its ImportTable and runs module init. Throws
    // ModuleError naming the file and the reason.
    Module(const std::filesystem::path& path, PANELS* services);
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
    std::optional<CopyDirectoryLease> lease_;  // the private directory, kept while loaded
    std::filesystem::path path_;
    std::filesystem::path copy_;
    std::string name_;
    void* handle_ = nullptr;
    GAUGESIMPORT* import_ = nullptr;
    GAUGESLINKAGE* linkage_ = nullptr;
};

}  // namespace host
