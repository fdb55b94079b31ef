// "Rpm": the tachometer's needle and readout, and the hour meter's five wheels.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr std::uint32_t TOKEN_RPM = 390;
constexpr std::uint32_t TOKEN_SECONDS = 607;

// Pre-order element indexes.
constexpr std::size_t THOUSANDS = 1;
constexpr std::size_t HUNDREDS = 2;
constexpr std::size_t TENS = 3;
constexpr std::size_t UNITS = 4;
constexpr std::size_t TENTHS = 5;
constexpr std::size_t NEEDLE_INDEX = 6;
constexpr std::size_t READOUT = 7;

constexpr int PIVOT_X = 151, PIVOT_Y = 151;

class Rpm : public gauge_test::HostTest {
  protected:
    host::Gauge& rpm = place("Tarvic0", "Rpm");
    const host::ElementState& at(std::size_t i) { return element(rpm, i); }
    std::string readout() { return at(READOUT).text.data(); }
    void switch_readout() { ASSERT_EQ(host_.click(rpm, 150, 180).result, 0); }
};

// ---------------------------------------------------------------------------------------------
// Tables

TEST_F(Rpm, ElementTree) {
    const gauge_test::FailureList wheel = {ELECTRICAL_PANELS / FREEZE};
    const gauge_test::FailureList needle = {ENGINE / FREEZE, ELECTRICAL_PANELS / FREEZE};
    const Moving digit = {.y = {0, 9}};
    const Moving rolling = {.y = {0, 99}};
    const Needle rpm_scale = {.rows = 8, .rate_limit = 6};
    const TextColours green = {RGB(0, 255, 0), RGB(100, 100, 100), RGB(92, 92, 92)};
    const String text = {.box = {120, 50}, .chars = 4, .colours = green, .weight = FW_BOLD};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 288, {0, 0},     {0, 0},  T | BL,    none,   {},       NO_CB, {}},
        {1, MOVING, 354, {95, 192},  {0, 0},  T | E,     wheel,  {0, 607}, CB,    digit},
        {1, MOVING, 354, {118, 192}, {0, 0},  T | E,     wheel,  {0, 607}, CB,    digit},
        {1, MOVING, 354, {141, 192}, {0, 0},  T | E,     wheel,  {0, 607}, CB,    digit},
        {1, MOVING, 354, {164, 192}, {0, 0},  T | E,     wheel,  {0, 607}, CB,    digit},
        {1, MOVING, 357, {187, 192}, {0, 0},  T | E,     wheel,  {0, 607}, CB,    rolling},
        {2, NEEDLE, 289, {151, 151}, {54, 8}, T | E,     needle, {390},    CB,    rpm_scale},
        {3, STRING, -1,  {80, 20},   {0, 0},  T | E | B, none,   {390},    CB,    text},
    };
    // clang-format on
    gauge_test::expect_element_tree(rpm, rows);
}

TEST_F(Rpm, MouseTree) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,          0xAB58, {}},
        {1, AREA,  {0, 0, 300, 130},   HAND,      LEFT_CLICK, 0,      CB},
        {1, AREA,  {0, 140, 300, 100}, HAND,      LEFT_CLICK, 0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(rpm.header(), rows);
}

