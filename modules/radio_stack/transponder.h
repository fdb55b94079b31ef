// Callbacks of the transponder "RadioTrans".
#pragma once

#include "gauge_model.h"

// The four code drums: one packed-decimal digit of token 38 each, c3 the leftmost.
double FSAPI code_digit_c3(ELEMENT_MOVING_IMAGE* element);
double FSAPI code_digit_c2(ELEMENT_MOVING_IMAGE* element);
double FSAPI code_digit_c1(ELEMENT_MOVING_IMAGE* element);
double FSAPI code_digit_c0(ELEMENT_MOVING_IMAGE* element);

// The mode knob's image (0 OFF .. 4 TEST); ends TEST 24 ticks after it was first seen.
double FSAPI mode_knob_icon(ELEMENT_ICON* element);

// The reply lamp: dark in OFF and SBY, blinking in ON and ALT, lit in TEST (0 lit, -1 dark).
double FSAPI reply_lamp_icon(ELEMENT_ICON* element);

// The two halves of the mode knob: one mode down or up, no wrap. Return 0.
BOOL FSAPI mode_down(PIXPOINT* point, std::uint32_t mouse_flags);
BOOL FSAPI mode_up(PIXPOINT* point, std::uint32_t mouse_flags);
