// Opening a module file the operating system's way: the one part of the host that differs
// between Linux (module_loader_posix.cpp: a private copy, its ELF dynamic symbols, dlopen) and
// Windows (module_loader_windows.cpp: a private copy, its PE export table, LoadLibraryW).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace host {

// The largest module file the host copies and loads.
inline constexpr std::uint64_t kMaxModuleFileBytes = 64ull << 20;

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

// One opened copy of a module file. Each is a fresh copy in the process's private directory,
// with its statics at their initial values even when the same file is already open, and is
// checked before the loader runs any of its code: a library for this host's machine that exports
// ImportTable and Linkage as data. The checked bytes are the bytes loaded.
class ModuleLibrary {
  public:
    // Copies, checks and opens `path` (a regular file, checked by the caller). Throws
    // ModuleError or MissingExport naming the file and the reason.
    explicit ModuleLibrary(const std::filesystem::path& path);
    ~ModuleLibrary();  // closes the library and removes what is left of its copy
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // The address of an exported data object, or null.
    void* find(const char* name) const;

  private:
    struct Opened;  // the platform's handle and copy
    std::unique_ptr<Opened> opened_;
};

#ifdef _WIN32
// The system's text for a Windows error code, eg: "Access is denied. (error 5)".
std::string windows_error_text(unsigned long error);
#endif

}  // namespace host
