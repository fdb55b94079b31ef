// Private copies of module files on Linux.
//
// A copy is an anonymous memory file (memfd_create, close-on-exec) holding the module file's
// bytes. It has no name in any directory, so no other process comes across it and nothing is
// left to remove: it goes with the last reference to it, its descriptor and the loader's
// mapping, however the process ends. Once written it is sealed against writing, growing and
// shrinking, so the bytes read back from it are the bytes the loader maps. The loader opens it
// through /proc/self/fd/N.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// One private copy of a module file, closed when it is destroyed.
class PrivateCopy {
  public:
    // Copies the regular file `source` (at most kMaxModuleFileBytes) and seals the copy. Throws
    // std::runtime_error with the reason.
    explicit PrivateCopy(const std::filesystem::path& source);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // The path the copy is opened by while it lives: /proc/self/fd/N.
    std::string path() const;
    // The copy's contents, read back from it.
    std::vector<unsigned char> contents() const;
    // Moves the copy to another descriptor, and so another path. The one it leaves stays open
    // (and its number taken) until the copy is destroyed.
    void renumber();

  private:
    std::vector<int> fds_;  // the copy's descriptors, the one in use last
};

}  // namespace host
