/*
 * Checks the numeric conversions in conversions.h against fixed cases, compile-time asserts and
 * generated inputs. truncate_to_i32 is expected to truncate toward zero, keep the low 32 bits as a
 * signed value, and give 0 for NaN, the infinities and magnitudes from 2^63 up. truncate_tenths
 * must match truncate_to_i32 of the double product x * 10.0, whatever floating-point arithmetic
 * the target uses. wrap_to_i8 and wrap_to_i16 keep the two's-complement wrap. clamp_value compares
 * against the upper bound first and sends NaN to the lower bound.
 */
#include "conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// The name becomes the suffix of each generated test, through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct TruncateCase {
    const char* name;
    double input;
    std::int32_t expected;
};

class TruncateToI32 : public testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateToI32, IsDefinedForEveryInput) {
    EXPECT_EQ(truncate_to_i32(GetParam().input), GetParam().expected);
}

// 2^63 is exactly representable as a double, and the cases expect 0 at this magnitude in either
// sign, even though -2^63 itself fits a 64-bit integer.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Worked wraps: 4294967301.7 truncates to 2^32 + 5, whose low bits give 5; 2147483648 gives
// INT32_MIN; -2147483649 gives 2147483647; the double just below 2^63 is 2^63 - 1024, whose low 32
// bits read as signed give -1024.
INSTANTIATE_TEST_SUITE_P(
    All, TruncateToI32,
    testing::Values(TruncateCase{"positive_fraction", 2.9, 2},
                    TruncateCase{"negative_fraction", -2.9, -2},
                    TruncateCase{"int32_max", 2147483647.0, 2147483647},
                    TruncateCase{"int32_min", -2147483648.0, INT32_MIN},
                    TruncateCase{"just_past_int32_max_wraps", 2147483648.0, INT32_MIN},
                    TruncateCase{"two_to_32_plus_5_keeps_low_bits", 4294967301.7, 5},
                    TruncateCase{"below_int32_min_wraps", -2147483649.0, 2147483647},
                    TruncateCase{"largest_below_two_to_63", std::nextafter(kTwoTo63, 0.0), -1024},
                    TruncateCase{"two_to_63", kTwoTo63, 0},
                    TruncateCase{"minus_two_to_63", -kTwoTo63, 0},
                    TruncateCase{"nan", std::nan(""), 0},
                    TruncateCase{"infinity", std::numeric_limits<double>::infinity(), 0},
                    TruncateCase{"minus_infinity", -std::numeric_limits<double>::infinity(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Evaluated by the compiler, whatever arithmetic the target's code uses.
static_assert(truncate_tenths(4.1) == 41 && truncate_tenths(1.2) == 12);
// 12.97 * 10 falls just short of 130 and truncates to 129; -4.1 truncates toward zero, to -41
// rather than -42.
static_assert(truncate_tenths(12.97) == 129 && truncate_tenths(-4.1) == -41);

TEST(TruncateTenths, IsTheDoubleProductTruncatedForEveryInput) {
    const struct {
        double input;
        std::int32_t expected;
    } cases[] = {
        {4.1, 41},  // x87's 80-bit product is 40.99999999999999645
        {1.2, 12},
        {999.9, 9999},
        {12.97, 129},
        {std::nextafter(4.1, 0.0), 40},  // far enough below 4.1 that the product stays below 41
        {-4.1, -41},
        {0.0, 0},
        {-0.0, 0},
        {0.09999999999999999, 0},
        {0.1, 1},
        {5e-324, 0},
        {214748364.8, 2147483648 - 4294967296},  // wraps as truncate_to_i32 does
        {kTwoTo63 / 10, 0},                      // the product reaches 2^63
        {std::nextafter(kTwoTo63 / 10, 0.0),
         truncate_to_i32(std::nextafter(kTwoTo63 / 10, 0.0) * 10)},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(truncate_tenths(c.input), c.expected) << c.input;

    // Every build multiplies in double precision: the integer product agrees with it on any bits.
    std::mt19937_64 random(26);
    for (int i = 0; i < 200000; ++i) {
        // Shifting the 64-bit draw right by 12 leaves 52 random bits, so the significand covers
        // [1, 2) at full double precision.
        const double significand = 1.0 + static_cast<double>(random() >> 12) * 0x1p-52;
        // Each draw picks a random sign and a scale from 2^-10 to 2^69. The inputs then range from
        // fractions, through values that fit, to values that wrap or pass 2^63 once multiplied by
        // 10.
        const double scaled = std::ldexp(random() % 2 ? -significand : significand,
                                         static_cast<int>(random() % 80) - 10);
        ASSERT_EQ(truncate_tenths(scaled), truncate_to_i32(scaled * 10.0)) << scaled;
    }
    // Every tenth from -2000.0 to 2000.0 must come back as its own integer, even where the stored
    // double sits just below the written value, as 4.1 does.
    for (int tenths = -20000; tenths <= 20000; ++tenths) {
        const double written = tenths / 10.0;
        ASSERT_EQ(truncate_tenths(written), tenths) << written;
    }
}

// Only the low 8 or 16 bits are kept, read as signed: 255 gives -1, -129 gives 127, and 65537
// gives 1.
TEST(Narrowing, KeepsTheTwosComplementWrap) {
    EXPECT_EQ(wrap_to_i8(127), 127);
    EXPECT_EQ(wrap_to_i8(128), -128);
    EXPECT_EQ(wrap_to_i8(255), -1);
    EXPECT_EQ(wrap_to_i8(256), 0);
    EXPECT_EQ(wrap_to_i8(-129), 127);
    EXPECT_EQ(wrap_to_i16(32768), -32768);
    EXPECT_EQ(wrap_to_i16(65537), 1);
}

// NaN ends at the lower bound -1, while each infinity clamps to the bound on its own side.
TEST(ClampValue, TestsTheUpperBoundFirstAndSendsNanToTheLowerBound) {
    EXPECT_EQ(clamp_value(5, -1, 1), 1);
    EXPECT_EQ(clamp_value(-5, -1, 1), -1);
    EXPECT_EQ(clamp_value(0.5, -1, 1), 0.5);
    EXPECT_EQ(clamp_value(std::nan(""), -1, 1), -1);
    EXPECT_EQ(clamp_value(INFINITY, -1, 1), 1);
    EXPECT_EQ(clamp_value(-INFINITY, -1, 1), -1);
}

}  // namespace
