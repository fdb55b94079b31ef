// Who may ask the live panel. A server on this machine answers whatever reaches its port, so it
// checks each request itself:
//
// - Host must name the address the server listens on (or localhost; on a wildcard address, any
//   address or name of this machine), with the server's port when it has one: a web page whose
//   own name was re-pointed at this machine (DNS rebinding) names its own site there.
// - A request that changes anything (every method but GET and HEAD) must carry the Origin of the
//   panel's own page: a page of another site can post a form to any address, and the browser
//   sends it without asking anyone.
// - Listening beyond this machine (any address but a loopback one), every request must carry the
//   access token made at start: as ?token=... (the URL printed at start, which then sets a
//   cookie) or as that cookie, which the page's own requests carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panelrun {

// What the checks read of a request. Absent headers are empty.
struct AccessRequest {
    std::string_view method;
    std::string_view host;    // the Host header
    std::string_view origin;  // the Origin header
    std::string_view token;   // the token= query parameter
    std::string_view cookie;  // the Cookie header
};

struct AccessRefusal {
    int status;          // 401 or 403
    std::string reason;  // one line, no newline
};

class Access {
  public:
    // The cookie that carries the access token.
    static constexpr std::string_view kCookie = "panel_token";

    // For a server listening on `address` (an IPv4 or IPv6 address; 0.0.0.0 or :: for every
    // address of this machine) at `port`. `machine_names` are the addresses and names this
    // machine answers to, used for a wildcard address. `token` is the access token (empty: none
    // asked for); a server makes one with make_token() when !loopback(address).
    Access(std::string address, int port, std::vector<std::string> machine_names,
           std::string token);

    // The same, for this machine: its interface addresses and host name, and a fresh token when
    // the address is not a loopback one. Throws std::runtime_error when the system's random
    // source cannot be read.
    static Access for_server(const std::string& address, int port);

    static bool loopback(std::string_view address);
    static bool wildcard(std::string_view address);
    // 32 random bytes as 64 lower-case hex digits, from the system's random source.
    static std::string make_token();

    // Nothing when the request may go on; else the status and one line saying why.
    std::optional<AccessRefusal> check(const AccessRequest& request) const;
    // The Set-Cookie value that keeps the token for the page, when the request carried a good
    // token in its query and not yet the cookie; else empty.
    std::string cookie_to_set(const AccessRequest& request) const;

    // The URL to open the panel at: the listening address (for a wildcard one, this machine's
    // first address that is not a loopback one, if any), with ?token=... when one is needed.
    std::string url() const;
    const std::string& token() const { return token_; }

  private:
    bool host_allowed(std::string_view host_header) const;
    bool token_good(std::string_view given) const;
    std::string_view cookie_token(std::string_view cookie) const;

    std::string address_;
    int port_;
    std::vector<std::string> names_;    // Host may name these: lower case, IPv6 in brackets
    std::vector<std::string> machine_;  // this machine's, for a wildcard address: the same form
    std::string token_;
};

}  // namespace panelrun
