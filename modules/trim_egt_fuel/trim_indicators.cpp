// "ElevadorTrim" and "RudderTrim": the trim position indicators.
//
// Shows:   "ElevadorTrim" a white bar in a dark vertical slot at y = 44 + 100 x token 783;
//          "RudderTrim" a white marker at x = 36 + 80 x token 787. The host moves both.
// Reads:   token 783 (elevator trim), token 787 (rudder trim).
// Clicks:  none; each group only carries its wheel's help id.
// State:   none.
#include "element_rows.h"
#include "solmen7_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_ELEVATOR_TRIM = 783;
constexpr std::uint32_t TOKEN_RUDDER_TRIM = 787;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          slider       {image, position, flags, failures, x {token, scale}, y {token, scale},
//                        x callback, y callback}
extern ELEMENT_SLIDER elevator_bar;
ELEMENT_STATIC_IMAGE elevator_slot = static_image({264, {0, 0}, T, none}, elements<elevator_bar>);
ELEMENT_SLIDER elevator_bar = slider({265, {0, 44}, T | E, none,
    {0, 0}, {TOKEN_ELEVATOR_TRIM, 100.0}});

extern ELEMENT_SLIDER rudder_marker;
ELEMENT_STATIC_IMAGE rudder_area = static_image({272, {0, 0}, T, none}, elements<rudder_marker>);
ELEMENT_SLIDER rudder_marker = slider({273, {36, 1}, T | E, none,
    {TOKEN_RUDDER_TRIM, 80.0}, {0, 0}});

// clang-format on

}  // namespace

GAUGEHDR gauge_elevator_trim_indicator =
    gauge_header("ElevadorTrim", elements<elevator_slot>, 10, help_only_mouse<0xAB53>);
GAUGEHDR gauge_rudder_trim_indicator =
    gauge_header("RudderTrim", elements<rudder_area>, 100, help_only_mouse<0xAB78>);
