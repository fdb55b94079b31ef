// "Vsi", the vertical speed indicator: its callback and its rows, shared by every module that
// carries the gauge. A module links the rows into its own records (vsi_gauge.cpp for Tarvic0);
// a variant copies a row and changes what differs.
//
// Shows:   one needle over a face marked VERTICAL SPEED, 100 FEET PER MINUTE, 20 down through 0
//          to 20 up; the scale runs from -2000 to 2000 ft/min, 0 at nine o'clock, climb
//          clockwise over the top.
// Reads:   token 65, the vertical speed in the host's unit (0.769 of it is feet per minute).
// State:   none.
#pragma once

#include "element_rows.h"

inline constexpr std::uint32_t TOKEN_VERTICAL_SPEED = 65;

// Token 65 in feet per minute, clamped to the scale's -2000..2000 (NaN gives -2000).
double FSAPI vertical_speed_needle(ELEMENT_NEEDLE* element);

// 0 points to nine o'clock; climb runs clockwise over the top, descent under the bottom.
inline constexpr NONLINEARITY vertical_speed_table[] = {
    {{296, 168}, -2000, 0}, {{244, 263}, -1500, 0}, {{125, 294}, -1000, 0},
    {{30, 234}, -500, 0},   {{18, 150}, 0, 0},      {{28, 65}, 500, 0},
    {{122, 4}, 1000, 0},    {{242, 35}, 1500, 0},   {{295, 131}, 2000, 0},
};

namespace vsi_rows {
using namespace gauge_table;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
inline constexpr StaticRow face = {256, {0, 0}, T,
    failures<GAUGE_VERTICAL_SPEED / FREEZE, PITOT_STATIC / ZERO>};
inline constexpr NeedleRow pointer = {257, {155, 151}, {50, 8}, T | E, none, TOKEN_VERTICAL_SPEED,
    vertical_speed_needle, vertical_speed_table, 6};
// clang-format on

}  // namespace vsi_rows
