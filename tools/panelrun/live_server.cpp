#include "live_server.h"

#include <arpa/inet.h>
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
#include "live_access.h"
#include "live_panel.h"
#include "live_protocol.h"
#include "module_guard.h"
#include "numbers.h"

namespace panelrun {

namespace {

constexpr int kExitUsage = 2;
constexpr char kDefaultAddress[] = "127.0.0.1";
// What one request may bring: the page's own requests are a few hundred bytes.
constexpr std::size_t kMaxBodyBytes = 4096;
constexpr std::size_t kMaxHeaderBytes = 8192;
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

// An address the server can be told to listen on: a numeric IPv4 or IPv6 one.
bool listenable(const std::string& address) {
    in6_addr v6{};
    in_addr v4{};
    return inet_pton(AF_INET, address.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, address.c_str(), &v6) == 1;
}

// Every request passes the access checks (live_access.h) and the size caps before its route.
void check_requests(httplib::Server& server, const Access& access) {
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_pre_routing_handler([&access](const httplib::Request& req, httplib::Response& res) {
        const auto refuse = [&res](int status, const std::string& why) {
            res.status = status;
            res.set_header("Cache-Control", "no-cache");
            res.set_content(why + "\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        };
        std::size_t header_bytes = 0;
        for (const auto& [name, value] : req.headers) header_bytes += name.size() + value.size();
        if (header_bytes > kMaxHeaderBytes)
            return refuse(
                431, "the request's headers exceed " + std::to_string(kMaxHeaderBytes) + " bytes");
        if (req.get_header_value_count("Host") != 1)
            return refuse(400, "a request names exactly one Host");
        const std::string host = req.get_header_value("Host");
        const std::string origin = req.get_header_value("Origin");
        const std::string cookie = req.get_header_value("Cookie");
        const std::string token = req.get_param_value("token");
        const AccessRequest request{req.method, host, origin, token, cookie};
        if (const std::optional<AccessRefusal> refusal = access.check(request))
            return refuse(refusal->status, refusal->reason);
        if (const std::string set = access.cookie_to_set(request); !set.empty())
            res.set_header("Set-Cookie", set);
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

}  // namespace

const char* serve_help() {
    return "serve   sets the panel up as render does, with the simulation model on (the\n"
           "        script runs after it: its values move the aircraft, its 'sim off' stops\n"
           "        the model), then serves it live on 127.0.0.1:PORT (--port 0 or none: a\n"
           "        free port; --listen ADDRESS: another address, 0.0.0.0 or :: for every\n"
           "        address of this machine) and prints {\"serve\":\"URL\"}. Beyond this\n"
           "        machine (any address but a loopback one) every request needs the access\n"
           "        token made at start: the URL printed carries it (?token=...), and the\n"
           "        page keeps it in a cookie. A request naming another Host, and one that\n"
           "        changes anything sent from another site's page, are refused. The host\n"
           "        updates 18 times a second; the page shows the panel, takes the mouse\n"
           "        (press, hold, drag, hover) and lists the variables the gauges read,\n"
           "        editable, and the log of key events, window calls and named-variable\n"
           "        writes, with pause, step, day and night and the model on or off.\n"
           "        Its workbench draws the click areas of the open windows over the panel\n"
           "        (GET /areas), inspects a gauge clicked in inspect mode (GET\n"
           "        /inspect?gauge=ALIAS: its elements, mouse areas and failures) and fails\n"
           "        or repairs the systems the gauges list (GET /failures, POST /failure\n"
           "        key=NAME&state=fail|repair).\n"
           "        Runs until Ctrl-C (SIGINT) or SIGTERM, then exits 0. A port in use stops\n"
           "        with exit status 2.\n"
           "        Layout mode: drag a gauge on the page to move it, its corner to resize\n"
           "        it; POST /layout (gauge=ALIAS&x=X&y=Y[&width=W], or undo=1) places it\n"
           "        live and writes its one line of the --panel file back (every other\n"
           "        byte kept), or undoes the last change.\n"
           "        Everything done on the page is recorded, with the updates between the\n"
           "        actions: GET /recording.panel (the page's Workbench offers it) is a panel\n"
           "        script that 'panelrun render --panel FILE --script recording.panel -o\n"
           "        out.png' replays to the picture the page showed when it was fetched. At\n"
           "        most 1 MiB of actions is kept; past it the script says where it was cut.\n";
}

int serve(const std::vector<std::string>& args, double timeout_seconds) {
    std::vector<std::string_view> known(PanelOptions::kOptions.begin(),
                                        PanelOptions::kOptions.end());
    known.insert(known.end(), {"--port", "--listen"});
    const Arguments a(args, known, 0, 0, "");
    PanelOptions options = PanelOptions::from(a);
    options.before_open = trial_load(timeout_seconds);
    int port = static_cast<int>(host::parse_whole(a.value("--port").value_or("0"), 0, 65535));
    const std::string address = a.value("--listen").value_or(kDefaultAddress);
    if (!listenable(address)) {
        std::cerr << "panelrun: --listen takes an IPv4 or IPv6 address of this machine "
                     "(127.0.0.1, 0.0.0.0 for all, ::), not \""
                  << address << "\"\n";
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
    const ModuleGuard guard(timeout_seconds);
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
        port = server.bind_to_any_port(address);
        if (port <= 0) {
            std::cerr << "panelrun: cannot listen on " << address << ": " << std::strerror(errno)
                      << '\n';
            return kExitUsage;
        }
    } else if (!server.bind_to_port(address, port)) {
        const int error = errno;
        std::cerr << "panelrun: cannot listen on " << address << ":" << port << ": "
                  << (error == EADDRINUSE ? "the port is in use (another server listens on it)"
                                          : std::strerror(error))
                  << '\n';
        return kExitUsage;
    }
    const Access access = Access::for_server(address, port);
    check_requests(server, access);
    std::cout << "{\"serve\":\"" << access.url() << "\"}" << std::endl;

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
