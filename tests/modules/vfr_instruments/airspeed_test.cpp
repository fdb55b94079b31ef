// "Asi", driven through the substitute host: the needle in every module that carries its callback,
// the switchable readout in SolmenVFR's.
#include <cmath>
#include <numbers>
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Every module whose "Asi" shares the needle callback.
constexpr const char* kModules[] = {"SolmenVFR", "TarvicM"};

// Token that both the needle and the readout list as their one variable.
constexpr std::uint32_t TOKEN_AIRSPEED = 61;

// Pre-order element indexes.
constexpr std::size_t NEEDLE_ELEMENT = 1;
// Pre-order: static face 0, needle 1, readout string 2.
constexpr std::size_t READOUT = 2;

// The needle's table position; the aiming test measures its angles from this point.
constexpr int PIVOT_X = 148, PIVOT_Y = 150;
// A point inside the gauge's only mouse area, whose box {0, 140, 300, 100} covers y 140 to 239.
constexpr int LOWER_X = 150, LOWER_Y = 200;

// The case type defaults to void, so the same fixture serves suites parameterised by module alone
// and by module plus case; the gauge is placed in the parameter's module as each test is built.
template <class Case = void>
class AsiSuite : public gauge_test::ModuleSuite<Case> {
  protected:
    host::Gauge& asi = this->place(this->module_name(), "Asi");
    const host::ElementState& needle() { return this->element(asi, NEEDLE_ELEMENT); }
};

using Asi = AsiSuite<>;

// SolmenVFR's gauge, with its readout.
class AsiReadoutTest : public gauge_test::HostTest {
  protected:
    // Only SolmenVFR's gauge has the readout element, so this fixture is not run per module.
    host::Gauge& asi = place("SolmenVFR", "Asi");
    const host::ElementState& at(std::size_t i) { return element(asi, i); }
    const host::ElementState& needle() { return at(NEEDLE_ELEMENT); }
    // Building the string from data() stops at the first NUL, so a blank readout compares equal to
    // "".
    std::string readout() { return at(READOUT).text.data(); }
    // Returns -1 when the click reports no result, so a miss cannot pass for the callback's 0.
    BOOL switch_readout() { return host_.click(asi, LOWER_X, LOWER_Y).result.value_or(-1); }
};

// ---------------------------------------------------------------------------------------------
// SolmenVFR's tables
// ---------------------------------------------------------------------------------------------

TEST_F(AsiReadoutTest, ElementTree) {
    // Either key freezes the needle; the readout row has no failure list, which the freeze tests
    // rely on.
    const gauge_test::FailureList needle = {GAUGE_AIRSPEED / FREEZE, PITOT_STATIC / FREEZE};
    const TextColours green = {RGB(0, 255, 0), RGB(100, 100, 100), RGB(92, 92, 92)};
    // Three characters match the "%3d" field that the readout cases exercise.
    const String text = {.box = {90, 50}, .chars = 3, .colours = green, .weight = FW_NORMAL};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 272, {0, 0},     {0, 0},   T,          none,   {},   NO_CB, {}},
        {1, NEEDLE, 273, {148, 150}, {54, 54}, T | E | BL, needle, {61}, CB,    Needle{11, 6}},
        {2, STRING, -1,  {30, 20},   {0, 0},   T | E | B,  none,   {61}, CB,    text},
    };
    // clang-format on
    gauge_test::expect_element_tree(asi, rows);
}

