// Loading modules on Windows. Every load copies the module file to a file of its own in the
// temporary folder (GetTempPathW), panelhost-PID-RANDOM.dll, created anew (CREATE_NEW: an existing
// name or link is never written through), and at once opens a second handle to it,
// delete-on-close: the system removes the file when its last handle is closed and nothing maps it
// any longer, and it closes a process's handles however the process ends. So a copy goes when its
// module is unloaded (its handles are closed after FreeLibrary), when its load fails, and with a
// process that is killed; nothing is kept for the whole process and no process cleans up after
// another. (Only a process killed between the two opens of a copy leaves that copy behind.) The
// handles, in the order they are opened, all owned by the Copy below:
//   writer  creates the file and writes the module's bytes; closed once they are written. It
//           cannot be the delete-on-close handle: held through LoadLibraryW, its writing access
//           would refuse the loader's handle, and closed before, it would mark the file for
//           deletion, which refuses every later open;
//   keeper  delete-on-close, reading and deletion only, sharing everything; closed last;
//   reader  reading only, sharing reading and deletion but not writing: while it is open, as long
//           as the module is loaded, nobody can change the file. The export table (pe_exports.h)
//           is checked from the bytes read through it, and LoadLibraryW (whose own handle reads
//           and shares reading and deletion) opens the same file: the bytes checked are the
//           bytes loaded.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "module_loader.h"
#include "pe_exports.h"

namespace host {

namespace {

// UTF-8 for messages.
std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                              size, nullptr, nullptr);
    return out;
}

}  // namespace

std::string windows_error_text(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    const std::string number = "error " + std::to_string(error);
    return text.empty() ? number : narrow(text) + " (" + number + ")";
}

namespace {

std::string error_text(DWORD error) {
    return windows_error_text(error);
}

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        if (valid()) ::CloseHandle(handle_);
        handle_ = handle;
    }
    void close() { reset(); }

  private:
    HANDLE handle_;
};

std::runtime_error too_large() {
    return std::runtime_error("larger than " + std::to_string(kMaxModuleFileBytes >> 20) +
                              " MiB, the most the host loads");
}

// Reads a whole file of at most kMaxModuleFileBytes through `file`.
std::vector<unsigned char> read_all(HANDLE file, const char* what) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        throw std::runtime_error(std::string("cannot read ") + what + ": " +
                                 error_text(::GetLastError()));
    if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > kMaxModuleFileBytes)
        throw too_large();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!::ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                        nullptr))
            throw std::runtime_error(std::string("cannot read ") + what + ": " +
                                     error_text(::GetLastError()));
        if (n == 0) throw std::runtime_error(std::string("cannot read ") + what + ": cut short");
        done += n;
    }
    return bytes;
}

// The private copy: a new file in the temporary folder, removed with the keeper handle.
class Copy {
  public:
    // Creates the copy of `original` and opens the keeper, then the reader.
    explicit Copy(const std::vector<unsigned char>& original) {
        wchar_t base[MAX_PATH + 1];
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
        if (length == 0 || length > MAX_PATH)
            throw std::runtime_error("no temporary folder for a private copy: " +
                                     error_text(::GetLastError()));
        std::random_device seed;
        std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed() ^ ::GetTickCount64());
        Handle writer;
        for (int attempt = 0; attempt < 100 && !writer.valid(); ++attempt) {
            path_ = std::wstring(base, length) + L"panelhost-" +
                    std::to_wstring(::GetCurrentProcessId()) + L"-" +
                    std::to_wstring(random() % 1000000000u) + L".dll";
            writer.reset(::CreateFileW(path_.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_TEMPORARY, nullptr));
            if (!writer.valid() && ::GetLastError() != ERROR_FILE_EXISTS &&
                ::GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
        if (!writer.valid())
            throw std::runtime_error("cannot create a private copy in " +
                                     narrow(std::wstring(base, length)) + ": " +
                                     error_text(::GetLastError()));
        keeper_.reset(::CreateFileW(path_.c_str(), GENERIC_READ | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!keeper_.valid()) {
            const DWORD error = ::GetLastError();
            writer.close();
            ::DeleteFileW(path_.c_str());
            throw std::runtime_error("cannot open the private copy: " + error_text(error));
        }
        std::size_t done = 0;
        while (done < original.size()) {
            DWORD n = 0;
            if (!::WriteFile(writer.get(), original.data() + done,
                             static_cast<DWORD>(original.size() - done), &n, nullptr) ||
                n == 0)
                throw std::runtime_error("cannot write the private copy: " +
                                         error_text(::GetLastError()));
            done += n;
        }
        writer.close();
        reader_.reset(::CreateFileW(path_.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (!reader_.valid())
            throw std::runtime_error("cannot open the private copy: " +
                                     error_text(::GetLastError()));
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    const std::wstring& path() const { return path_; }
    std::vector<unsigned char> contents() const {
        return read_all(reader_.get(), "the private copy");
    }

  private:
    std::wstring path_;
    Handle keeper_;  // closed last: the file is removed then
    Handle reader_;  // held as long as the module is loaded
};

}  // namespace

struct ModuleLibrary::Opened {
    std::optional<Copy> copy;  // removed after the library is freed
    HMODULE module = nullptr;

    ~Opened() {
        if (module != nullptr) ::FreeLibrary(module);
    }
};

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path, const BeforeOpen& before_open) {
    try {
        opened_ = std::make_unique<Opened>();
        // The source: a file on disk (not a pipe or a device), read whole.
        Handle source(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!source.valid())
            throw std::runtime_error("cannot open: " + error_text(::GetLastError()));
        if (::GetFileType(source.get()) != FILE_TYPE_DISK)
            throw std::runtime_error("not a regular file");
        Copy& copy = opened_->copy.emplace(read_all(source.get(), "the module"));
        source.close();

        const std::vector<unsigned char> bytes = copy.contents();
        check_module_exports<pe::PeError>(path, [&](std::span<const std::string_view> names) {
            return pe::find_exports(bytes, pe::Target::host(), names);
        });

        if (before_open) before_open(path, std::filesystem::path(copy.path()));
        DWORD previous_mode = 0;
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
        opened_->module = ::LoadLibraryW(copy.path().c_str());
        const DWORD error = ::GetLastError();
        ::SetThreadErrorMode(previous_mode, nullptr);
        if (opened_->module == nullptr)
            throw ModuleError(path.string() + ": not a loadable module: " + error_text(error));
    } catch (const ModuleError&) {
        throw;
    } catch (const std::runtime_error& e) {
        throw ModuleError(path.string() + ": " + e.what());
    }
}

ModuleLibrary::~ModuleLibrary() = default;

void* ModuleLibrary::find(const char* name) const {
    return reinterpret_cast<void*>(::GetProcAddress(opened_->module, name));
}

}  // namespace host
