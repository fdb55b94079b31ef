// Prints the texts the gauges' formatters write, one line per case: FORMAT|ARGUMENTS|TEXT|RESULT.
// Built on Linux it runs our wsprintfA (framework/platform.cpp) and the C library's printf; built
// for Windows, the system's wsprintfA (user32) and the MinGW-w64 runtime's printf, which the
// deliverables carry. scripts/windows.sh runs both and requires the same lines, except those
// marked '~': inputs on which the Windows runtime is known to write another text, printed for
// the record (docs/windows-build.md).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform.h"
#include "text_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;

struct IntCase {
    const char* format;
    std::vector<std::int32_t> args;  // at most five
};

void print_wsprintf(const IntCase& c) {
    char out[WSPRINTF_BUFFER];
    std::int32_t a[5] = {};
    for (std::size_t i = 0; i < c.args.size() && i < 5; ++i) a[i] = c.args[i];
    const int n = wsprintfA(out, c.format, a[0], a[1], a[2], a[3], a[4]);
    std::string args;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (i > 0) args += ',';
        args += std::to_string(c.args[i]);
    }
    std::printf("wsprintfA %s|%s|%s|%d\n", c.format, args.c_str(), out, n);
}

// A double from its bits, for the NaN whose sign bit is set.
double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void print_float(const char* format, double value, const char* name, bool differs) {
    char field[WSPRINTF_BUFFER];
    write_text(field, WSPRINTF_BUFFER - 1, format, value);
    std::printf("%ssprintf %s|%s|%s|%zu\n", differs ? "~" : "", format, name, field,
                std::strlen(field));
}

void print_int(const char* format, std::int32_t value) {
    char field[WSPRINTF_BUFFER];
    write_text(field, WSPRINTF_BUFFER - 1, format, value);
    std::printf("sprintf %s|%d|%s|%zu\n", format, value, field, std::strlen(field));
}

}  // namespace

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the same line ends as on Linux
#endif
    // --- wsprintfA: the radio gauges' integer texts ---------------------------------------------
    std::vector<IntCase> cases;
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
    for (const IntCase& c : cases) print_wsprintf(c);

    // --- sprintf: every other text --------------------------------------------------------------
    // The readouts' "%5.2f": halves at the second decimal (as the binary value lies either side),
    // texts too wide, the smallest and largest numbers, signed zero, infinities and NaNs.
    const struct {
        double value;
        const char* name;
        bool differs;  // the Windows runtime writes another text
    } floats[] = {
        {0.125, "0.125", false},
        {0.375, "0.375", false},
        {2.675, "2.675", false},
        {1.005, "1.005", false},
        {0.005, "0.005", false},
        {0.015, "0.015", false},
        {29.92, "29.92", false},
        {29.925, "29.925", false},
        {99.995, "99.995", false},
        {-9.995, "-9.995", false},
        {-0.001, "-0.001", false},
        {-0.0, "-0", false},
        {1e20, "1e20", false},
        {std::numeric_limits<double>::max(), "max", false},
        {std::numeric_limits<double>::denorm_min(), "denorm_min", false},
        {std::numeric_limits<double>::infinity(), "inf", false},
        {-std::numeric_limits<double>::infinity(), "-inf", false},
        {from_bits(0x7FF8000000000000ull), "nan", false},
        {from_bits(0x7FF0000000000001ull), "signalling nan", false},
        {from_bits(0xFFF8000000000000ull), "nan with the sign bit", true},
    };
    for (const auto& f : floats) print_float("%5.2f", f.value, f.name, f.differs);
    // The readouts' integer formats.
    for (const char* format : {"%2d", "%3d", "%4d"})
        for (const std::int32_t n : {0, 5, -5, 35, 359, -99, 999, 1000, 9999, -1000, kMax, kMin})
            print_int(format, n);
    char field[8];
    write_text(field, 7, "%s", "");
    std::printf("sprintf %%s|\"\"|%s|%zu\n", field, std::strlen(field));
    return 0;
}
