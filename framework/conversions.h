// Number conversions used by every callback. Each is defined for every input, NaN and the
// infinities included, so a callback can never reach undefined behaviour through a cast.
#pragma once

#include <cstdint>

// Truncates toward zero. Outside the int32 range it gives what the deployed 32-bit modules
// computed (a 64-bit truncation of which the low 32 bits are kept), and 0 for NaN, the
// infinities and magnitudes of 2^63 and more.
constexpr std::int32_t truncate_to_i32(double value) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(value > -kTwoTo63 && value < kTwoTo63)) return 0;  // NaN fails both tests
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

// Narrowings that keep the two's-complement wrap of the original 8- and 16-bit statics.
constexpr std::int8_t wrap_to_i8(std::int32_t value) {
    return static_cast<std::int8_t>(value);
}
constexpr std::int16_t wrap_to_i16(std::int32_t value) {
    return static_cast<std::int16_t>(value);
}

// Upper bound first, then the lower bound written so that NaN ends at the lower bound.
constexpr double clamp_value(double value, double lower, double upper) {
    if (value > upper) return upper;
    if (!(value >= lower)) return lower;
    return value;
}
