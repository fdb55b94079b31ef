// Bounded text writes for string elements. The host gives each string element a buffer of its
// character count plus a terminating zero; these helpers never write past it.
//
// A text that does not fit is not cut short (a cut number reads as a different number): the
// whole field is filled with OVERFLOW_MARK instead. Texts that fit are written byte for byte as
// the format produces them.
#pragma once

#include <cstddef>

inline constexpr char OVERFLOW_MARK = '-';

// Standard printf formatting (floats and empty texts).
void write_text(char* buffer, std::size_t chars, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The operating system's integer formatter (wsprintfA), used by the radio stack.
void write_int_text(char* buffer, std::size_t chars, const char* format, ...);

// Fills the whole field with OVERFLOW_MARK: for a value the field cannot show, found before any
// formatting.
void write_overflow_mark(char* buffer, std::size_t chars);

// The values an integer readout shows: those strictly between `low` and `high`, whose
// truncations fit its field ("%3d" in three characters: (-100, 1000), so -99.9 shows -99 and
// 999.9 shows 999).
struct ReadoutRange {
    double low;
    double high;
};

// Writes `value` truncated toward zero (truncate_to_i32) with a standard printf integer format
// while it lies inside `range`; otherwise, NaN and the infinities included, the overflow mark.
// The range is tested on the value itself, before the 32-bit conversion, which would wrap
// 2^32 + 5 to 5, a number that fits and reads as another value.
void write_truncated_text(char* buffer, std::size_t chars, const char* format, double value,
                          ReadoutRange range);
