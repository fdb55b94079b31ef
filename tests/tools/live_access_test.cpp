// Who may ask the live panel: Host, Origin and the access token.
#include "live_access.h"

#include <gtest/gtest.h>

namespace panelrun {
namespace {

constexpr char kToken[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// One request and the status Access::check must give for it, where 0 means check returned no
// refusal at all.
struct Case {
    const char* what;
    AccessRequest request;
    int status;  // 0: let through
};

// Runs every case through check, comparing the refusal's status (0 when there is none) and
// labelling each failure with the case's `what`.
void expect(const Access& access, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const std::optional<AccessRefusal> refusal = access.check(c.request);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status) << c.what;
        if (refusal) {
            // Every refusal's reason must stay on a single line.
            EXPECT_EQ(refusal->reason.find('\n'), std::string::npos) << c.what;
        }
    }
}

TEST(LiveAccess, OnLoopbackHostMustNameTheServerAndChangesMustComeFromItsPage) {
    // A loopback address with no token configured: Host and Origin alone decide, as the cases
    // below show.
    const Access access("127.0.0.1", 8123, {}, "");
    expect(
        access,
        {
            {"the page", {"GET", "127.0.0.1:8123", "", "", ""}, 0},
            {"localhost", {"GET", "LocalHost:8123", "", "", ""}, 0},
            {"no port", {"GET", "127.0.0.1", "", "", ""}, 0},
            {"rebound name", {"GET", "evil.example:8123", "", "", ""}, 403},
            {"other port", {"GET", "127.0.0.1:8124", "", "", ""}, 403},
            {"empty port", {"GET", "127.0.0.1:", "", "", ""}, 403},
            {"no Host", {"GET", "", "", "", ""}, 403},
            {"another address", {"GET", "10.0.0.1:8123", "", "", ""}, 403},
            {"post from the page", {"POST", "127.0.0.1:8123", "http://127.0.0.1:8123", "", ""}, 0},
            {"post without Origin", {"POST", "127.0.0.1:8123", "", "", ""}, 403},
            {"cross-site post", {"POST", "127.0.0.1:8123", "http://evil.example", "", ""}, 403},
            {"post from another port",
             {"POST", "127.0.0.1:8123", "http://127.0.0.1:9000", "", ""},
             403},
            {"opaque origin", {"POST", "127.0.0.1:8123", "null", "", ""}, 403},
            {"https origin", {"POST", "127.0.0.1:8123", "https://127.0.0.1:8123", "", ""}, 403},
            {"any other method counts as a change", {"DELETE", "127.0.0.1:8123", "", "", ""}, 403},
        });
    EXPECT_EQ(access.url(), "http://127.0.0.1:8123/");
    // With no token configured, no cookie is set even when the request carries one.
    EXPECT_EQ(access.cookie_to_set({"GET", "127.0.0.1:8123", "", kToken, ""}), "");
}

TEST(LiveAccess, BeyondThisMachineEveryRequestNeedsTheToken) {
    // A non-loopback address with a token: a missing or wrong token gives 401, but a bad Host
    // gives 403 even when the token is right.
    const Access access("192.168.1.20", 80, {}, kToken);
    // The token sits between other cookie pairs, so it must be found by its name among them.
    const std::string cookie = std::string("a=1; panel_token=") + kToken + "; b=2";
    // One character shorter than kToken and wrong in content too, so neither a length check nor a
    // content check alone passes it.
    const std::string wrong(63, 'a');
    expect(access,
           {
               {"no token", {"GET", "192.168.1.20:80", "", "", ""}, 401},
               {"token in the query", {"GET", "192.168.1.20:80", "", kToken, ""}, 0},
               {"token in the cookie", {"GET", "192.168.1.20", "", "", cookie}, 0},
               {"a wrong token", {"GET", "192.168.1.20", "", wrong, ""}, 401},
               {"a prefix of it", {"GET", "192.168.1.20", "", "0123", ""}, 401},
               {"the cookie's name alone", {"GET", "192.168.1.20", "", "", "panel_token="}, 401},
               {"Host checked first", {"GET", "evil.example", "", kToken, ""}, 403},
               {"post with token and Origin",
                {"POST", "192.168.1.20:80", "http://192.168.1.20:80", "", cookie},
                0},
               {"post with token, no Origin", {"POST", "192.168.1.20:80", "", "", cookie}, 403},
           });
    // Off loopback, the printed URL carries the token as a query parameter.
    EXPECT_EQ(access.url(), std::string("http://192.168.1.20:80/?token=") + kToken);
    // The first load with the token keeps it in a cookie; once the cookie is there, no more.
    const std::string set = access.cookie_to_set({"GET", "192.168.1.20", "", kToken, ""});
    // rfind at position 0 returning 0 means the header starts with "panel_token=<token>;".
    EXPECT_EQ(set.rfind(std::string("panel_token=") + kToken + ";", 0), 0u) << set;
    EXPECT_NE(set.find("HttpOnly"), std::string::npos);
    EXPECT_NE(set.find("SameSite=Strict"), std::string::npos);
    // A request that already carries the cookie gets no new one; the line below shows a wrong
    // token gets none either.
    EXPECT_EQ(access.cookie_to_set({"GET", "192.168.1.20", "", kToken, cookie}), "");
    EXPECT_EQ(access.cookie_to_set({"GET", "192.168.1.20", "", wrong, ""}), "");
}

TEST(LiveAccess, AWildcardAddressAnswersToEveryAddressOfThisMachine) {
    // Bound to the wildcard address, Host may name any listed address or name, compared without
    // regard to case; "[::1]" is accepted though not listed, and an IPv6 Host must be in brackets.
    const Access access("0.0.0.0", 8000, {"127.0.0.1", "fe80::1", "10.1.2.3", "bench"}, kToken);
    expect(access, {
                       {"its address", {"GET", "10.1.2.3:8000", "", kToken, ""}, 0},
                       {"its name", {"GET", "BENCH:8000", "", kToken, ""}, 0},
                       {"IPv6 loopback", {"GET", "[::1]:8000", "", kToken, ""}, 0},
                       {"IPv6 in brackets", {"GET", "[fe80::1]:8000", "", kToken, ""}, 0},
                       {"IPv6 without brackets", {"GET", "fe80::1", "", kToken, ""}, 403},
                       {"a stranger's address", {"GET", "10.9.9.9:8000", "", kToken, ""}, 403},
                   });
    // The printed URL names an address another machine can reach.
    EXPECT_EQ(access.url(), std::string("http://10.1.2.3:8000/?token=") + kToken);
}

TEST(LiveAccess, AddressKinds) {
    for (const char* a : {"127.0.0.1", "127.1.2.3", "::1", "localhost"})
        EXPECT_TRUE(Access::loopback(a)) << a;
    for (const char* a : {"0.0.0.0", "::", "10.0.0.1", "128.0.0.1", "fe80::1"})
        EXPECT_FALSE(Access::loopback(a)) << a;
    EXPECT_TRUE(Access::wildcard("0.0.0.0"));
    EXPECT_TRUE(Access::wildcard("::"));
    EXPECT_FALSE(Access::wildcard("127.0.0.1"));
    // Two calls giving different values shows the token is not fixed; each is 64 lowercase hex
    // characters.
    const std::string a = Access::make_token(), b = Access::make_token();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace panelrun
