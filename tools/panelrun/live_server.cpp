#include "live_server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include "heap.h"
#include "live_panel.h"
#include "live_protocol.h"
#include "numbers.h"

namespace panelrun {

namespace {

constexpr int kExitUsage = 2;
constexpr char kAddress[] = "127.0.0.1";
// Worker threads of the server: each page holds one for its event stream (Feed::kMaxPages at
// most; the stream refuses more), and every other request takes one of the rest for as long as
// its connection lasts.
constexpr std::size_t kRequestThreads = 16;
constexpr std::size_t kServerThreads = kRequestThreads + Feed::kMaxPages;
// A kept-alive connection left idle this long is closed: it gives its thread back.
constexpr time_t kKeepAliveSeconds = 1;
// A page whose connection takes nothing for this long (its send buffer full) is dropped.
constexpr time_t kWriteTimeoutSeconds = 5;
// The send buffer of every connection: a page that reads slowly fills it soon, and is then sent
// fewer, newer pictures (live_feed.h) instead of a backlog kept by the kernel.
constexpr int kSendBuffer = 128 * 1024;

// The listening socket may take the address of a socket that closed a moment ago, but never the
// port of one that listens: a second server on the same port is refused. Accepted connections
// inherit its send buffer.
void socket_options(socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
}

// The tick thread: one LivePanel::tick() every 1/18 s until told to stop. A tick that ends past
// the next one's time is counted late; one more than a period late starts the count afresh
// rather than rushing the ticks it missed.
class Ticker {
  public:
    explicit Ticker(LivePanel& live) : live_(live), thread_([this] { run(); }) {}
    ~Ticker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void run() {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::nanoseconds(1'000'000'000 / kUpdatesPerSecond);
        auto next = Clock::now();
        std::unique_lock lock(mutex_);
        while (!stop_) {
            lock.unlock();
            live_.tick();
            lock.lock();
            next += period;
            const auto now = Clock::now();
            if (now > next) {
                live_.count_late();
                if (now > next + period) next = now;
            }
            wake_.wait_until(lock, next, [this] { return stop_; });
        }
    }

    LivePanel& live_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;  // last: it starts with everything above in place
};

}  // namespace

const char* serve_help() {
    return "serve   sets the panel up as render does, with the simulation model on (the\n"
           "        script runs after it: its values move the aircraft, its 'sim off' stops\n"
           "        the model), then serves it live on 127.0.0.1:PORT (--port 0 or none: a\n"
           "        free port) and prints {\"serve\":\"http://127.0.0.1:PORT/\"}. The host\n"
           "        updates 18 times a second; the page shows the panel, takes the mouse\n"
           "        (press, hold, drag, hover) and lists the variables the gauges read,\n"
           "        editable, and the log of key events, window calls and named-variable\n"
           "        writes, with pause, step, day and night and the model on or off.\n"
           "        Runs until Ctrl-C (SIGINT) or SIGTERM, then exits 0. A port in use stops\n"
           "        with exit status 2.\n";
}

int serve(const std::vector<std::string>& args) {
    PanelOptions options;
    options.resources = RESOURCES_DIR;
    int port = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (options.read(args, i)) continue;
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = static_cast<int>(host::parse_whole(args[++i], 0, 65535));
        } else {
            std::cerr << "usage: panelrun serve --panel FILE [--script FILE] [--port N] "
                         "[--light day|night] [--modules DIR]... [--resources DIR]\n";
            return kExitUsage;
        }
    }
    if (options.panel_file.empty()) {
        std::cerr << "usage: panelrun serve --panel FILE [--script FILE] [--port N] "
                     "[--light day|night] [--modules DIR]... [--resources DIR]\n";
        return kExitUsage;
    }

    // SIGINT and SIGTERM are blocked in every thread (the threads made below inherit the mask)
    // and taken by the main thread alone, which stops everything in order. SIGUSR1 is the
    // server's own word that it stopped listening.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A page that goes away mid-answer is an error on that connection, not the end of us.
    std::signal(SIGPIPE, SIG_IGN);

    prepare_heap_for_drawing();
    LivePanel live(options);

    httplib::Server server;
    server.set_socket_options(socket_options);
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // Small answers go out at once: with Nagle's algorithm a response's body waits for the
    // acknowledgement of its headers, which the page delays, some 40 ms a picture.
    server.set_tcp_nodelay(true);
    // A page sends its mouse and asks for help on a connection it keeps while it uses it.
    server.set_keep_alive_max_count(10000);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_write_timeout(kWriteTimeoutSeconds, 0);
    add_routes(server, live);
    if (port == 0) {
        port = server.bind_to_any_port(kAddress);
        if (port <= 0) {
            std::cerr << "panelrun: cannot listen on " << kAddress << ": " << std::strerror(errno)
                      << '\n';
            return kExitUsage;
        }
    } else if (!server.bind_to_port(kAddress, port)) {
        const int error = errno;
        std::cerr << "panelrun: cannot listen on " << kAddress << ":" << port << ": "
                  << (error == EADDRINUSE ? "the port is in use (another server listens on it)"
                                          : std::strerror(error))
                  << '\n';
        return kExitUsage;
    }
    std::cout << "{\"serve\":\"http://" << kAddress << ":" << port << "/\"}" << std::endl;

    const pthread_t main_thread = pthread_self();
    std::atomic<bool> stopping{false};
    int signal = 0;
    {
        Ticker ticker(live);
        std::thread listener([&] {
            server.listen_after_bind();
            if (!stopping) pthread_kill(main_thread, SIGUSR1);
        });
        sigwait(&signals, &signal);
        stopping = true;
        live.feed().close();  // the event streams end
        server.stop();
        listener.join();
    }
    if (signal == SIGUSR1) {
        std::cerr << "panelrun: the server stopped listening\n";
        return 1;
    }
    return 0;
}

}  // namespace panelrun
