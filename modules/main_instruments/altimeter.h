// "Altimetro", the three-pointer altimeter: its callbacks and rows, shared by every module that
// carries the gauge. altimeter.cpp holds the callbacks and the statics they keep (the readout
// switch and its empty text); a module compiles it in beside its own records, and as every
// module is a library of its own, each gets its own readout switch. A variant copies a row and
// changes what differs.
//
// Shows:   indicated altitude on three pointers over one pivot (one turn per 1,000, 10,000 and
//          100,000 ft), the pressure setting on a card turning behind a window at three o'clock,
//          and the setting as a five-character "%5.2f" readout that a click switches on and off.
// Reads:   token 74, indicated altitude in feet; token 76, pressure setting in inches of mercury.
// State:   the readout switch (8-bit, 0 = readout blank), shared by every instance of the gauge
//          in the module, never reset.
#pragma once

#include <cstdint>

#include "behaviours.h"
#include "element_rows.h"

inline constexpr std::uint32_t TOKEN_INDICATED_ALTITUDE = 74;  // feet
inline constexpr std::uint32_t TOKEN_KOHLSMAN_SETTING = 76;    // inches of mercury

// 1 while the pressure readout is shown; flipped by a click on the lower dial.
extern std::int8_t altimeter_readout_switch;

// Pointer values on the two-row altitude table (0..999 = one turn), from token 74 in feet,
// truncated toward zero. Negative altitudes give negative values and the ten-thousands pointer
// exceeds 999 above 99,999 ft; neither is clamped.
double FSAPI altimeter_hundreds_pointer(ELEMENT_NEEDLE* element);       // feet % 1000
double FSAPI altimeter_thousands_pointer(ELEMENT_NEEDLE* element);      // feet % 10000 / 10
double FSAPI altimeter_ten_thousands_pointer(ELEMENT_NEEDLE* element);  // feet / 100

// Card rotation in degrees from the pressure setting (token 76, inHg): 28.1..31.5 gives 0..340,
// one degree per 0.01 inHg; outside the card's range it stays at the end, NaN at 28.1 (0).
double FSAPI altimeter_pressure_card(ELEMENT_SPRITE* element);

// Writes the pressure setting with "%5.2f" while the readout switch is on, an empty text while it
// is off; returns the setting unchanged.
double FSAPI altimeter_pressure_readout(ELEMENT_STRING* element);

// The one scale of all three pointers. Both points stand straight above the pivot (155, 156),
// one pixel apart, so 0..999 sweeps one full clockwise turn from twelve o'clock back to twelve.
inline constexpr NONLINEARITY altitude_pointer_table[] = {{{156, 41}, 0, 0}, {{155, 41}, 999, 0}};
static_assert(altitude_pointer_table[0].value < altitude_pointer_table[1].value);

namespace altimeter_rows {
using namespace gauge_table;

inline constexpr const FAILURE_RECORD* altimeter_failures =
    failures<GAUGE_ALTIMETER / FREEZE, PITOT_STATIC / FREEZE>;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
//          string       {position, flags, failures, tokens, callback, box, chars, colours, weight,
//                        highlights, special}
//          sprite       {image, position, pivot, flags, failures, x {token, scale},
//                        y {token, scale}, rotation {token, scale}, x callback, y callback,
//                        rotation callback, texture scale}
inline constexpr StaticRow face = {304, {0, 0}, T, none};
inline constexpr SpriteRow pressure_card = {309, {229, 130}, {154, 156}, T | BL, altimeter_failures,
    {0, 0}, {0, 0}, {TOKEN_KOHLSMAN_SETTING, 1}, nullptr, nullptr, altimeter_pressure_card,
    {1.1f, 1.1f}};
inline constexpr NeedleRow ten_thousands_pointer = {305, {155, 156}, {17, 16}, T | E,
    altimeter_failures, TOKEN_INDICATED_ALTITUDE, altimeter_ten_thousands_pointer,
    altitude_pointer_table, 0};
inline constexpr NeedleRow thousands_pointer = {306, {155, 156}, {34, 13}, T | E,
    altimeter_failures, TOKEN_INDICATED_ALTITUDE, altimeter_thousands_pointer,
    altitude_pointer_table, 0};
inline constexpr NeedleRow hundreds_pointer = {307, {155, 156}, {50, 7}, T | E,
    altimeter_failures, TOKEN_INDICATED_ALTITUDE, altimeter_hundreds_pointer,
    altitude_pointer_table, 0};
inline constexpr StringRow pressure_readout = {{80, 80}, T | E | B, readout_failures,
    {TOKEN_KOHLSMAN_SETTING}, altimeter_pressure_readout, {150, 50}, 5, green_readout, FW_NORMAL};

// The mouse records every altimeter shares: the lower dial's readout switch (returns 0), and the
// pressure-setting knob, a group whose left half sends 0x1015C and right half 0x1015B, repeating
// while held. A gauge's mouse tree lists them in its own order.
// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
inline constexpr MOUSERECT readout_switch_area =
    mouse_area(0, 130, 300, 100, HAND, LEFT_CLICK, flip_click<altimeter_readout_switch>);
inline constexpr MOUSERECT knob_group = mouse_group(6, 241, 64, 64, 0xAB08);
inline constexpr MOUSERECT knob_down = mouse_key_area(0, 0, 32, 64, DOWN, LEFT_CLICK_REPEAT, 0x1015C);
inline constexpr MOUSERECT knob_up = mouse_key_area(32, 0, 32, 64, UP, LEFT_CLICK_REPEAT, 0x1015B);
// clang-format on

}  // namespace altimeter_rows
