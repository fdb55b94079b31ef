// The error of a file that cannot be read or written as asked, and what a path is when it is not
// a regular file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace fileio {

// Names the file and the reason: what() is "PATH: REASON"; reason() alone lets a caller put the
// reason in its own words ("PATH: cannot write picture (REASON)").
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), reason_(reason) {}
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

// The reason a file of `status`, which is not a regular file, is refused: what it is, "a folder,
// not a regular file" ("a FIFO", "a character device", "a block device", "a socket"), or "not a
// regular file" for any other kind.
std::string not_regular_reason(const std::filesystem::file_status& status);

}  // namespace fileio
