#include "conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TruncateCase {
    const char* name;
    double input;
    std::int32_t expected;
};

class TruncateToI32 : public testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateToI32, IsDefinedForEveryInput) {
    EXPECT_EQ(truncate_to_i32(GetParam().input), GetParam().expected);
}

constexpr double kTwoTo63 = 9223372036854775808.0;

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

TEST(Narrowing, KeepsTheTwosComplementWrap) {
    EXPECT_EQ(wrap_to_i8(127), 127);
    EXPECT_EQ(wrap_to_i8(128), -128);
    EXPECT_EQ(wrap_to_i8(255), -1);
    EXPECT_EQ(wrap_to_i8(256), 0);
    EXPECT_EQ(wrap_to_i8(-129), 127);
    EXPECT_EQ(wrap_to_i16(32768), -32768);
    EXPECT_EQ(wrap_to_i16(65537), 1);
}

TEST(ClampValue, TestsTheUpperBoundFirstAndSendsNanToTheLowerBound) {
    EXPECT_EQ(clamp_value(5, -1, 1), 1);
    EXPECT_EQ(clamp_value(-5, -1, 1), -1);
    EXPECT_EQ(clamp_value(0.5, -1, 1), 0.5);
    EXPECT_EQ(clamp_value(std::nan(""), -1, 1), -1);
    EXPECT_EQ(clamp_value(INFINITY, -1, 1), 1);
    EXPECT_EQ(clamp_value(-INFINITY, -1, 1), -1);
}

}  // namespace
