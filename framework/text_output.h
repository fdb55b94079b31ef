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

// A whole number read off a double: the value truncated toward zero (truncate_to_i32) in a
// standard printf integer format ("%4d"). A value whose truncation is not its own integer part
// (NaN, the infinities, anything beyond the int32 range, which truncate_to_i32 wraps) fills the
// field with OVERFLOW_MARK instead of showing an unrelated number.
void write_truncated(char* buffer, std::size_t chars, const char* format, double value);
