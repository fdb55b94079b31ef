// "Asi", the airspeed indicator: the needle's callback and the rows every module that carries the
// gauge shares. airspeed.cpp holds the callback; a module links the rows into its own records
// (airspeed_gauge.cpp for SolmenVFR, which adds the switchable readout), and a variant copies a
// row and changes what differs (the needle's bitmap, position, pivot and table).
//
// Shows:   a needle on a face graduated in knots, 0 straight up and the scale running clockwise
//          to 210 through an eleven-row table.
// Reads:   token 61, the indicated airspeed in knots.
// State:   none here; SolmenVFR's readout keeps its switch (airspeed_gauge.cpp).
#pragma once

#include <cstdint>

#include "element_rows.h"

inline constexpr std::uint32_t TOKEN_AIRSPEED = 61;  // indicated airspeed, knots

// Token 61 clamped to the scale's 0..210 knots (NaN gives 0).
double FSAPI airspeed_needle(ELEMENT_NEEDLE* element);

// Seen from the pivot (148, 150), 0 knots points straight up and the scale runs clockwise.
inline constexpr NONLINEARITY airspeed_table[] = {
    {{148, 52}, 0, 0},    {{182, 82}, 40, 0},   {{219, 122}, 60, 0}, {{219, 180}, 80, 0},
    {{173, 223}, 100, 0}, {{121, 221}, 120, 0}, {{85, 193}, 140, 0}, {{72, 159}, 160, 0},
    {{75, 127}, 180, 0},  {{94, 96}, 200, 0},   {{108, 84}, 210, 0},
};
static_assert(ascending_values(airspeed_table));

namespace airspeed_rows {
using namespace gauge_table;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
inline constexpr StaticRow face = {272, {0, 0}, T, none};
inline constexpr NeedleRow pointer = {273, {148, 150}, {54, 54}, T | E | BL,
    failures<GAUGE_AIRSPEED / FREEZE, PITOT_STATIC / FREEZE>, TOKEN_AIRSPEED, airspeed_needle,
    airspeed_table, 6};
// clang-format on

}  // namespace airspeed_rows
