// "Succion", the suction gauge: its callback and its rows, shared by every module that carries
// the gauge. suction.cpp holds the callback (it keeps no state); a module compiles it in and
// builds its records from the rows (suction_gauge.cpp for Tarvic0 and Solmen4). A variant copies a
// row and changes what differs, eg: another face and needle bitmap.
//
// Shows:   one needle over a face marked IN SUCTION, 4 5 6; the scale runs from 3 inches of
//          mercury at nine o'clock through 5 straight up to 7 at three o'clock, about a pivot
//          low on the face.
// Reads:   token 353, the suction in inches of mercury.
// Clicks:  none; the gauge shows its help id.
// State:   none.
#pragma once

#include "element_rows.h"
#include "module_contract.h"

inline constexpr std::uint32_t TOKEN_SUCTION = 353;

// The gauge's header in a module that carries it: suction_gauge.cpp, or a variant of its own.
extern GAUGEHDR gauge_suction;

// Token 353 clamped to the scale's 3..7 (NaN gives 3).
double FSAPI suction_needle(ELEMENT_NEEDLE* element);

inline constexpr NONLINEARITY suction_table[] = {
    {{62, 186}, 3, 0}, {{88, 120}, 4, 0}, {{152, 91}, 5, 0}, {{216, 119}, 6, 0}, {{242, 186}, 7, 0},
};

namespace suction_rows {
using namespace gauge_table;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
inline constexpr StaticRow face = {323, {0, 0}, T, none};
inline constexpr NeedleRow pointer = {324, {152, 186}, {31, 16}, T | E,
    failures<ELECTRICAL_PANELS / ZERO, ENGINE / ZERO>, TOKEN_SUCTION, suction_needle,
    suction_table, 6};

// A help id over the whole gauge and no areas, the same in every module.
inline constexpr const MOUSERECT* mouse = help_only_mouse<0xAB66>;
// clang-format on

}  // namespace suction_rows
