/*
 * Makes the Linux private copy of a module file. The source is opened without blocking and checked
 * to be a regular file within kMaxModuleFileBytes. It is streamed into a new memfd in 64 KiB
 * reads, and the memfd is then sealed. fds_ holds the copy's descriptors, newest last: path() and
 * contents() use that one, and renumber() adds a duplicate of it.
 */
#include "module_copy.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "module_loader.h"

namespace host {

namespace {

std::string error_text(int error) {
    return std::strerror(error);
}

// Closes a file descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// Example: kMaxModuleFileBytes is 64 << 20, so shifting by 20 gives 64 and the message reads
// "larger than 64 MiB".
std::runtime_error too_large() {
    return std::runtime_error("larger than " + std::to_string(kMaxModuleFileBytes >> 20) +
                              " MiB, the most the host loads");
}

void write_all(int fd, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so EIO is given as the reason; a short write loops
        // on with the remaining bytes.
        if (n <= 0)
            throw std::runtime_error("cannot write the private copy: " +
                                     error_text(n < 0 ? errno : EIO));
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace

PrivateCopy::PrivateCopy(const std::filesystem::path& source) {
    // Non-blocking, so that a FIFO put in place of the file cannot hold the open.
    const Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.get() < 0) throw std::runtime_error("cannot open: " + error_text(errno));
    struct stat status {};
    if (::fstat(in.get(), &status) != 0)
        throw std::runtime_error("cannot open: " + error_text(errno));
    if (!S_ISREG(status.st_mode)) throw std::runtime_error("not a regular file");
    // This checks the size when the file is opened; the running total below checks again, since
    // the file can grow between fstat and the reads.
    if (static_cast<std::uint64_t>(status.st_size) > kMaxModuleFileBytes) throw too_large();

    // The name only labels the copy in /proc/PID/maps and /proc/PID/fd ("/memfd:NAME").
    Descriptor copy(::memfd_create(source.filename().c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (copy.get() < 0)
        throw std::runtime_error("cannot make a private copy: " + error_text(errno));
    std::vector<unsigned char> buffer(1 << 16);
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("cannot read: " + error_text(errno));
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        if (total > kMaxModuleFileBytes) throw too_large();  // it grew while copied
        write_all(copy.get(), buffer.data(), static_cast<std::size_t>(n));
    }
    // The memfd was created with MFD_ALLOW_SEALING, without which adding seals fails; F_SEAL_SEAL
    // keeps the set of seals from changing again.
    if (::fcntl(copy.get(), F_ADD_SEALS,
                F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0)
        throw std::runtime_error("cannot seal the private copy: " + error_text(errno));
    // Reserving first means push_back cannot throw after release() has given up the descriptor,
    // which would then be left open with no owner.
    fds_.reserve(1);
    fds_.push_back(copy.release());
}

PrivateCopy::~PrivateCopy() {
    for (const int fd : fds_) ::close(fd);
}

std::string PrivateCopy::path() const {
    return "/proc/self/fd/" + std::to_string(fds_.back());
}

std::vector<unsigned char> PrivateCopy::contents() const {
    struct stat status {};
    if (::fstat(fds_.back(), &status) != 0)
        throw std::runtime_error("cannot read the private copy back: " + error_text(errno));
    std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pread reads at explicit offsets, because the writes left the descriptor's own offset at
        // the end; a 0 before the full size is reported with EIO.
        const ssize_t n = ::pread(fds_.back(), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error("cannot read the private copy back: " +
                                     error_text(n < 0 ? errno : EIO));
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

void PrivateCopy::renumber() {
    fds_.reserve(fds_.size() + 1);
    // The duplicate gets a new number because the old descriptor stays open; reserving first keeps
    // push_back from throwing after a successful dup.
    const int fd = ::fcntl(fds_.back(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("cannot renumber the private copy: " + error_text(errno));
    fds_.push_back(fd);
}

}  // namespace host
