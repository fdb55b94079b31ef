// Opening a module file the operating system's way: the one part of the host that differs
// between Linux (module_loader_posix.cpp: a private copy in memory, its ELF dynamic symbols,
// dlopen) and Windows (module_loader_windows.cpp: a private copy removed with its last handle,
// its PE export table, LoadLibraryW).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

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

// The names a module must export as data objects.
inline constexpr std::string_view kModuleExports[] = {"ImportTable", "Linkage"};

// Asks a file-format reader how a module's bytes define each of kModuleExports and turns the
// answer into the loader's errors. `read(kModuleExports)` returns one Definition per name
// (absent, data_object or other) and throws `ReaderError` for bytes it cannot use; that becomes
// a ModuleError, a name that is absent or not data a MissingExport.
template <class ReaderError, class Read>
void check_module_exports(const std::filesystem::path& path, Read read) {
    const auto found = [&] {
        try {
            return read(std::span<const std::string_view>(kModuleExports));
        } catch (const ReaderError& e) {
            throw ModuleError(path.string() + ": not a loadable module: " + e.what());
        }
    }();
    using Definition = typename std::decay_t<decltype(found)>::value_type;
    for (std::size_t i = 0; i < found.size() && i < std::size(kModuleExports); ++i) {
        const std::string name(kModuleExports[i]);
        if (found[i] == Definition::absent)
            throw MissingExport(path.string() + ": not a gauge module: it does not export " + name);
        if (found[i] == Definition::other)
            throw MissingExport(path.string() + ": not a gauge module: it exports " + name +
                                " but not as a data object");
    }
}

// Called with the module file and the name the loader is about to open its checked private copy
// by, before the loader runs any of its code in this process; it throws ModuleError to stop the
// load. A tool can try
// the load elsewhere first (a child process) so that a file that crashes the loader is refused
// instead.
using BeforeOpen = std::function<void(const std::filesystem::path& file,
                                      const std::filesystem::path& loader_name)>;

// One opened copy of a module file. Each is a fresh copy, with its statics at their initial
// values even when the same file is already open, that no other process comes across and that
// does not outlive the process. It is checked before the loader runs any of its code: a library
// for this host's machine that exports ImportTable and Linkage as data. The checked bytes are the
// bytes loaded.
class ModuleLibrary {
  public:
    // Copies, checks and opens `path` (a regular file, checked by the caller), calling
    // `before_open`, if set, just before it opens the copy. Throws ModuleError or MissingExport
    // naming the file and the reason.
    explicit ModuleLibrary(const std::filesystem::path& path, const BeforeOpen& before_open = {});
    ~ModuleLibrary();  // closes the library, then its copy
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
