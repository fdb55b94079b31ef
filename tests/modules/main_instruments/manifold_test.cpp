// "Man": the manifold pressure needle and readout.
#include <cmath>
#include <numbers>
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// The raw manifold token; the callbacks multiply it by INHG_PER_UNIT to get inches.
constexpr std::uint32_t TOKEN_MANIFOLD = 391;
// 2000 * 0.014139 = 28.278 inHg, which the two-character readout shows as "28".
constexpr double INHG_PER_UNIT = 0.014139;

constexpr std::size_t NEEDLE_INDEX = 1;
constexpr std::size_t READOUT = 2;

// The needle's position in the element table; the angle checks measure from here, with y pointing
// down.
constexpr int PIVOT_X = 150, PIVOT_Y = 150;

class Manifold : public gauge_test::HostTest {
  protected:
    host::Gauge& man = place("Tarvic0", "Man");
    const host::ElementState& at(std::size_t i) { return element(man, i); }
    std::string readout() { return at(READOUT).text.data(); }
    // Only valid on the first click of a test, since the switch starts off and the first click
    // returns its previous value of 0. Being an ASSERT inside a void helper, a failure stops only
    // this helper, not the whole test.
    void switch_readout() { ASSERT_EQ(host_.click(man, 150, 180).result, 0); }
};

TEST_F(Manifold, ElementTree) {
    // Both an engine failure and a panel failure freeze the needle; the readout has no failure
    // records.
    const gauge_test::FailureList needle = {ENGINE / FREEZE, ELECTRICAL_PANELS / FREEZE};
    const Needle inches = {.rows = 6, .rate_limit = 6};
    const TextColours green = {RGB(0, 255, 0), RGB(100, 100, 100), RGB(92, 92, 92)};
    // A two-character field, which is enough because the readout shows the pressure clamped to
    // 10..35.
    const String text = {.box = {60, 50}, .chars = 2, .colours = green, .weight = FW_BOLD};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 292, {0, 0},     {0, 0},  T,         none,   {},    NO_CB, {}},
        {1, NEEDLE, 293, {150, 150}, {54, 8}, T | E,     needle, {391}, CB,    inches},
        {2, STRING, -1,  {130, 20},  {0, 0},  T | E | B, none,   {391}, CB,    text},
    };
    // clang-format on
    gauge_test::expect_element_tree(man, rows);
}

// The same split as the engine dials: an upper area for the window and a lower area for the
// readout switch, both under help 0xAB46.
TEST_F(Manifold, MouseTree) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,          0xAB46, {}},
        {1, AREA,  {0, 0, 300, 130},   HAND,      LEFT_CLICK, 0,      CB},
        {1, AREA,  {0, 140, 300, 100}, HAND,      LEFT_CLICK, 0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(man.header(), rows);
    EXPECT_EQ(man.header().size_x_mm, 115u);
}

struct PressureCase {
    const char* name;
    double token;
    double inches;     // needle and readout value
    const char* text;  // with the readout switched on
};

class ManifoldValues : public Manifold, public testing::WithParamInterface<PressureCase> {};

// The readout shows the clamped pressure, so it always fits its two characters.
TEST_P(ManifoldValues, ConvertsToInchesAndClampsNeedleAndReadoutAlike) {
    switch_readout();
    set(TOKEN_MANIFOLD, GetParam().token);
    host_.update();
    EXPECT_DOUBLE_EQ(at(NEEDLE_INDEX).value, GetParam().inches);
    EXPECT_DOUBLE_EQ(at(READOUT).value, GetParam().inches);
    EXPECT_EQ(readout(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    All, ManifoldValues,
    testing::Values(PressureCase{"cruise", 2000, 2000 * INHG_PER_UNIT, "28"},
                    PressureCase{"inches_24_3", 24.3 / INHG_PER_UNIT, 24.3, "24"},
                    PressureCase{"below_scale", 500, 10, "10"},
                    PressureCase{"above_scale", 3000, 35, "35"}, PressureCase{"zero", 0, 10, "10"},
                    PressureCase{"negative", -5000, 10, "10"}, PressureCase{"huge", 1e30, 35, "35"},
                    PressureCase{"nan", NAN, 10, "10"},
                    PressureCase{"minus_infinity", -INFINITY, 10, "10"}),
    [](const auto& info) { return std::string(info.param.name); });

// The readout's value is computed while its text is blank: 3000 * 0.014139 = 42.4, clamped to 35.
TEST_F(Manifold, ReadoutIsBlankUntilSwitchedOnAndReturnsTheClampedPressure) {
    set(TOKEN_MANIFOLD, 3000);
    host_.update();
    EXPECT_EQ(readout(), "");
    EXPECT_EQ(at(READOUT).value, 35);
}

// Each row is a scale mark in gauge pixels. The needle angle must equal atan2 from the pivot to
// that mark, modulo 360. Each row gets 100 updates so the needle can reach the mark despite its
// rate limit.
TEST_F(Manifold, NeedlePointsAtEachTableRow) {
    struct Row {
        double inches;
        int x, y;
    };
    const Row rows[] = {{10, 22, 150}, {15, 44, 73},  {20, 111, 27},
                        {25, 190, 28}, {30, 256, 75}, {35, 278, 150}};
    for (const Row& row : rows) {
        set(TOKEN_MANIFOLD, row.inches / INHG_PER_UNIT);
        host_.update(100);
        const double expected =
            std::atan2(row.y - PIVOT_Y, row.x - PIVOT_X) * 180 / std::numbers::pi;
        const double diff = std::remainder(at(NEEDLE_INDEX).angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.inches << " inHg";
    }
}

// An untouched token of 0 clamps to 10 inHg, which points to 180 degrees. A single update toward
// 28 inHg then moves the needle only 6 degrees, which is the rate limit.
TEST_F(Manifold, LowestValuePointsToNineOClockAndTheNeedleClimbsClockwise) {
    host_.update();
    EXPECT_NEAR(host::normalize_degrees(at(NEEDLE_INDEX).angle), 180, 1e-6);
    set(TOKEN_MANIFOLD, 2000);
    // Read before the update, so start is the angle that was settled at 10 inHg.
    const double start = at(NEEDLE_INDEX).angle;
    host_.update();
    EXPECT_NEAR(at(NEEDLE_INDEX).angle - start, 6, 1e-9);
}

struct FailureCase {
    const char* name;
    FAILURE_KEY key;
};

class ManifoldFreeze : public Manifold, public testing::WithParamInterface<FailureCase> {};

// The failure freezes the needle at 2000 * k (28.278) inHg. The readout has no failure records, so
// it follows the new token: 1000 * 0.014139 = 14.139, shown as "14".
TEST_P(ManifoldFreeze, NeedleKeepsItsPictureAndTheReadoutFollows) {
    switch_readout();
    set(TOKEN_MANIFOLD, 2000);
    host_.update(100);
    host_.set_failed(GetParam().key, true);
    set(TOKEN_MANIFOLD, 1000);
    host_.update(100);
    EXPECT_EQ(at(NEEDLE_INDEX).failure, FAIL_ACTION_FREEZE);
    EXPECT_DOUBLE_EQ(at(NEEDLE_INDEX).value, 2000 * INHG_PER_UNIT);
    EXPECT_FALSE(at(READOUT).hidden());
    EXPECT_EQ(readout(), "14");
}

INSTANTIATE_TEST_SUITE_P(All, ManifoldFreeze,
                         testing::Values(FailureCase{"engine", FAIL_SYSTEM_ENGINE},
                                         FailureCase{"panels", FAIL_SYSTEM_ELECTRICAL_PANELS}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
