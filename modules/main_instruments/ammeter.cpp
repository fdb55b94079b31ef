// "Amps": the ammeter.
//
// Shows:   the electrical load on a needle from -60 through 0 (almost straight up) to 60 amperes,
//          pivoting low on the face under a cover drawn over it.
// Reads:   the calculator expression "(A:Electrical total load amps, amps)" at every update. The
//          needle's own variable, token 750, is resolved by the host but not read.
// Clicks:  none; the gauge has neither a help id nor an area.
// State:   none.
#include "conversions.h"
#include "element_rows.h"
#include "tarvic0_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_AMMETER_ELEMENT = 750;  // resolved by the host, not read

constexpr char ammeter_expression[] = "(A:Electrical total load amps, amps)";

// The pivot (148, 225) lies low on the face; 0 points almost straight up.
constexpr NONLINEARITY ammeter_table[] = {
    {{87, 103}, -60, 0}, {{117, 84}, -30, 0}, {{154, 77}, 0, 0},
    {{196, 84}, 30, 0},  {{227, 106}, 60, 0},
};

// The expression's float result clamped to -60..60. The result starts at 0, so when the
// calculator writes nothing the needle shows 0; no integer or string result is asked for, and
// the service's own result is not looked at.
double FSAPI ammeter_needle(ELEMENT_NEEDLE*) {
    double amps = 0;
    panels()->execute_calculator_code(ammeter_expression, &amps, nullptr, nullptr);
    return clamp_value(amps, -60, 60);
}

const FAILURE_RECORD* const ammeter_failures =
    failures<ELECTRICAL_PANELS / ZERO, GAUGE_FUEL_INDICATORS / FREEZE>;

extern ELEMENT_NEEDLE pointer;
extern ELEMENT_STATIC_IMAGE cover;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
ELEMENT_STATIC_IMAGE face = static_image({401, {0, 0}, T, ammeter_failures}, elements<pointer>);
// The pivot lies 31 pixels left of the pointer's bitmap, which spans 31 to 171 pixels from it.
ELEMENT_NEEDLE pointer = needle({402, {148, 225}, {-31, 13}, T | E, ammeter_failures,
    TOKEN_AMMETER_ELEMENT, ammeter_needle, ammeter_table, 6}, elements<cover>);
ELEMENT_STATIC_IMAGE cover = static_image({403, {0, 0}, T | E, none});

// clang-format on

}  // namespace

GAUGEHDR gauge_ammeter = gauge_header("Amps", elements<face>, 80, help_only_mouse<0>);
