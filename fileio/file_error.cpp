/*
 * Turns a file status into the reason a path is refused. Each type matched below gets an article
 * and its kind before ", not a regular file".
 */
#include "file_error.h"

namespace fileio {

std::string not_regular_reason(const std::filesystem::file_status& status) {
    const char* kind = nullptr;
    switch (status.type()) {
        case std::filesystem::file_type::directory:
            kind = "a folder";
            break;
        case std::filesystem::file_type::fifo:
            kind = "a FIFO";
            break;
        case std::filesystem::file_type::character:
            kind = "a character device";
            break;
        case std::filesystem::file_type::block:
            kind = "a block device";
            break;
        case std::filesystem::file_type::socket:
            kind = "a socket";
            break;
        // Every other file type returns the bare phrase, so no kind is named.
        default:
            return "not a regular file";
    }
    return std::string(kind) + ", not a regular file";
}

}  // namespace fileio
