// Loading modules on Windows. Every load copies the module file into a directory of the
// process's own, panelhost-PID-RANDOM under the temporary folder (GetTempPathW), created anew (an
// existing folder of that name is never used). Each copy is created there exclusively
// (CREATE_NEW: an existing name or link is never written through), written, then opened again
// read-only, denying every other writer, and read back: its export table (pe_exports.h) is
// checked from those bytes while that handle keeps them from changing, and LoadLibraryW opens the
// same file. Windows keeps a loaded DLL's file in use, so the copy is removed after FreeLibrary,
// when the module is unloaded; the directory goes with the last module, and at exit. A process
// killed while modules are loaded leaves its directory behind, as does one whose copy stays in
// use after a failed load (Wine keeps a DLL whose imports could not be resolved in use until the
// process ends): before making its own, each process removes the panelhost folders of processes
// that no longer run.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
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
    void close() {
        if (valid()) ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE handle_;
};

// --- The private directory -------------------------------------------------------------------

std::mutex g_mutex;  // guards everything below
std::wstring g_directory;
int g_holders = 0;
std::uint64_t g_copy_serial = 0;
std::vector<std::wstring> g_copies;  // copies not removed yet (their modules are loaded)

void forget_copy(const std::wstring& copy) {
    for (auto it = g_copies.begin(); it != g_copies.end(); ++it)
        if (*it == copy) {
            g_copies.erase(it);
            return;
        }
}

// Whatever is left at exit: copies of modules still loaded cannot be removed while they are, so
// this removes what it can.
void remove_at_exit() {
    std::lock_guard lock(g_mutex);
    for (const std::wstring& copy : g_copies) ::DeleteFileW(copy.c_str());
    g_copies.clear();
    if (!g_directory.empty()) ::RemoveDirectoryW(g_directory.c_str());
    g_directory.clear();
}

// Whether the process that made the folder panelhost-PID-... may still be using it.
bool still_running(DWORD pid) {
    if (pid == ::GetCurrentProcessId()) return false;  // an earlier process's: ours is not made yet
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

// Removes the copies and folders processes that no longer run left in `base`.
void remove_stale_directories(const std::wstring& base) {
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((base + L"panelhost-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            continue;
        const std::wstring name = found.cFileName;
        const std::size_t dash = name.find(L'-', 10);
        if (dash == std::wstring::npos || dash == 10) continue;
        const std::wstring digits = name.substr(10, dash - 10);
        if (digits.size() > 10 || digits.find_first_not_of(L"0123456789") != std::wstring::npos)
            continue;
        const unsigned long long pid = std::stoull(digits);
        if (pid > 0xFFFFFFFFull || still_running(static_cast<DWORD>(pid))) continue;
        const std::wstring folder = base + name;
        WIN32_FIND_DATAW copy;
        const HANDLE copies = ::FindFirstFileW((folder + L"\\module-*.dll").c_str(), &copy);
        if (copies != INVALID_HANDLE_VALUE) {
            do {
                ::DeleteFileW((folder + L"\\" + copy.cFileName).c_str());
            } while (::FindNextFileW(copies, &copy));
            ::FindClose(copies);
        }
        ::RemoveDirectoryW(folder.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

void make_directory() {
    static const bool registered = std::atexit(remove_at_exit) == 0;
    (void)registered;
    wchar_t base[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH)
        throw std::runtime_error("no temporary folder for a private copy: " +
                                 error_text(::GetLastError()));
    remove_stale_directories(std::wstring(base, length));
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed() ^ ::GetTickCount64());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring directory = std::wstring(base, length) + L"panelhost-" +
                                       std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(random() % 1000000000u);
        if (::CreateDirectoryW(directory.c_str(), nullptr)) {
            g_directory = directory;
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot make a private folder in " +
                             narrow(std::wstring(base, length)) + ": " +
                             error_text(::GetLastError()));
}

// Holds the private directory while a module is loaded; the last holder removes it.
class DirectoryLease {
  public:
    DirectoryLease() {
        std::lock_guard lock(g_mutex);
        if (g_directory.empty()) make_directory();
        ++g_holders;
    }
    ~DirectoryLease() {
        std::lock_guard lock(g_mutex);
        if (--g_holders > 0 || g_directory.empty()) return;
        ::RemoveDirectoryW(g_directory.c_str());
        g_directory.clear();
    }
    DirectoryLease(const DirectoryLease&) = delete;
    DirectoryLease& operator=(const DirectoryLease&) = delete;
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

}  // namespace

struct ModuleLibrary::Opened {
    DirectoryLease lease;  // made first, removed last
    std::wstring copy;     // the copy's path; empty once removed
    HMODULE module = nullptr;

    ~Opened() {
        if (module != nullptr) ::FreeLibrary(module);
        if (!copy.empty()) {
            ::DeleteFileW(copy.c_str());
            std::lock_guard lock(g_mutex);
            forget_copy(copy);
        }
    }
};

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path) {
    try {
        opened_ = std::make_unique<Opened>();
        // The source: a file on disk (not a pipe or a device), read whole.
        Handle source(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!source.valid())
            throw std::runtime_error("cannot open: " + error_text(::GetLastError()));
        if (::GetFileType(source.get()) != FILE_TYPE_DISK)
            throw std::runtime_error("not a regular file");
        const std::vector<unsigned char> original = read_all(source.get(), "the module");
        source.close();

        {
            std::lock_guard lock(g_mutex);
            opened_->copy = g_directory + L"\\module-" + std::to_wstring(g_copy_serial++) + L".dll";
            g_copies.push_back(opened_->copy);
        }
        {
            Handle out(::CreateFileW(opened_->copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!out.valid()) {
                const DWORD error = ::GetLastError();
                std::lock_guard lock(g_mutex);
                forget_copy(opened_->copy);
                opened_->copy.clear();  // not ours: never removed
                throw std::runtime_error("cannot create a private copy: " + error_text(error));
            }
            std::size_t done = 0;
            while (done < original.size()) {
                DWORD n = 0;
                if (!::WriteFile(out.get(), original.data() + done,
                                 static_cast<DWORD>(original.size() - done), &n, nullptr) ||
                    n == 0)
                    throw std::runtime_error("cannot write the private copy: " +
                                             error_text(::GetLastError()));
                done += n;
            }
        }
        // Read back under a handle that lets others read but nobody write, held until the
        // loader has mapped the file: the bytes checked are the bytes loaded.
        Handle held(::CreateFileW(opened_->copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!held.valid())
            throw std::runtime_error("cannot open the private copy: " +
                                     error_text(::GetLastError()));
        const std::vector<unsigned char> bytes = read_all(held.get(), "the private copy");
        check_module_exports<pe::PeError>(path, [&](std::span<const std::string_view> names) {
            return pe::find_exports(bytes, pe::Target::host(), names);
        });

        DWORD previous_mode = 0;
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
        opened_->module = ::LoadLibraryW(opened_->copy.c_str());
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
