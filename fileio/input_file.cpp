/*
 * Reads a text input a line at a time within fixed byte bounds, over a raw descriptor reached
 * through per-platform open, status, read and close helpers. TextReader keeps one string buffer.
 * read_more drops the bytes already handed out and appends a chunk, and next_line finds each '\n'
 * in that buffer and counts lines. TextStream's buffer gives std::istream one reader line at a
 * time.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace fileio {

namespace {

// Bytes asked of each read; equal to kMaxLineBytes, 64 KiB.
constexpr std::size_t kChunkBytes = 64u << 10;

#ifdef _WIN32
int open_file(const std::filesystem::path& file) {
    return ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool regular_descriptor(int fd, std::uint64_t& size) {
    struct _stat64 status {};
    if (::_fstat64(fd, &status) != 0) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}
long read_some(int fd, char* data, std::size_t length) {
    return ::_read(fd, data, static_cast<unsigned>(length));
}
void close_file(int fd) {
    ::_close(fd);
}
#else
// Non-blocking, so that a FIFO put in place of the file after it was checked cannot hold the
// open; the descriptor is checked again before anything is read.
int open_file(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}
bool regular_descriptor(int fd, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return S_ISREG(status.st_mode);
}
long read_some(int fd, char* data, std::size_t length) {
    for (;;) {
        const ssize_t n = ::read(fd, data, length);
        // A signal that interrupts the read (EINTR) retries it; any count, zero included, goes
        // back to the caller.
        if (n >= 0 || errno == EINTR) {
            if (n >= 0) return static_cast<long>(n);
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        // Standard input left non-blocking by whoever passed it: wait for it.
        pollfd wait{.fd = fd, .events = POLLIN, .revents = 0};
        ::poll(&wait, 1, -1);
    }
}
void close_file(int fd) {
    ::close(fd);
}
#endif

// With kMaxTextBytes at 4 << 20, the shift by 20 gives 4, so the message reads "larger than 4
// MiB".
std::string too_large() {
    return "larger than " + std::to_string(kMaxTextBytes >> 20) +
           " MiB, the most read of a text file";
}

}  // namespace

TextReader::TextReader(int fd, bool owned, std::string name)
    : fd_(fd), owned_(owned), name_(std::move(name)) {}

TextReader::TextReader(const std::filesystem::path& file) : name_(file.string()) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // status() follows symbolic links; its own error is shown when it failed, otherwise a missing
    // path gets the ENOENT text.
    if (!std::filesystem::exists(status))
        throw FileError(name_, "cannot open (" +
                                   (ec ? ec.message() : std::string(std::strerror(ENOENT))) + ")");
    if (!std::filesystem::is_regular_file(status))
        throw FileError(name_, not_regular_reason(status));
    // The path may change between the check and the open, so the opened descriptor is checked
    // again below.
    fd_ = open_file(file);
    if (fd_ < 0) throw FileError(name_, "cannot open (" + std::string(std::strerror(errno)) + ")");
    owned_ = true;
    std::uint64_t size = 0;
    if (!regular_descriptor(fd_, size)) {
        close_file(fd_);
        throw FileError(name_, "not a regular file");
    }
    // A file already over the bound is refused before reading; read_more still counts the bytes of
    // one that grows.
    if (size > kMaxTextBytes) {
        close_file(fd_);
        throw FileError(name_, too_large());
    }
}

TextReader TextReader::standard_input() {
    // Descriptor 0 is not owned, so the destructor leaves it open.
    return TextReader(0, false, "-");
}

TextReader::~TextReader() {
    if (owned_ && fd_ >= 0) close_file(fd_);
}

TextReader::TextReader(TextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      owned_(other.owned_),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      start_(other.start_),
      scanned_(other.scanned_),
      total_(other.total_),
      at_end_(other.at_end_),
      line_number_(other.line_number_) {}

bool TextReader::read_more() {
    if (at_end_) return false;
    // The bytes already handed out go first, so the buffer holds at most a line and a chunk.
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t old_size = buffer_.size();
    buffer_.resize(old_size + kChunkBytes);
    const long n = read_some(fd_, buffer_.data() + old_size, kChunkBytes);
    // errno is taken right after the read, before the resize, so the message names the read's own
    // error.
    const int error = errno;
    buffer_.resize(old_size + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0) throw FileError(name_, "cannot read (" + std::string(std::strerror(error)) + ")");
    if (n == 0) {
        at_end_ = true;
        return false;
    }
    total_ += static_cast<std::uint64_t>(n);
    if (total_ > kMaxTextBytes) throw FileError(name_, too_large());
    return true;
}

bool TextReader::next_line(std::string& line) {
    for (;;) {
        // The search starts past bytes already known to hold no '\n', so a long line spread over
        // chunks is scanned once.
        const std::size_t newline = buffer_.find('\n', start_ + scanned_);
        const std::size_t length =
            (newline == std::string::npos ? buffer_.size() : newline) - start_;
        // For a 70000-byte line, the length is 65536 after the first chunk, still allowed. Once
        // more is read it is 70000, and the error names the line as line_number_ + 1.
        if (length > kMaxLineBytes)
            throw FileError(name_ + ":" + std::to_string(line_number_ + 1),
                            "line longer than " + std::to_string(kMaxLineBytes) +
                                " bytes, the most read of a line");
        if (newline != std::string::npos) {
            line.assign(buffer_, start_, length);
            start_ = newline + 1;
            scanned_ = 0;
            ++line_number_;
            return true;
        }
        scanned_ = length;
        if (!read_more()) {
            // At the end, leftover bytes without '\n' are the last line; an empty remainder means
            // the end.
            if (start_ == buffer_.size()) return false;
            line.assign(buffer_, start_, std::string::npos);
            start_ = buffer_.size();
            scanned_ = 0;
            ++line_number_;
            return true;
        }
    }
}

TextStream::TextStream(TextReader reader) : std::istream(nullptr), buffer_(std::move(reader)) {
    // The istream base is built before buffer_, so it starts with no buffer and is pointed at
    // buffer_ here.
    rdbuf(&buffer_);
    exceptions(std::ios::badbit);
}

TextStream::Buffer::int_type TextStream::Buffer::underflow() {
    if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
    if (!reader_.next_line(line_)) return traits_type::eof();
    // The reader strips '\n', so it is added back for std::getline to find the line's end; a last
    // line without one gains one.
    line_ += '\n';
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace fileio
