/*
 * Decides whether an HTTP request may reach the panel server. The Host header must name one of the
 * server's own addresses, a random token must come in the query or the cookie unless the server
 * listens only on loopback, and any request other than GET or HEAD must carry an Origin matching
 * its Host. for_server builds the Access once, collecting the machine's addresses for a wildcard
 * bind and making the token; check then runs per request, cookie_to_set hands the token over as a
 * cookie, and url gives the address to print.
 */
#include "live_access.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace panelrun {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool same_text(std::string_view a, std::string_view b) {
    // Case is ignored letter by letter, so "LocalHost" matches "localhost".
    return a.size() == b.size() && lower(a) == lower(b);
}

// An address as a Host header names it: IPv6 in brackets.
std::string host_form(std::string_view address) {
    const std::string out = lower(address);
    // Any colon is taken as IPv6: "fe80::1" becomes "[fe80::1]", while an already bracketed
    // address is left as it is.
    if (out.find(':') != std::string::npos && !out.starts_with('[')) return "[" + out + "]";
    return out;
}

// This machine's interface addresses (IPv4 first, each in the order the system lists them) and
// its host name.
std::vector<std::string> machine_names() {
    std::vector<std::string> v4, v6;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, freeifaddrs);
        for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
            // Interfaces that are down or carry no address are skipped.
            if (a->ifa_addr == nullptr || (a->ifa_flags & IFF_UP) == 0) continue;
            char text[INET6_ADDRSTRLEN] = {};
            if (a->ifa_addr->sa_family == AF_INET) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
                if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) v4.emplace_back(text);
            } else if (a->ifa_addr->sa_family == AF_INET6) {
                const auto* in = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
                if (inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text))
                    v6.push_back(host_form(text));
            }
        }
    }
    v4.insert(v4.end(), v6.begin(), v6.end());
    char name[256] = {};
    // Passing one byte less than the buffer leaves its last byte zero, so a truncated name stays
    // terminated; it is lowered because host_allowed lowers the header.
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') v4.push_back(lower(name));
    return v4;
}

// Compares without stopping at the first difference, so that the time taken tells nothing of
// how much of a guess was right.
bool same_secret(std::string_view a, std::string_view b) {
    // Only a length mismatch returns early, so timing can reveal the length but not the contents.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

Access::Access(std::string address, int port, std::vector<std::string> machine_names,
               std::string token)
    : address_(std::move(address)), port_(port), token_(std::move(token)) {
    // "localhost" is always allowed; a wildcard bind adds both loopback forms and every machine
    // name, while any other bind adds only its own address.
    names_.push_back("localhost");
    if (wildcard(address_)) {
        names_.push_back("127.0.0.1");
        names_.push_back("[::1]");
        for (const std::string& name : machine_names) machine_.push_back(host_form(name));
        names_.insert(names_.end(), machine_.begin(), machine_.end());
    } else {
        names_.push_back(host_form(address_));
    }
}

Access Access::for_server(const std::string& address, int port) {
    // A loopback-only server gets an empty token, which check and cookie_to_set treat as no token
    // needed.
    return Access(address, port, wildcard(address) ? machine_names() : std::vector<std::string>{},
                  loopback(address) ? std::string() : make_token());
}

bool Access::loopback(std::string_view address) {
    if (same_text(address, "localhost") || address == "::1" || address == "[::1]") return true;
    in_addr v4{};
    const std::string text(address);
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

bool Access::wildcard(std::string_view address) {
    // Only these exact spellings count as a wildcard bind.
    return address == "0.0.0.0" || address == "::" || address == "[::]";
}

std::string Access::make_token() {
    unsigned char bytes[32];
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked, so it loops; an interrupted call is retried,
    // and zero or any other failure throws.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(std::string("cannot make an access token: ") +
                                     std::strerror(errno));
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : bytes) {
        // Each byte becomes two lowercase hex digits, making a 64-character token.
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

bool Access::host_allowed(std::string_view header) const {
    std::string host = lower(header);
    std::string port;
    // For a bracketed host, the port is whatever follows "]:", and any other text after the
    // bracket is refused; the brackets stay on so the host matches names_.
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        if (close == std::string::npos) return false;
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return false;
            port = host.substr(close + 2);
        }
        host.resize(close + 1);
    } else if (const auto colon = host.find(':'); colon != std::string::npos) {
        port = host.substr(colon + 1);
        host.resize(colon);
    }
    if (host.ends_with('.')) host.pop_back();  // "localhost." names the same
    // A header without a port is accepted; a given port must equal port_ written in decimal, so
    // "080" is refused.
    if (!port.empty() && port != std::to_string(port_)) return false;
    // "name:" leaves the port empty after the split, so it is caught by looking at the raw header.
    if (port.empty() && header.find(':') != std::string_view::npos && !header.starts_with('['))
        return false;  // "name:" with nothing after
    return std::find(names_.begin(), names_.end(), host) != names_.end();
}