TEST_F(Rpm, HeaderIs115MillimetresWithoutGaugeCallback) {
    EXPECT_EQ(rpm.header().size_x_mm, 115u);
    EXPECT_EQ(rpm.header().gauge_callback, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Needle and readout

struct RpmCase {
    const char* name;
    double rpm;
    double needle;
    const char* text;  // with the readout switched on
};

class RpmValues : public Rpm, public testing::WithParamInterface<RpmCase> {};

TEST_P(RpmValues, NeedleClampsAndReadoutShowsTheTruncatedRpm) {
    switch_readout();
    set(TOKEN_RPM, GetParam().rpm);
    host_.update();
    EXPECT_EQ(at(NEEDLE_INDEX).value, GetParam().needle);
    EXPECT_EQ(readout(), GetParam().text);
    const double returned = at(READOUT).value;  // the rpm, unclamped
    EXPECT_TRUE(returned == GetParam().rpm || (std::isnan(returned) && std::isnan(GetParam().rpm)));
}

// "%4d" fills four characters from 10,000 up and from -1,000 down: those show the overflow
// mark, as does a value beyond the int32 range that truncation would wrap to a fitting number.
INSTANTIATE_TEST_SUITE_P(
    All, RpmValues,
    testing::Values(RpmCase{"cruise", 1800, 1800, "1800"}, RpmCase{"on_scale", 2400, 2400, "2400"},
                    RpmCase{"truncated", 2437.8, 2437.8, "2437"},
                    RpmCase{"leading_blank", 850.2, 850.2, " 850"},
                    RpmCase{"above_scale_readout_unclamped", 3700, 3500, "3700"},
                    RpmCase{"below_scale", -10, 0, " -10"}, RpmCase{"stopped", 0, 0, "   0"},
                    RpmCase{"widest", 9999.9, 3500, "9999"},
                    RpmCase{"too_wide", 10000, 3500, "----"},
                    RpmCase{"widest_negative", -999.9, 0, "-999"},
                    RpmCase{"too_wide_negative", -1000, 0, "----"},
                    RpmCase{"wraps_to_1000", 4294968296.0, 3500, "----"},
                    RpmCase{"nan", NAN, 0, "----"},
                    RpmCase{"plus_infinity", INFINITY, 3500, "----"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rpm, ReadoutIsBlankUntilSwitchedOnAndReturnsTheRpm) {
    set(TOKEN_RPM, 2437.8);
    host_.update();
    EXPECT_EQ(readout(), "");
    EXPECT_EQ(at(READOUT).value, 2437.8);
}

// The needle's bitmap points to three o'clock; the drawn angle aims from the pivot at the row.
TEST_F(Rpm, NeedlePointsAtEachTableRow) {
    struct Row {
        double rpm;
        int x, y;
    };
    const Row rows[] = {{0, 60, 236},    {500, 23, 163},  {1000, 37, 83},   {1500, 102, 29},
                        {2000, 187, 26}, {2500, 257, 76}, {3000, 279, 153}, {3500, 246, 226}};
    for (const Row& row : rows) {
        set(TOKEN_RPM, row.rpm);
        host_.update(100);  // let the rate limit settle
        const double expected =
            std::atan2(row.y - PIVOT_Y, row.x - PIVOT_X) * 180 / std::numbers::pi;
        const double diff = std::remainder(at(NEEDLE_INDEX).angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.rpm << " rpm";
    }
}

TEST_F(Rpm, NeedleTurnsClockwiseOverTheTopAtMostSixDegreesPerUpdate) {
    host_.update();  // 0 rpm: lower left
    set(TOKEN_RPM, 3500);
    const double start = at(NEEDLE_INDEX).angle;
    host_.update();
    EXPECT_NEAR(at(NEEDLE_INDEX).angle - start, 6, 1e-9);
    host_.update(100);
    EXPECT_GT(at(NEEDLE_INDEX).angle - start, 180);  // the long way round, over the top
}

// ---------------------------------------------------------------------------------------------
// Hour meter

struct HoursCase {
    const char* name;
    double seconds;
    double thousands, hundreds, tens, units, tenths;  // the callbacks' values
};

class HourMeter : public Rpm, public testing::WithParamInterface<HoursCase> {};

TEST_P(HourMeter, WheelsShowTheElapsedHours) {
    const HoursCase& c = GetParam();
    set(TOKEN_SECONDS, c.seconds);
    host_.update();
    EXPECT_EQ(at(THOUSANDS).value, c.thousands);
    EXPECT_EQ(at(HUNDREDS).value, c.hundreds);
    EXPECT_EQ(at(TENS).value, c.tens);
    EXPECT_EQ(at(UNITS).value, c.units);
    EXPECT_NEAR(at(TENTHS).value, c.tenths, 1e-6);
    // Where each wheel stands: its value held to the wheel's range.
    const double digit_wheels[] = {c.thousands, c.hundreds, c.tens, c.units};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(at(THOUSANDS + i).y, std::clamp(digit_wheels[i], 0.0, 9.0)) << "wheel " << i;
    EXPECT_NEAR(at(TENTHS).y, std::clamp(c.tenths, 0.0, 99.0), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    All, HourMeter,
    testing::Values(
        HoursCase{"new_engine", 0, 0, 0, 0, 0, 0},
        // 1,238.75 hours: the tenths wheel halfway between its 7 and its 8.
        HoursCase{"tenths_halfway", 4459500, 1, 2, 3, 8, 75},
        HoursCase{"whole_hours", 4320000, 1, 2, 0, 0, 0},
        HoursCase{"hours_4567_85", 4567.85 * 3600, 4, 5, 6, 7, 85},
        // Just under 10,000 hours: about 99.97 on the tenths wheel, which its range holds at 99.
        HoursCase{"just_under_10000", 35999999, 9, 9, 9, 9, 99.97222222},
        // 12,345.6 hours: the thousands value passes the wheel's range of 9.
        HoursCase{"beyond_thousands", 44444160, 12, 3, 4, 5, 60},
        // Negative time: remainders take the dividend's sign, the wheels' ranges hold them at 0.
        HoursCase{"ten_hours_negative", -36000, 0, 0, -1, 0, 0},
        HoursCase{"half_hour_negative", -1800, 0, 0, 0, 0, -50},
        // Beyond the int32 range the whole hours wrap as truncate_to_i32 gives them:
        // 10^13 s = 2,777,777,777.78 h, whose whole hours wrap to -1,517,189,519.
        HoursCase{"wrapping_hours", 1e13, -1517189, -5, -1, -9,
                  (1e13 / 3600 + 1517189519.0) * 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole hours of NaN are 0 (truncate_to_i32); the tenths are NaN, which the wheel's range holds
// at 0.
TEST_F(Rpm, NotANumberShowsZeroHours) {
    set(TOKEN_SECONDS, NAN);
    host_.update();
    EXPECT_TRUE(std::isnan(at(TENTHS).value));
    EXPECT_EQ(at(TENTHS).y, 0);
    for (std::size_t i : {THOUSANDS, HUNDREDS, TENS, UNITS}) EXPECT_EQ(at(i).value, 0) << i;
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(Rpm, PanelFailureFreezesNeedleAndWheelsNotTheReadout) {
    switch_readout();
    set(TOKEN_RPM, 2400);
    set(TOKEN_SECONDS, 4459500);
    host_.update(100);
    host_.set_failed(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set(TOKEN_RPM, 1200);
    set(TOKEN_SECONDS, 4320000);
    host_.update(100);
    EXPECT_EQ(at(NEEDLE_INDEX).value, 2400);
    for (std::size_t i : {THOUSANDS, HUNDREDS, TENS, UNITS, TENTHS})
        EXPECT_EQ(at(i).failure, FAIL_ACTION_FREEZE) << i;
    EXPECT_EQ(at(UNITS).value, 8);
    EXPECT_EQ(at(TENTHS).value, 75);
    EXPECT_FALSE(at(READOUT).hidden());
    EXPECT_EQ(readout(), "1200");
}

TEST_F(Rpm, EngineFailureFreezesTheNeedleOnly) {
    set(TOKEN_RPM, 2400);
    host_.update(100);
    host_.set_failed(FAIL_SYSTEM_ENGINE, true);
    set(TOKEN_RPM, 0);
    set(TOKEN_SECONDS, 4459500);
    host_.update(100);
    EXPECT_EQ(at(NEEDLE_INDEX).failure, FAIL_ACTION_FREEZE);
    EXPECT_EQ(at(NEEDLE_INDEX).value, 2400);
    EXPECT_EQ(at(UNITS).failure, FAIL_ACTION_NONE);
    EXPECT_EQ(at(UNITS).value, 8);
}

}  // namespace
