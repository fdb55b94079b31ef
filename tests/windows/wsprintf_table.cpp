// Prints what wsprintfA writes for the formats the radio gauges use, over the values they can
// produce, one line per case: FORMAT|ARGUMENTS|TEXT|RESULT. Built on Linux it runs our wsprintfA
// (framework/platform.cpp); built for Windows, the system's (user32). scripts/windows.sh runs
// both and requires the same lines.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;

struct Case {
    const char* format;
    std::vector<std::int32_t> args;  // at most five
};

void print(const Case& c) {
    char out[WSPRINTF_BUFFER];
    std::int32_t a[5] = {};
    for (std::size_t i = 0; i < c.args.size() && i < 5; ++i) a[i] = c.args[i];
    const int n = wsprintfA(out, c.format, a[0], a[1], a[2], a[3], a[4]);
    std::string args;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (i > 0) args += ',';
        args += std::to_string(c.args[i]);
    }
    std::printf("%s|%s|%s|%d\n", c.format, args.c_str(), out, n);
}

}  // namespace

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the same line ends as on Linux
#endif
    std::vector<Case> cases;
    // Texts without conversions: the DME's dashes, the autopilot's annunciations.
    for (const char* text : {"---.- NM", "---- KT", "NAV", "APR", "BC ", "  ", "HDG", "   "})
        cases.push_back({text, {}});
    // The DME distance: any 32-bit whole part, a tenth from -9 to 9.
    for (const std::int32_t whole :
         {0, 1, 9, 12, 99, 100, 999, 1000, 12345, -1, -5, -9, -10, -99, -100, -1000, kMax, kMin})
        for (const std::int32_t tenth : {0, 5, 9, -1, -9})
            cases.push_back({"%3d.%1d NM", {whole, tenth}});
    // The DME speed, 1 to 649.
    for (const std::int32_t speed : {1, 9, 10, 99, 100, 649}) cases.push_back({"%4d KT", {speed}});
    // The autopilot's altitude and vertical speed: any 32-bit number.
    for (const char* format : {"ALT %05d", "VS  %05d"})
        for (const std::int32_t n : {0, 7, 42, 700, 9999, 99999, 100000, 123456, -1, -7, -42, -700,
                                     -999, -9999, -10000, -99999, kMax, kMin})
            cases.push_back({format, {n}});
    // COM/NAV and ADF digits: 0 to 15 each.
    for (const std::int32_t d : {0, 1, 9, 10, 15}) {
        cases.push_back({"1%d%d.%d%d", {d, 15 - d, d, 9}});
        cases.push_back({"%d%d%d%d.%d", {d, 15 - d, d, 0, 15}});
    }
    for (const Case& c : cases) print(c);
    return 0;
}
