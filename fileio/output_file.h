// Files the tools write (pictures, bitmaps, and any other output) replace their target whole or
// not at all: the new contents go to a temporary file beside the target, are flushed to disk,
// and are renamed over the target only when complete. A failure (a full disk, an exception, the
// process killed) leaves the target exactly as it was and no temporary file behind (on a file
// system without unnamed files, a kill while writing leaves the temporary file); the target itself is never opened for writing nor removed. A target that exists and
// is not a regular file (a folder, a device, a FIFO, a socket) is refused before anything is
// written. A symbolic link to a file replaces the file it points to, and the link stays.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "file_error.h"

namespace fileio {

// Throws FileError when `target` cannot be written by replacing it: it exists and is not a
// regular file ("a character device, not a regular file"), or its folder is missing ("no folder
// DIR"). Creates nothing; commands check their output this way before they start work.
void check_replaceable(const std::filesystem::path& target);

// One replacement of a target: write to file(), then commit(). Destroyed without commit() (an
// error, an exception), it removes its temporary file and leaves the target alone.
class OutputFile {
  public:
    // Checks the target as check_replaceable() does and creates the temporary file (in the
    // target's folder, a unique name, the target's permissions when it exists). Throws FileError.
    explicit OutputFile(const std::filesystem::path& target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The temporary file, open for writing in binary.
    std::FILE* file() const { return file_; }
    // Flushes, syncs to disk and closes the temporary file, then renames it over the target.
    // Throws FileError naming the target and the reason (a write error found at the flush).
    void commit();

  private:
    std::filesystem::path shown_;      // the target as given, for messages
    std::filesystem::path target_;     // what is replaced: the target, its links followed
    std::filesystem::path temporary_;  // its name: empty while it has none and once renamed
    std::FILE* file_ = nullptr;
};

// Replaces `target` with `bytes`. Throws FileError.
void replace_file(const std::filesystem::path& target, std::string_view bytes);
// Replaces `target` with what `write` writes to the FILE* it is given; `write` may throw, which
// leaves the target as it was. Throws FileError for a write error even when `write` did not see it.
void replace_file(const std::filesystem::path& target,
                  const std::function<void(std::FILE*)>& write);

}  // namespace fileio
