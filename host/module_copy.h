// Private copies of module files.
//
// Every load copies the module file into a directory only this process uses, made with mkdtemp
// under the temporary directory (TMPDIR, else /tmp) and named panelhost-XXXXXX, mode 0700. Each
// copy is created there exclusively (an existing name or a symbolic link is never followed or
// written through) and removed as soon as it is loaded; the loader's mapping stays valid without
// the file. The directory lives while any module is loaded and is removed with the last one, at
// exit, and on SIGINT, SIGTERM and SIGHUP, whose default action then ends the process as it would
// have. (A signal the program ignores or handles itself is left to the program.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "module_loader.h"

namespace host {

// Keeps the private directory in place while it is held; the last holder to go removes it.
class CopyDirectoryLease {
  public:
    CopyDirectoryLease();  // makes the directory when there is none; throws std::runtime_error
    ~CopyDirectoryLease();
    CopyDirectoryLease(const CopyDirectoryLease&) = delete;
    CopyDirectoryLease& operator=(const CopyDirectoryLease&) = delete;
};

// One private copy of a module file, removed when it is destroyed or by remove(). At most one
// copy exists at a time: loads through private copies take turns. Needs a CopyDirectoryLease
// held around it.
class PrivateCopy {
  public:
    // Copies the regular file `source` (at most kMaxModuleFileBytes) and reads the copy back.
    // Throws std::runtime_error with the reason.
    explicit PrivateCopy(const std::filesystem::path& source);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    const std::string& path() const { return path_; }
    // The copy's contents as read back from it: the bytes the loader will map.
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    void remove();

  private:
    std::unique_lock<std::mutex> turn_;
    std::string path_;
    std::vector<unsigned char> bytes_;
    int fd_ = -1;
    bool present_ = false;
};

}  // namespace host
