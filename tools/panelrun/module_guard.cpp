/*
 * Keeps a crash or a hang in a module's code from taking the tool down unexplained. In panelrun's
 * own process, ModuleGuard installs crash handlers that run on a per-thread alternate stack, and a
 * watchdog thread that samples the call counter of one host::CallRecord. In a forked child,
 * trial_load and run_checked read how the child ended and turn it into one message. Messages are
 * built with SignalText from the record's CallSite (module, gauge, alias, callback, reading,
 * service) and never allocate. g_watchdog holds a single guard, so Watch objects attach only while
 * one exists. In a run_checked child, g_child_page is a page shared with the parent, where
 * handlers write what the child was doing.
 */
#include "module_guard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "call_site.h"

namespace panelrun {

namespace {

// Every failure this file reports ends with this status. run_checked also reads any child exit
// status above it as the module ending the process itself.
constexpr int kExitFault = 2;
// handle_crashes installs on_crash for each of these signals, and default_crashes resets the same
// list.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Enough for the handlers below; a module that overflows its stack leaves none to run them on.
constexpr std::size_t kAltStackBytes = 64 * 1024;
// The most a child's standard output or error may hold; a child printing more is stopped.
constexpr std::size_t kMaxChildOutput = 64u << 20;
// How long a child told its time is up may take to say what it was doing before it is killed.
constexpr int kGraceMilliseconds = 1000;
// The longest name the messages copy from the call record.
constexpr std::size_t kMaxNameInMessage = 256;

// Text built without allocating, for signal handlers and a watchdog that must not wait for a
// lock the stuck thread may hold. Appends stop at the buffer's end.
class SignalText {
  public:
    // Plain appends are bounded only by the buffer. name() stops at kMaxNameInMessage, so a
    // 300-character gauge name adds 256.
    SignalText& operator<<(const char* s) { return append(s, sizeof buffer_); }
    SignalText& name(const char* s) { return append(s, kMaxNameInMessage); }
    SignalText& number(long long n) {
        char digits[24];
        int count = 0;
        // The magnitude is taken in unsigned arithmetic, so LLONG_MIN does not overflow. The
        // digits are gathered least significant first and emitted in reverse, so -305 writes "-",
        // then "3", "0", "5". Twenty digits are the most a 64-bit value needs.
        unsigned long long u = n < 0 ? 0ull - static_cast<unsigned long long>(n) : n;
        do {
            digits[count++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (n < 0) *this << "-";
        while (count > 0) put(digits[--count]);
        return *this;
    }
    const char* c_str() const { return buffer_; }
    std::size_t size() const { return size_; }
    void write_to(int fd) const {
        std::size_t done = 0;
        // Retries after EINTR and after short writes. Any other failure ends the write quietly,
        // because a handler has no way to report it.
        while (done < size_) {
            const ssize_t n = ::write(fd, buffer_ + done, size_ - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

  private:
    SignalText& append(const char* s, std::size_t most) {
        for (std::size_t i = 0; s != nullptr && s[i] != '\0' && i < most; ++i) put(s[i]);
        return *this;
    }
    void put(char c) {
        // One byte is always kept for the terminator. After 1023 characters, further ones are
        // dropped, but the text stays terminated.
        if (size_ + 1 < sizeof buffer_) buffer_[size_++] = c;
        buffer_[size_] = '\0';
    }
    char buffer_[1024] = {};
    std::size_t size_ = 0;
};

const char* signal_name(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        // SIGKILL is here for run_checked, which reports a child that wait_child had to kill.
        case SIGKILL:
            return "SIGKILL";
        default:
            return "a signal";
    }
}

bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// "update_routine", "gauge_callback PANEL_SERVICE_PRE_UPDATE", "element callback (element 3)"
void callback(SignalText& t, const host::CallSite& s) {
    t << s.callback;
    // detail takes precedence over number, and a number of -1 adds nothing. Callback "element
    // callback" with number 3 gives "element callback (element 3)", and any other callback with 7
    // gives "... (service id 7)".
    if (s.detail != nullptr) {
        t << " " << s.detail;
        return;
    }
    if (s.number == -1) return;
    t << (same(s.callback, "element callback") ? " (element " : " (service id ");
    t.number(s.number) << ")";
}

// gauge "G"'s, with the gauge's name as the record holds it.
void gauges(SignalText& t, const char* gauge) {
    // The name is capped by name(), and the fixed words are not.
    t << "gauge \"";
    t.name(gauge) << "\"'s ";
}

// "gauge "Vsi"'s element tree", "the gauge list"
void reading(SignalText& t, const host::CallSite& s) {
    if (s.gauge != nullptr) gauges(t, s.gauge);
    t << s.reading;
}

void service(SignalText& t, const char* service) {
    if (service != nullptr) t << ", inside the host service " << service;
}

// Where a module's code was, after "module M crashed (SIGSEGV) ": "in gauge "Vsi" (alias vsi),
// its update_routine, inside the host service lookup_var".
void where(SignalText& t, const host::CallSite& s, const char* in_service) {
    // kLoaderCall is compared by pointer, so only that constant marks a load. When no callback or
    // reading is set, only the service part is written.
    if (s.callback == host::kLoaderCall) {
        t << "while the system's loader opened it";
    } else if (s.callback != nullptr) {
        if (s.gauge != nullptr) {
            t << "in gauge \"";
            t.name(s.gauge) << "\"";
            if (s.alias != nullptr) {
                t << " (alias ";
                t.name(s.alias) << ")";
            }
            t << ", its ";
        } else {
            t << "in its ";
        }
        callback(t, s);
    } else if (s.reading != nullptr) {
        t << "while the host was reading ";
        reading(t, s);
    }
    service(t, in_service);
}

// What a child was doing, after "the module crashed (SIGSEGV) ": "while reading gauge "Vsi"'s
// element tree", "while running its module_init".
void doing(SignalText& t, const host::CallSite& s, const char* in_service) {
    // Follows the same order as where(), but the wording reads after "the module crashed".
    if (s.callback == host::kLoaderCall) {
        t << "while the system's loader opened it";
    } else if (s.callback != nullptr) {
        t << "while running ";
        if (s.gauge != nullptr)
            gauges(t, s.gauge);
        else
            t << "its ";
        callback(t, s);
    } else if (s.reading != nullptr) {
        t << "while reading ";
        reading(t, s);
    }
    service(t, in_service);
}

// "5", "0.5", "1.25": at most three decimals, without the locale.
SignalText seconds_text(double seconds) {
    SignalText t;
    // Rounds to thousandths, writes the whole seconds, then writes fraction digits until the
    // remainder is zero, so trailing zeros are dropped. For 1.25: 1250 gives "1", then the
    // remainder 250 gives "2", 50 gives "5", and the result is "1.25". For 0.05: 50 gives "0",
    // then "5", and the result is "0.05".
    const long long thousandths = std::llround(seconds * 1000);
    t.number(thousandths / 1000);
    if (long long rest = thousandths % 1000; rest != 0) {
        t << ".";
        for (long long unit = 100; unit > 0 && rest != 0; unit /= 10) {
            t.number(rest / unit);
            rest %= unit;
        }
    }
    return t;
}

// The alternate stack of a thread's crash handlers, taken down when the thread ends.
struct AltStack {
    std::unique_ptr<char[]> memory;
    // The destructor body runs before memory is released, so the kernel stops using the buffer
    // before it is freed.
    ~AltStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
};

void ensure_alt_stack() {
    // Set up once per thread. A handler with SA_ONSTACK uses the alternate stack only on threads
    // that called this, which is why both the guard and each Watch call it.
    thread_local AltStack stack;
    if (stack.memory) return;
    stack.memory = std::make_unique<char[]>(kAltStackBytes);
    stack_t on{};
    on.ss_sp = stack.memory.get();
    on.ss_size = kAltStackBytes;
    ::sigaltstack(&on, nullptr);
}

// In a checking child (run_checked): the shared page its handlers describe what it was doing in.
struct ChildPage {
    // The buffer must hold a whole SignalText with its terminator, and the static_assert in
    // describe_to_page checks this.
    char text[2048];
};
// Set only in a run_checked child, after the fork. on_crash uses it to choose between writing to
// the page and writing to standard error.
ChildPage* g_child_page = nullptr;

void describe_to_page() {
    const host::CallRecord& record = host::this_thread_calls();
    SignalText t;
    doing(t, record.site(), record.service.load(std::memory_order_relaxed));
    static_assert(sizeof(SignalText) <= sizeof g_child_page->text);
    // The terminator is copied too (size + 1). The parent reads the page only after the child has
    // ended.
    std::memcpy(g_child_page->text, t.c_str(), t.size() + 1);
}

void die_by(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // delivered when the handler returns
}

void on_crash(int signal, siginfo_t*, void*) {
    // There are three paths. A child writes to the page and dies by the signal. A crash outside
    // any module's code gets the default action. Otherwise the handler writes one line and exits
    // with status 2.
    if (g_child_page != nullptr) {
        describe_to_page();
        die_by(signal);
        return;
    }
    const host::CallRecord& record = host::this_thread_calls();
    const host::CallSite site = record.site();
    if (site.module == nullptr) {  // not a module's doing: the system reports it
        die_by(signal);
        return;
    }
    SignalText t;
    t << "panelrun: module ";
    t.name(site.module) << " crashed (" << signal_name(signal) << ") ";
    where(t, site, record.service.load(std::memory_order_relaxed));
    t << "\n";
    t.write_to(STDERR_FILENO);
    ::_exit(kExitFault);
}

// In a checking child: its parent's word that its time is up.
void on_time_up(int) {
    // Runs on SIGUSR1, which run_checked sends at the deadline. The parent has already marked the
    // time as up, so it reports a timeout and appends the page text.
    describe_to_page();
    ::_exit(kExitFault);
}

void handle(int signal, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    // SA_SIGINFO selects the three-argument handler. SA_ONSTACK lets it run after a module has
    // used up its thread's stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void handle_crashes() {
    ensure_alt_stack();
    for (const int signal : kCrashSignals) handle(signal, on_crash);
}

void default_crashes() {
    for (const int signal : kCrashSignals) ::signal(signal, SIG_DFL);
}

// In a child: it is killed when its parent ends, so that no child outlives a parent that
// stopped waiting for it.
void end_with_parent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(kExitFault);  // the parent ended before the line above
}

std::string error_text(int error) {
    return std::strerror(error);
}

// Closes a file descriptor when it goes out of scope.
class Descriptor {
  public:
    // -1 means no descriptor. reset() closes the one held before taking the new one, and
    // run_checked calls it with no argument to close pipe ends early.
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

std::chrono::nanoseconds to_duration(double seconds) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(seconds));
}

// Milliseconds until `deadline` for poll(): -1 without one.
int poll_wait(const std::optional<Clock::time_point>& deadline) {
    if (!deadline) return -1;
    // Rounds up and caps at one second, so callers check the clock at least once a second. For
    // example, 2.3 ms left gives 3, and a passed deadline gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1000));
}

// Waits for a child to end, killing it at the deadline. The wait status, and whether it was
// killed.
struct Ended {
    int status = 0;
    bool killed = false;
};

Ended wait_child(pid_t pid, const std::optional<Clock::time_point>& deadline) {
    Ended ended;
    // A pidfd lets poll wake as soon as the child ends. If none can be opened (-1), the loop
    // sleeps in 200 µs steps instead. Without a deadline, waitpid simply blocks.
    const Descriptor watch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    for (;;) {
        const pid_t done = ::waitpid(pid, &ended.status, deadline ? WNOHANG : 0);
        if (done == pid) return ended;
        if (done < 0 && errno != EINTR) return ended;
        if (deadline && Clock::now() >= *deadline) {
            ::kill(pid, SIGKILL);
            ended.killed = true;
            while (::waitpid(pid, &ended.status, 0) < 0 && errno == EINTR) {
            }
            return ended;
        }
        if (watch.get() >= 0) {
            pollfd ready{watch.get(), POLLIN, 0};
            ::poll(&ready, 1, poll_wait(deadline));
        } else if (deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}

std::optional<Clock::time_point> deadline_after(double seconds) {
    // Zero or a negative number means no limit.
    if (seconds <= 0) return std::nullopt;
    return Clock::now() + to_duration(seconds);
}

}  // namespace

double take_timeout(std::vector<std::string>& args) {
    double timeout = kDefaultTimeout;
    // Starts at index 1, so args[0] is never taken. Every occurrence is removed and the last one
    // wins.
    for (std::size_t i = 1; i < args.size();) {
        if (args[i] != "--timeout") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size())
            throw std::invalid_argument("--timeout needs a number of seconds");
        const std::string& text = args[i + 1];
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        // strtod also accepts hex, "inf" and "nan"; rejecting x, X, n and N refuses "0x2", "inf"
        // and "nan" while "1e3" (1000) still passes. errno catches out-of-range values, and "1e7"
        // fails the bound.
        if (text.empty() || end != text.c_str() + text.size() || errno != 0 ||
            !std::isfinite(value) || value < 0 || value > 1e6 ||
            text.find_first_of("xXnN") != text.npos)
            throw std::invalid_argument("--timeout: \"" + text +
                                        "\" is not a number of seconds from 0 to 1000000");
        timeout = value;
        // i is not advanced, because after the erase the next argument sits at index i.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + 2));
    }
    return timeout;
}

// ---------------------------------------------------------------------------------------------
// The guard in panelrun's own process
// ---------------------------------------------------------------------------------------------

struct ModuleGuard::Watchdog {
    std::chrono::nanoseconds limit;
    // Formatted once here, because report() must not allocate.
    SignalText limit_text;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    const host::CallRecord* watched;  // under `mutex`
    std::thread thread;

    Watchdog(double seconds)
        : limit(to_duration(seconds)),
          limit_text(seconds_text(seconds)),
          watched(&host::this_thread_calls()) {}

    // Looks a few times within each limit; a call seen in progress with the same count for the
    // whole limit has not returned for at least that long.
    void run() {
        // A quarter of the limit, kept between 5 and 100 ms. A 5 s limit samples every 100 ms, and
        // a 10 ms limit every 5 ms.
        const auto period = std::clamp<std::chrono::nanoseconds>(
            limit / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(100));
        const host::CallRecord* seen_record = nullptr;
        std::uint64_t seen_calls = 0;
        auto since = Clock::now();
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, period, [this] { return stop; })) {
            const std::uint64_t calls = watched->calls.load(std::memory_order_relaxed);
            const auto now = Clock::now();
            // An even count is treated as no call in progress. A switch of record or a new count
            // restarts the clock. For example, with a 5 s limit, a count of 7 still seen after 5 s
            // is reported.
            if ((calls & 1) == 0 || watched != seen_record || calls != seen_calls) {
                seen_record = watched;
                seen_calls = calls;
                since = now;
            } else if (now - since >= limit) {
                report(*watched);
            }
        }
    }

