#include "module_copy.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

// What a signal handler needs to remove the private directory and a copy in progress, kept in
// fixed buffers it can read without allocating. The normal path changes them only with the
// signals below blocked in its thread, so a handler never sees them half written.
char g_directory[PATH_MAX];
volatile std::sig_atomic_t g_directory_set = 0;
char g_copy[PATH_MAX];
volatile std::sig_atomic_t g_copy_set = 0;
// The process that made the directory: a forked child neither removes its parent's directory
// nor puts copies in it.
volatile std::sig_atomic_t g_owner = 0;

std::mutex g_directory_mutex;  // guards the holder count and the making and removing
int g_holders = 0;
std::mutex g_copy_turn;  // one copy at a time, so one buffer names it
unsigned long g_copy_serial = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Blocks the signals that remove the private directory for the scope's lifetime.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kSignals) sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// Async-signal-safe: unlink, rmdir and getpid only.
void remove_leftovers() {
    if (g_owner != static_cast<std::sig_atomic_t>(::getpid())) return;
    if (g_copy_set) ::unlink(g_copy);
    g_copy_set = 0;
    if (g_directory_set) ::rmdir(g_directory);
    g_directory_set = 0;
}

// Installed with SA_RESETHAND: the action is the default one again by the time the handler
// raises the signal, which is delivered as it returns and ends the process with the status the
// signal gives.
void on_signal(int signal) {
    const int saved_errno = errno;
    remove_leftovers();
    ::raise(signal);
    errno = saved_errno;
}

void remove_at_exit() {
    SignalsHeld held;
    remove_leftovers();
}

// Once per process, when the first directory is made. Only signals whose action is still the
// default one get the handler; a program that ignores or handles one keeps its choice.
void install_cleanup() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        for (const int other : kSignals) sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
    std::atexit(remove_at_exit);
}

std::string error_text(int error) {
    return std::strerror(error);
}

void make_directory() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) throw std::runtime_error("no temporary directory for a private copy: " + ec.message());
    std::string name = (base / "panelhost-XXXXXX").string();
    if (name.size() >= sizeof g_directory)
        throw std::runtime_error("the temporary directory's path is too long: " + base.string());
    install_cleanup();
    SignalsHeld held;
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make a private directory in " + base.string() + ": " +
                                 error_text(errno));
    g_directory_set = 0;
    std::memcpy(g_directory, name.c_str(), name.size() + 1);
    g_owner = static_cast<std::sig_atomic_t>(::getpid());
    g_directory_set = 1;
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

  private:
    int fd_;
};

std::runtime_error too_large() {
    return std::runtime_error("larger than " + std::to_string(kMaxModuleFileBytes >> 20) +
                              " MiB, the most the host loads");
}

void write_all(int fd, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error("cannot write the private copy: " +
                                     error_text(n < 0 ? errno : EIO));
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace

CopyDirectoryLease::CopyDirectoryLease() {
    std::lock_guard lock(g_directory_mutex);
    if (!g_directory_set || g_owner != static_cast<std::sig_atomic_t>(::getpid())) make_directory();
    ++g_holders;
}

CopyDirectoryLease::~CopyDirectoryLease() {
    std::lock_guard lock(g_directory_mutex);
    if (--g_holders > 0) return;
    SignalsHeld held;
    if (g_directory_set && g_owner == static_cast<std::sig_atomic_t>(::getpid()))
        ::rmdir(g_directory);
    g_directory_set = 0;
}

PrivateCopy::PrivateCopy(const std::filesystem::path& source) : turn_(g_copy_turn) {
    // Non-blocking, so that a FIFO put in place of the file cannot hold the open.
    const Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.get() < 0) throw std::runtime_error("cannot open: " + error_text(errno));
    struct stat status {};
    if (::fstat(in.get(), &status) != 0)
        throw std::runtime_error("cannot open: " + error_text(errno));
    if (!S_ISREG(status.st_mode)) throw std::runtime_error("not a regular file");
    if (static_cast<std::uint64_t>(status.st_size) > kMaxModuleFileBytes) throw too_large();

    std::string directory;
    {
        std::lock_guard lock(g_directory_mutex);
        if (!g_directory_set) throw std::runtime_error("the private directory is gone");
        directory = g_directory;
    }
    path_ = directory + "/module-" + std::to_string(g_copy_serial++) + ".so";
    if (path_.size() >= sizeof g_copy)
        throw std::runtime_error("the private copy's path is too long: " + path_);
    {
        SignalsHeld held;
        g_copy_set = 0;
        std::memcpy(g_copy, path_.c_str(), path_.size() + 1);
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
        if (fd_ < 0)
            throw std::runtime_error("cannot create a private copy in " + directory + ": " +
                                     error_text(errno));
        present_ = true;
        g_copy_set = 1;
    }
    try {
        std::vector<unsigned char> buffer(1 << 16);
        std::uint64_t total = 0;
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::runtime_error("cannot read: " + error_text(errno));
            if (n == 0) break;
            total += static_cast<std::uint64_t>(n);
            if (total > kMaxModuleFileBytes) throw too_large();  // it grew while copied
            write_all(fd_, buffer.data(), static_cast<std::size_t>(n));
        }
        bytes_.resize(total);
        std::size_t done = 0;
        while (done < bytes_.size()) {
            const ssize_t n =
                ::pread(fd_, bytes_.data() + done, bytes_.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                throw std::runtime_error("cannot read the private copy back: " +
                                         error_text(n < 0 ? errno : EIO));
            done += static_cast<std::size_t>(n);
        }
    } catch (...) {
        remove();
        throw;
    }
}

PrivateCopy::~PrivateCopy() {
    remove();
}

void PrivateCopy::remove() {
    SignalsHeld held;
    if (present_) ::unlink(path_.c_str());
    present_ = false;
    g_copy_set = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace host
