// Helpers shared by the radio-stack gauges: packed-decimal digits, the tick timer and the audio
// knob icon. None of them keeps state; every timer's statics belong to its own gauge.
#pragma once

#include <cstdint>

#include "conversions.h"
#include "gauge_model.h"
#include "module_contract.h"

// Radio frequencies and the transponder code arrive as four decimal digits of four bits each.
// Shifts of the digits from the leftmost (bits 12..15) to the rightmost (bits 0..3).
inline constexpr int DIGIT_3 = 12;
inline constexpr int DIGIT_2 = 8;
inline constexpr int DIGIT_1 = 4;
inline constexpr int DIGIT_0 = 0;

// One four-bit digit of a packed-decimal word; 0..15, since the host may deliver any word.
constexpr int packed_digit(std::int32_t word, int shift) {
    return (word >> shift) & 15;
}

// The host's tick counter (token 1, 18 per second), read through a record built for this call.
inline double read_tick() {
    MODULE_VAR tick = {.id = TICK18};
    panels()->lookup_var(&tick);
    return var_float64(tick.var_value);
}

// The start of a timer: the tick truncated toward zero. -1 marks an idle timer.
inline constexpr std::int32_t TIMER_IDLE = -1;
inline std::int32_t timer_start(double tick) {
    return truncate_to_i32(tick);
}

// Ticks since a timer's start, kept to a signed 8-bit count as the timers have always done: past
// 127 ticks the count wraps to negative values.
inline std::int8_t elapsed_ticks(double tick, std::int32_t start) {
    return wrap_to_i8(truncate_to_i32(tick - start));
}

// Audio knob icon (NAV1 ident, NAV2 volume): the variable (0 or 1) picks the image.
double FSAPI audio_knob(ELEMENT_ICON* element);
