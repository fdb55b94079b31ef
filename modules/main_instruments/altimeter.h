// Callbacks of the three-pointer altimeter, shared by every module that carries "Altimetro".
//
// altimeter.cpp holds these callbacks and the statics they keep (the readout switch and its empty
// text). A module that lists the altimeter compiles altimeter.cpp in beside its own element and
// mouse records; as every module is a library of its own, each gets its own readout switch.
#pragma once

#include <iterator>

#include "gauge_model.h"

inline constexpr std::uint32_t TOKEN_INDICATED_ALTITUDE = 74;  // feet
inline constexpr std::uint32_t TOKEN_KOHLSMAN_SETTING = 76;    // inches of mercury

// The one scale of all three pointers. Both points stand straight above the pivot (155, 156),
// one pixel apart, so 0..999 sweeps one full clockwise turn from twelve o'clock back to twelve.
inline constexpr NONLINEARITY altitude_pointer_table[] = {
    {.pt = {156, 41}, .value = 0, .degrees = 0},
    {.pt = {155, 41}, .value = 999, .degrees = 0},
};
static_assert(std::size(altitude_pointer_table) == 2 &&
              altitude_pointer_table[0].value < altitude_pointer_table[1].value);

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

// Toggles panel window 1003 and returns the host's result.
BOOL FSAPI altimeter_window_toggle(PIXPOINT* point, std::uint32_t mouse_flags);

// Flips the readout switch; returns 0.
BOOL FSAPI altimeter_readout_switch_click(PIXPOINT* point, std::uint32_t mouse_flags);
