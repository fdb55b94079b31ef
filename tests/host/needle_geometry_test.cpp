// Scale tables turned into needle angles: a needle that searches from the segment its last value
// fell in reads the same angle as one that searches the whole table.
#include "needle_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

constexpr PIXPOINT kPivot{100, 100};

// Points around the pivot at 90-degree steps from three o'clock, one per value.
std::vector<NONLINEARITY> table(const std::vector<double>& values) {
    constexpr PIXPOINT around[] = {{150, 100}, {100, 150}, {50, 100}, {100, 50}};
    std::vector<NONLINEARITY> rows;
    for (std::size_t i = 0; i < values.size(); ++i)
        rows.push_back({.pt = around[i % 4], .value = values[i], .degrees = 0});
    return rows;
}

TEST(NeedleScale, ASearchFromTheLastSegmentReadsWhatAWholeSearchReads) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"rising", {0, 10, 20, 40, 80, 160}},
        {"falling", {160, 80, 40, 20, 10, 0}},
        {"with a flat step", {0, 10, 10, 20, 30}},
        {"out of order", {0, 30, 10, 40, 20}},  // the first segment holding a value wins
        {"a span too small to divide by", {0, 5e-324, 1, 2}},
    };
    // Sweeps up and down, jumps across the table, and leaves it both ways.
    const double readings[] = {0,  5,    15,  35,  79, 81,     159, 161,  1e6, 70, 3,
                               -4, 25,   25,  10,  10, 5e-324, 0.5, -1e9, inf, 12, nan,
                               17, -inf, 150, 149, 0,  100.5,  30,  35,   20,  1};
    for (const Case& c : cases) {
        const auto rows = table(c.values);
        const host::NeedleScale scale(kPivot, rows.data(), static_cast<std::uint32_t>(rows.size()));
        std::size_t segment = 0;
        for (const double reading : readings) {
            const double followed = scale.angle_for(reading, segment);
            const double whole = scale.angle_for(reading);
            EXPECT_TRUE(followed == whole || (std::isnan(followed) && std::isnan(whole)))
                << c.what << " at " << reading << ": " << followed << " against " << whole;
        }
    }
}

TEST(NeedleScale, InterpolatesBetweenRowsAndAlongTheEndSegmentsBeyondThem) {
    const auto rows = table({0, 10, 30});  // 0, 90 and 180 degrees
    const host::NeedleScale scale(kPivot, rows.data(), 3);
    struct Case {
        double value, angle;
    };
    const Case cases[] = {{0, 0},    {5, 45},   {10, 90},   {20, 135},
                          {30, 180}, {40, 225}, {-10, -90}, {7.5, 67.5}};
    std::size_t segment = 1;
    for (const Case& c : cases) {
        EXPECT_NEAR(scale.angle_for(c.value), c.angle, 1e-9) << c.value;
        EXPECT_NEAR(scale.angle_for(c.value, segment), c.angle, 1e-9) << c.value;
    }
    // A span too small to divide by still interpolates within it.
    const auto tiny = table({0, 5e-324, 1});
    const host::NeedleScale narrow(kPivot, tiny.data(), 3);
    EXPECT_EQ(narrow.angle_for(0), 0);
    EXPECT_EQ(narrow.angle_for(5e-324), 90);
}

}  // namespace