// Everything outside the single area gives only the group's help id.
TEST_F(AsiReadoutTest, MouseTree) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,          0xAB02, {}},
        {1, AREA,  {0, 140, 300, 100}, HAND,      LEFT_CLICK, 0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(asi.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Needle
// ---------------------------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    double knots;
    double expected;
};

class AsiNeedle : public AsiSuite<SpeedCase> {};

// One update is enough here because value takes the clamped input at once; only the angle is rate
// limited.
TEST_P(AsiNeedle, IsClampedToTheScale) {
    set(TOKEN_AIRSPEED, test_case().knots);
    host_.update();
    EXPECT_EQ(needle().value, test_case().expected);
}

// Every speed case runs in both modules, which share the needle callback.
INSTANTIATE_TEST_SUITE_P(
    All, AsiNeedle,
    gauge_test::for_modules(kModules, testing::Values(SpeedCase{"stopped", 0, 0},
                                                      SpeedCase{"cruise", 105.5, 105.5},
                                                      SpeedCase{"top_of_scale", 210, 210},
                                                      SpeedCase{"above_scale", 250.3, 210},
                                                      SpeedCase{"below_scale", -5, 0},
                                                      SpeedCase{"nan_ends_at_zero", NAN, 0},
                                                      SpeedCase{"plus_infinity", INFINITY, 210},
                                                      SpeedCase{"minus_infinity", -INFINITY, 0})),
    gauge_test::module_case_name);

// The needle's bitmap points to three o'clock; the drawn angle aims from the pivot at each row
// of SolmenVFR's table.
TEST_F(AsiReadoutTest, NeedleAimsAtEachTableRow) {
    struct Row {
        double knots;
        int x, y;
    };
    // 0 kt aims at (148, 52), straight above the pivot: atan2(-98, 0) gives -90 degrees, which is
    // 270 once normalised.
    const Row rows[] = {{0, 148, 52},    {40, 182, 82},   {60, 219, 122}, {80, 219, 180},
                        {100, 173, 223}, {120, 121, 221}, {140, 85, 193}, {160, 72, 159},
                        {180, 75, 127},  {200, 94, 96},   {210, 108, 84}};
    for (const Row& row : rows) {
        set(TOKEN_AIRSPEED, row.knots);
        // At six degrees per update, 60 updates allow a full 360-degree turn, so the needle
        // reaches any row.
        host_.update(60);  // let the rate limit settle
        const double expected =
            std::atan2(row.y - PIVOT_Y, row.x - PIVOT_X) * 180 / std::numbers::pi;
        // remainder folds the difference into -180 to 180, so -90 and 270 compare equal.
        const double diff = std::remainder(needle().angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.knots << " kt";
    }
}

// -40 kt clamps to 0, whose row aims straight up, i.e. 270 degrees with y growing downward.
TEST_P(Asi, BelowZeroTheNeedleStandsStraightUp) {
    set(TOKEN_AIRSPEED, -40);
    host_.update();
    EXPECT_NEAR(host::normalize_degrees(needle().angle), 270, 1e-9);
}

TEST_P(Asi, NeedleTurnsAtMostSixDegreesPerUpdateClockwise) {
    // The first update sets the needle at 0 kt; the jump to 150 kt is far more than six degrees of
    // turn away, so only the step limit shows.
    host_.update();  // 0 kt: straight up
    set(TOKEN_AIRSPEED, 150);
    const double start = needle().angle;
    host_.update();
    // With y downward, a positive change in angle is clockwise on screen.
    EXPECT_NEAR(needle().angle - start, 6, 1e-9);
}

struct FailureCase {
    const char* name;
    FAILURE_KEY key;
};

class AsiFreeze : public AsiSuite<FailureCase> {};

TEST_P(AsiFreeze, NeedleKeepsItsPicture) {
    set(TOKEN_AIRSPEED, 100);
    // 40 updates allow 240 degrees of turn, enough to settle at 100 kt before the failure is set.
    host_.update(40);
    const double angle = needle().angle;
    host_.set_failed(test_case().key, true);
    set(TOKEN_AIRSPEED, 180);
    host_.update(10);
    EXPECT_EQ(needle().failure, FAIL_ACTION_FREEZE);
    EXPECT_EQ(needle().value, 100);
    EXPECT_EQ(needle().angle, angle);
    // The face has no failure list, so it reports no action while the needle is frozen.
    EXPECT_EQ(element(asi, 0).failure, FAIL_ACTION_NONE);
}

INSTANTIATE_TEST_SUITE_P(
    All, AsiFreeze,
    gauge_test::for_modules(kModules,
                            testing::Values(FailureCase{"airspeed", FAIL_GAUGE_AIRSPEED},
                                            FailureCase{"pitot_static", FAIL_SYSTEM_PITOT_STATIC})),
    gauge_test::module_case_name);

INSTANTIATE_TEST_SUITE_P(All, Asi, testing::ValuesIn(kModules), gauge_test::module_case_name);

// ---------------------------------------------------------------------------------------------
// Readout (SolmenVFR)
// ---------------------------------------------------------------------------------------------

struct ReadoutCase {
    const char* name;
    double knots;
    const char* text;
};

class AsiReadout : public AsiReadoutTest, public testing::WithParamInterface<ReadoutCase> {};

TEST_P(AsiReadout, ShowsTheUnclampedAirspeedTruncated) {
    switch_readout();
    set(TOKEN_AIRSPEED, GetParam().knots);
    host_.update();
    EXPECT_EQ(readout(), GetParam().text);
    const double value = at(READOUT).value;
    // NaN never equals itself, so a NaN input is matched with isnan instead.
    EXPECT_TRUE(value == GetParam().knots || (std::isnan(value) && std::isnan(GetParam().knots)));
}

// "%3d" has room for -99 to 999; beyond, NaN and the infinities included, the field fills with
// dashes. 2^32 + 5 would wrap to 5 in the 32-bit conversion.
INSTANTIATE_TEST_SUITE_P(
    All, AsiReadout,
    testing::Values(ReadoutCase{"cruise", 57.9, " 57"}, ReadoutCase{"small", 0.4, "  0"},
                    ReadoutCase{"just_below_zero", -0.6, "  0"},
                    ReadoutCase{"negative", -5.2, " -5"}, ReadoutCase{"above_scale", 250.3, "250"},
                    ReadoutCase{"widest", 999.9, "999"}, ReadoutCase{"too_wide", 1000, "---"},
                    ReadoutCase{"widest_negative", -99.9, "-99"},
                    ReadoutCase{"too_wide_negative", -100, "---"},
                    ReadoutCase{"would_wrap", 4294967301.0, "---"},
                    ReadoutCase{"would_wrap_negative", -4294967296.0, "---"},
                    ReadoutCase{"huge", 1e300, "---"}, ReadoutCase{"nan", NAN, "---"},
                    ReadoutCase{"plus_infinity", INFINITY, "---"},
                    ReadoutCase{"minus_infinity", -INFINITY, "---"}),
    [](const auto& info) { return std::string(info.param.name); });

// The element's value tracks the airspeed while its text stays blank, so only the displayed string
// depends on the switch.
TEST_F(AsiReadoutTest, BlankUntilClickedAndEachClickFlipsItReturningZero) {
    set(TOKEN_AIRSPEED, 120.7);
    host_.update();
    EXPECT_EQ(readout(), "");
    EXPECT_EQ(at(READOUT).value, 120.7);
    EXPECT_EQ(switch_readout(), 0);
    host_.update();
    EXPECT_EQ(readout(), "120");
    // (0, 239) is the bottom-left pixel of the area, 140 + 100 - 1, and a second click there turns
    // the readout off.
    EXPECT_EQ(host_.click(asi, 0, 239).result, 0);  // the area's far corner
    host_.update();
    EXPECT_EQ(readout(), "");
    const auto log = host_.take_events();
    EXPECT_TRUE(log.window_calls.empty());
    EXPECT_TRUE(log.key_events.empty());
}

TEST_F(AsiReadoutTest, UpperDialAnswersNoClick) {
    set(TOKEN_AIRSPEED, 90);
    // Points just outside the area: y 139 above it, x 300 and y 240 one past its right and bottom
    // edges, plus a point on the upper dial.
    for (auto [x, y] : {std::pair{150, 139}, {150, 20}, {300, 200}, {150, 240}}) {
        EXPECT_FALSE(host_.click(asi, x, y).hit) << x << "," << y;
    }
    host_.update();
    EXPECT_EQ(readout(), "");
    EXPECT_EQ(host_.help_at(asi, 150, 60)->help_id, 0xAB02u);
}

// The needle freezes; the readout, which has no failure records, goes on.
TEST_F(AsiReadoutTest, ReadoutKeepsCountingWhileTheNeedleIsFrozen) {
    switch_readout();
    set(TOKEN_AIRSPEED, 80);
    host_.update();
    host_.set_failed(FAIL_SYSTEM_PITOT_STATIC, true);
    // Neither key is in the readout's failures; pitot-static is in the needle's list and freezes
    // it at 80.
    host_.set_failed(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    set(TOKEN_AIRSPEED, 95);
    host_.update();
    EXPECT_EQ(at(NEEDLE_ELEMENT).value, 80);
    EXPECT_EQ(readout(), " 95");
    EXPECT_FALSE(at(READOUT).hidden());
}

// Every instance of the module's airspeed indicator shares one switch; another copy of the module
// keeps its own.
TEST_F(AsiReadoutTest, ReadoutSwitchIsSharedWithinAModuleOnly) {
    // A second placement in the same module shares the switch; loading SolmenVFR again gives a
    // separate module whose readout stays blank.
    host::Gauge& same_module = host_.place(asi.module(), "Asi", "second");
    host::Gauge& other_module = host_.place(load("SolmenVFR"), "Asi", "other");
    set(TOKEN_AIRSPEED, 101);
    switch_readout();
    host_.update();
    EXPECT_EQ(readout(), "101");
    EXPECT_STREQ(element(same_module, READOUT).text.data(), "101");
    EXPECT_STREQ(element(other_module, READOUT).text.data(), "");
}

}  // namespace