std::string_view Access::cookie_token(std::string_view cookie) const {
    // "a=1; panel_token=...; b=2"
    while (!cookie.empty()) {
        // Each ';'-separated pair has its leading spaces dropped, and the first one named exactly
        // kCookie followed by '=' yields its value; otherwise the result is empty.
        const auto end = cookie.find(';');
        std::string_view pair = cookie.substr(0, end);
        cookie = end == std::string_view::npos ? std::string_view() : cookie.substr(end + 1);
        while (pair.starts_with(' ')) pair.remove_prefix(1);
        if (pair.starts_with(kCookie) && pair.substr(kCookie.size()).starts_with('='))
            return pair.substr(kCookie.size() + 1);
    }
    return {};
}

bool Access::token_good(std::string_view given) const {
    // An empty token never passes, even when token_ is empty.
    return !given.empty() && same_secret(given, token_);
}

std::optional<AccessRefusal> Access::check(const AccessRequest& request) const {
    // Host is checked before the token, and the URL in the refusal is cut before its '?' so the
    // token is not sent to a request that names the wrong host.
    if (!host_allowed(request.host))
        return AccessRefusal{403, "Host \"" + std::string(request.host) +
                                      "\" is not an address of this server: open the panel at " +
                                      url().substr(0, url().find('?'))};
    if (!token_.empty() && !token_good(request.token) && !token_good(cookie_token(request.cookie)))
        return AccessRefusal{401,
                             "this panel asks for its access token: open the URL with ?token= "
                             "that panelrun serve printed"};
    if (request.method != "GET" && request.method != "HEAD") {
        const std::string page = "http://" + std::string(request.host);
        if (request.origin.empty())
            return AccessRefusal{403,
                                 "a request that changes the panel must come from its own "
                                 "page, and this one has no Origin"};
        if (!same_text(request.origin, page))
            return AccessRefusal{403,
                                 "a request that changes the panel must come from its own "
                                 "page (" +
                                     page + "), not from \"" + std::string(request.origin) + "\""};
    }
    return std::nullopt;
}

std::string Access::cookie_to_set(const AccessRequest& request) const {
    // A cookie is set only when a token is required, the query carried the right one, and the
    // cookie does not already hold it.
    if (token_.empty() || !token_good(request.token) || token_good(cookie_token(request.cookie)))
        return {};
    return std::string(kCookie) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict";
}

std::string Access::url() const {
    std::string host = host_form(address_);
    if (wildcard(address_)) {
        host = "127.0.0.1";
        // The first address another machine can reach: not a loopback or link-local one.
        for (const std::string& name : machine_) {
            // Link-local and loopback addresses are skipped, as are host names, since only IPv4
            // text or bracketed IPv6 is taken; IPv4 comes first in machine_, so a reachable IPv4
            // address is preferred.
            if (loopback(name) || name.starts_with("[fe80:")) continue;
            in_addr v4{};
            if (inet_pton(AF_INET, name.c_str(), &v4) == 1 || name.starts_with('[')) {
                host = name;
                break;
            }
        }
    }
    std::string out = "http://" + host + ":" + std::to_string(port_) + "/";
    if (!token_.empty()) out += "?token=" + token_;
    return out;
}

}  // namespace panelrun