    // Called with the mutex held, and _exit ends the whole process without unwinding the thread
    // that is stuck in the module.
    [[noreturn]] void report(const host::CallRecord& record) {
        const host::CallSite site = record.site();
        SignalText t;
        t << "panelrun: module ";
        t.name(site.module ? site.module : "?")
            << " did not return within " << limit_text.c_str() << " s ";
        where(t, site, record.service.load(std::memory_order_relaxed));
        t << "\n";
        t.write_to(STDERR_FILENO);
        ::_exit(kExitFault);
    }
};

namespace {
// The one live watchdog, published so that Watch, which has no access to the guard, can find it.
std::atomic<ModuleGuard::Watchdog*> g_watchdog{nullptr};
}  // namespace

ModuleGuard::ModuleGuard(double timeout_seconds) : watchdog_(nullptr) {
    // Crash handlers are installed even when there is no time limit. The thread starts before the
    // watchdog is published, so a Watch made earlier finds none and does nothing.
    handle_crashes();
    if (timeout_seconds <= 0) return;
    watchdog_ = new Watchdog(timeout_seconds);
    watchdog_->thread = std::thread([w = watchdog_] { w->run(); });
    g_watchdog.store(watchdog_);
}

ModuleGuard::~ModuleGuard() {
    if (watchdog_ != nullptr) {
        // The watchdog is unpublished first, so no new Watch attaches. stop is set under the mutex
        // so the wait_for predicate sees it, and the thread is joined before the memory is freed.
        g_watchdog.store(nullptr);
        {
            std::lock_guard lock(watchdog_->mutex);
            watchdog_->stop = true;
        }
        watchdog_->wake.notify_all();
        watchdog_->thread.join();
        delete watchdog_;
    }
    default_crashes();
}

// previous_ saves the record watched before, so nested Watches restore in order. The alternate
// stack is set up even without a guard.
ModuleGuard::Watch::Watch() : previous_(nullptr) {
    ensure_alt_stack();
    Watchdog* w = g_watchdog.load();
    if (w == nullptr) return;
    std::lock_guard lock(w->mutex);
    previous_ = w->watched;
    w->watched = &host::this_thread_calls();
}

ModuleGuard::Watch::~Watch() {
    Watchdog* w = g_watchdog.load();
    // A null previous_ means the constructor found no guard, so there is nothing to restore.
    if (w == nullptr || previous_ == nullptr) return;
    std::lock_guard lock(w->mutex);
    w->watched = static_cast<const host::CallRecord*>(previous_);
}

// ---------------------------------------------------------------------------------------------
// The trial load
// ---------------------------------------------------------------------------------------------

host::BeforeOpen trial_load(double timeout_seconds) {
    return [timeout_seconds](const std::filesystem::path& file,
                             const std::filesystem::path& loader_name) {
        // The child sets default crash actions so a crash kills it by that signal, and _exit skips
        // the exit handlers and destructors of state copied from the parent. An exit of 0 returns
        // normally, and the caller then opens the file itself.
        const std::string name = loader_name.string();
        const auto refused = [&](const std::string& why) {
            return host::ModuleError("module " + file.string() + " cannot be loaded: " + why);
        };
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0) throw refused("cannot start a process to try it in: " + error_text(errno));
        if (pid == 0) {
            // Only the loader runs here, with the system's own answer to a crash, and the
            // process goes with its parent.
            end_with_parent(parent);
            default_crashes();
            ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            ::_exit(0);
        }
        const Ended ended = wait_child(pid, deadline_after(timeout_seconds));
        if (ended.killed)
            throw refused("the system's loader did not finish within " +
                          std::string(seconds_text(timeout_seconds).c_str()) + " s");
        if (WIFSIGNALED(ended.status))
            throw refused(std::string("the system's loader crashed (") +
                          signal_name(WTERMSIG(ended.status)) + ")");
        if (WIFEXITED(ended.status) && WEXITSTATUS(ended.status) != 0)
            throw refused("the system's loader stopped with exit status " +
                          std::to_string(WEXITSTATUS(ended.status)) +
                          (WEXITSTATUS(ended.status) == 127 ? " (a failed internal check)" : ""));
    };
}

// ---------------------------------------------------------------------------------------------
// Commands checked in a child process
// ---------------------------------------------------------------------------------------------

int run_checked(const std::string& command, const std::string& file, double timeout_seconds,
                const std::function<int()>& work) {
    // The shared anonymous mapping stays the same memory across fork, so what the child writes
    // there is visible to the parent after it dies. unmap releases it on every return or throw.
    void* shared = ::mmap(nullptr, sizeof(ChildPage), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        throw std::runtime_error("cannot share a page with a checking process: " +
                                 error_text(errno));
    const std::unique_ptr<void, void (*)(void*)> unmap(
        shared, [](void* p) { ::munmap(p, sizeof(ChildPage)); });
    // Placement new zero-fills text, so an empty first byte means the child wrote nothing and
    // `what` stays empty.
    ChildPage& page = *new (shared) ChildPage{};

    int out[2], err[2];
    // Each end is owned as soon as it exists, so a later throw closes it. dup2 gives the child's
    // standard streams copies without O_CLOEXEC.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe: " + error_text(errno));
    Descriptor out_read(out[0]), out_write(out[1]);
    if (::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe: " + error_text(errno));
    Descriptor err_read(err[0]), err_write(err[1]);

    // Flushed before fork, so text still buffered is not written a second time by the child's own
    // flush into the pipe.
    std::cout.flush();
    std::cerr.flush();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start a checking process: " + error_text(errno));
    if (pid == 0) {
        end_with_parent(parent);
        ::dup2(out_write.get(), STDOUT_FILENO);
        ::dup2(err_write.get(), STDERR_FILENO);
        g_child_page = &page;
        handle_crashes();
        struct sigaction action {};
        action.sa_handler = on_time_up;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGUSR1, &action, nullptr);
        // An exception escaping work is printed to the child's standard error, and the status
        // stays 2.
        int status = kExitFault;
        try {
            status = work();
        } catch (const std::exception& e) {
            std::cout.flush();
            std::cerr << "panelrun: " << e.what() << '\n';
        }
        std::cout.flush();
        std::cerr.flush();
        ::_exit(status);
    }
    // The parent drops its write ends, so reads reach end of file once the child's copies close.
    out_write.reset();
    err_write.reset();

    // Collects both streams until the child closes them, telling it its time is up at the
    // deadline and killing it a moment later.
    std::string printed[2];
    Descriptor* streams[2] = {&out_read, &err_read};
    std::optional<Clock::time_point> deadline = deadline_after(timeout_seconds);
    bool time_up = false, too_much = false;
    while (out_read.get() >= 0 || err_read.get() >= 0) {
        // At the first deadline the child gets SIGUSR1 and a one-second grace. At the second
        // deadline the loop stops.
        if (deadline && Clock::now() >= *deadline) {
            if (time_up) break;
            time_up = true;
            ::kill(pid, SIGUSR1);
            deadline = Clock::now() + std::chrono::milliseconds(kGraceMilliseconds);
        }
        pollfd ready[2];
        for (int i = 0; i < 2; ++i) ready[i] = {streams[i]->get(), POLLIN, 0};
        if (::poll(ready, 2, poll_wait(deadline)) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // poll ignores a closed stream's -1. At end of file, read returns 0 and the stream is
            // closed.
            if (ready[i].fd < 0 || ready[i].revents == 0) continue;
            char buffer[1 << 16];
            const ssize_t n = ::read(ready[i].fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                streams[i]->reset();
                continue;
            }
            printed[i].append(buffer, static_cast<std::size_t>(n));
            // Past 64 MiB on either stream, collection stops and the child is killed.
            if (printed[i].size() > kMaxChildOutput) too_much = true;
        }
        if (too_much) break;
    }
    if (too_much) ::kill(pid, SIGKILL);
    const Ended ended = wait_child(
        pid,
        Clock::now() + std::chrono::milliseconds(time_up || too_much ? 0 : kGraceMilliseconds));

    const std::string at = "panelrun: " + command + ": " + file + ": ";
    const std::string what = page.text[0] != '\0' ? std::string(" ") + page.text : "";
    if (too_much) {
        std::cerr << at << "the check printed more than " << (kMaxChildOutput >> 20)
                  << " MiB; stopped\n";
        return kExitFault;
    }
    if (time_up) {
        std::cerr << at << "the module did not finish within "
                  << seconds_text(timeout_seconds).c_str() << " s" << what << '\n';
        return kExitFault;
    }
    // A kill by wait_child is reported as a SIGKILL crash.
    if (WIFSIGNALED(ended.status) || ended.killed) {
        std::cerr << at << "the module crashed ("
                  << signal_name(ended.killed ? SIGKILL : WTERMSIG(ended.status)) << ")" << what
                  << '\n';
        return kExitFault;
    }
    // Statuses 0 to 2 are the command's own. A higher status, such as exit(3) called in a module,
    // is reported and replaced by 2.
    const int status = WIFEXITED(ended.status) ? WEXITSTATUS(ended.status) : kExitFault;
    if (status > kExitFault) {
        std::cerr << at << "the module ended the process with exit status " << status << what
                  << '\n';
        return kExitFault;
    }
    // What the child printed is replayed only when it ended normally.
    std::cout << printed[0];
    std::cout.flush();
    std::cerr << printed[1];
    return status;
}

}  // namespace panelrun
