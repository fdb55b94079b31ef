// Number conversions used by every callback. Each is defined for every input, NaN and the
// infinities included, so a callback can never reach undefined behaviour through a cast.
#pragma once

#include <bit>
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

// truncate_to_i32(value * 10.0) with the product rounded once to a double, as the builds compute
// it (32-bit x86 ones in SSE2 registers, see CMakeLists.txt): a distance of 4.1, held in binary
// just below 4.1, is 41 tenths. The product is formed from the value's bits in integers, so no
// compiler's choice of registers can change it: x87 code, which keeps 4.1 * 10 in an 80-bit
// register as 40.99999999999999645, would truncate it to 40.
constexpr std::int32_t truncate_tenths(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF || biased == 0) return 0;  // NaN, infinities; zero and subnormals (< 1)
    // value = significand * 2^exponent, the product significand * 10 of at most 57 bits.
    std::uint64_t product = ((bits & 0xFFFFFFFFFFFFFull) | (1ull << 52)) * 10;
    int exponent = biased - 1075;
    // Rounded to 53 significant bits, halfway cases to even, as the double multiply rounds.
    const int dropped = std::bit_width(product) - 53;
    const std::uint64_t rest = product & ((1ull << dropped) - 1);
    const std::uint64_t half = 1ull << (dropped - 1);
    product >>= dropped;
    exponent += dropped;
    if (rest > half || (rest == half && (product & 1))) ++product;
    std::uint64_t whole = 0;  // the product truncated toward zero
    if (exponent >= 0) {
        if (std::bit_width(product) + exponent > 63) return 0;  // 2^63 and more
        whole = product << exponent;
    } else if (exponent > -64) {
        whole = product >> -exponent;
    }
    if (bits >> 63) whole = ~whole + 1;  // negative: the same truncation toward zero, negated
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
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
