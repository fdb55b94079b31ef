#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace fileio {

namespace {

std::string error_text(int error) {
    return std::strerror(error);
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// The file a target names: itself, or what its chain of symbolic links ends at.
std::filesystem::path resolve(const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) return target;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    return ec ? target : resolved;
}

// `shown` names the target in messages; `target` is what it resolves to.
void check_target(const std::filesystem::path& shown, const std::filesystem::path& target) {
    std::error_code ec;
    const auto status = std::filesystem::status(target, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw FileError(shown.string(), not_regular_reason(status));
    const std::filesystem::path folder = folder_of(target);
    const auto folder_status = std::filesystem::status(folder, ec);
    if (!std::filesystem::exists(folder_status))
        throw FileError(shown.string(), "no folder " + folder.string());
    if (!std::filesystem::is_directory(folder_status))
        throw FileError(shown.string(), folder.string() + " is not a folder");
}

// Tries names beside `target` (".NAME.XXXXXXXX.tmp", XXXXXXXX random) until `take(name)`
// succeeds, or fails for another reason than the name being taken (errno says why). True when it
// succeeded; `name` is then the name taken.
template <class Take>
bool take_fresh_name(const std::filesystem::path& target, std::filesystem::path& name, Take take) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Appended piece by piece: GCC 12 warns falsely of overlapping copies in the 32-bit
        // build for "." + name + ".".
        std::string file(1, '.');
        file.append(target.filename().string()).append(1, '.');
        for (int i = 0; i < 8; ++i) file += kLetters[letter(random)];
        file += ".tmp";
        name = folder_of(target) / file;
        if (take(name)) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// Creates the temporary file beside `target`, with mode 0666 less the umask, as the target would
// get. Where the file system can, the file has no name until it is complete (O_TMPFILE), so a
// process killed while writing leaves nothing behind; elsewhere it is a new file of a unique
// name (as mkstemp() makes). Returns its descriptor, or -1 with errno; `temporary` is its name,
// empty while it has none.
int create_temporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    temporary.clear();
    const int unnamed = ::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) return unnamed;
    int fd = -1;
    take_fresh_name(target, temporary, [&](const std::filesystem::path& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                    0666);
        return fd >= 0;
    });
    if (fd < 0) temporary.clear();
    return fd;
}

// Gives the unnamed temporary file `fd` a name beside `target`, so that it can be renamed over
// it. True when done; `temporary` is the name.
bool name_temporary(int fd, const std::filesystem::path& target, std::filesystem::path& temporary) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return take_fresh_name(target, temporary, [&](const std::filesystem::path& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

}  // namespace

void check_replaceable(const std::filesystem::path& target) {
    check_target(target, resolve(target));
}

OutputFile::OutputFile(const std::filesystem::path& target)
    : shown_(target), target_(resolve(target)) {
    check_target(shown_, target_);
    const int fd = create_temporary(target_, temporary_);
    if (fd < 0)
        throw FileError(shown_.string(), "cannot create a temporary file in " +
                                             folder_of(target_).string() + ": " +
                                             error_text(errno));
    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 0777);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(fd);
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
        throw FileError(shown_.string(), error_text(error));
    }
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::commit() {
    const auto fail = [&](int error) { throw FileError(shown_.string(), error_text(error)); };
    if (std::fflush(file_) != 0) fail(errno);
    // An earlier write failed, its reason no longer known.
    if (std::ferror(file_)) throw FileError(shown_.string(), "a write failed");
    if (::fsync(::fileno(file_)) != 0) fail(errno);
    // Named only now that it is complete: a kill from here to the rename leaves it behind, a
    // moment's window where a named temporary file would have the whole write's.
    if (temporary_.empty() && !name_temporary(::fileno(file_), target_, temporary_))
        throw FileError(shown_.string(), "cannot name the temporary file in " +
                                             folder_of(target_).string() + ": " +
                                             error_text(errno));
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) fail(errno);
    // Checked again: what took the target's place since the start must not be replaced.
    check_target(shown_, target_);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw FileError(shown_.string(),
                        "cannot rename the temporary file over it: " + error_text(errno));
    temporary_.clear();
}

void replace_file(const std::filesystem::path& target, std::string_view bytes) {
    OutputFile out(target);
    // A short write is reported with its own reason (a full disk), known only at that moment.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.file()) != bytes.size())
        throw FileError(target.string(), error_text(errno));
    out.commit();
}

void replace_file(const std::filesystem::path& target,
                  const std::function<void(std::FILE*)>& write) {
    OutputFile out(target);
    write(out.file());
    out.commit();
}

}  // namespace fileio
