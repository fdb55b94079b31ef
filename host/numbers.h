// Numbers as scripts and panel files write them. One grammar for both, read without the locale
// and without the C library's looser forms (no octal, no '+', no spaces, no sign before or after
// "0x"):
//
//   whole number   decimal digits, with a leading '-' only where the range has negatives
//                  ("074" is seventy-four), or "0x"/"0X" and hex digits, without a sign
//   value          a whole number as above; a decimal fraction with an optional exponent
//                  ("-2600.78", ".5", "1e3"); nan, inf or -inf; or "0x" hex without sign, up to
//                  0xFFFFFFFFFFFFFFFF
//
// Anything else, and anything outside the range asked for (or beyond a double), is refused with
// std::invalid_argument naming the text.
#pragma once

#include <string_view>

namespace host {

// A whole number from `lo` to `hi`.
long long parse_whole(std::string_view text, long long lo, long long hi);

// A value for a variable.
double parse_value(std::string_view text);

}  // namespace host
