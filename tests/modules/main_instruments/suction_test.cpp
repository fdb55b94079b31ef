// "Succion", driven through the substitute host in every module that carries its callback.
#include <cmath>
#include <numbers>
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Every module whose "Succion" shares this callback.
constexpr const char* kModules[] = {"Tarvic0", "SolmenVFR"};

// The needle element's only variable in the element tree below; setting it drives the needle
// through the host.
constexpr std::uint32_t TOKEN_SUCTION = 353;
// Same point as the needle's position in the element tree; expected angles are bearings taken from
// here.
constexpr int PIVOT_X = 152, PIVOT_Y = 186;

// Case defaults to void so that Suction runs once per module name, while the suites with a case
// type also get test_case(); the gauge is placed from module_name(), so every test here runs
// against each entry of kModules.
template <class Case = void>
class SuctionSuite : public gauge_test::ModuleSuite<Case> {
  protected:
    host::Gauge& suction = this->place(this->module_name(), "Succion");
    const host::ElementState& needle() { return this->element(suction, 1); }
};

using Suction = SuctionSuite<>;

// ---------------------------------------------------------------------------------------------
// Tarvic0's tables

class SuctionTables : public gauge_test::HostTest {
  protected:
    // Tables are checked for Tarvic0 alone, so this fixture is a plain HostTest rather than a
    // module suite.
    host::Gauge& suction = place("Tarvic0", "Succion");
};

TEST_F(SuctionTables, ElementTree) {
    // Either failure system zeroes the needle; SuctionFailure checks both in every module.
    const gauge_test::FailureList needle = {ELECTRICAL_PANELS / ZERO, ENGINE / ZERO};
    // Five rows, matching the 3 to 7 inch points in NeedlePointsAtEachTableRow.
    const Needle inches = {.rows = 5, .rate_limit = 6};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 323, {0, 0},     {0, 0},   T,     none,   {},    NO_CB, {}},
        {1, NEEDLE, 324, {152, 186}, {31, 16}, T | E, needle, {353}, CB,    inches},
    };
    // clang-format on
    gauge_test::expect_element_tree(suction, rows);
}

// A group that carries only a help id and no areas, which is why clicks below never hit.
TEST_F(SuctionTables, MouseTreeIsAHelpIdWithoutAreas) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0xAB66, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(suction.header(), rows);
    // The same 70 mm that Tarvic0's linkage lists for "Succion".
    EXPECT_EQ(suction.header().size_x_mm, 70u);
}

// ---------------------------------------------------------------------------------------------
// Needle

struct SuctionCase {
    const char* name;
    double inches;
    double expected;
};

class SuctionNeedle : public SuctionSuite<SuctionCase> {};

// One update is enough because only the clamped value is checked, not the rate-limited angle; 0
// and NaN both end at the bottom row, 3.
TEST_P(SuctionNeedle, ClampsToTheScale) {
    set(TOKEN_SUCTION, test_case().inches);
    host_.update();
    EXPECT_EQ(needle().value, test_case().expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, SuctionNeedle,
    gauge_test::for_modules(kModules, testing::Values(SuctionCase{"normal", 4.9, 4.9},
                                                      SuctionCase{"mid_scale", 5, 5},
                                                      SuctionCase{"above_scale", 8, 7},
                                                      SuctionCase{"none", 0, 3},
                                                      SuctionCase{"nan_ends_low", NAN, 3},
                                                      SuctionCase{"plus_infinity", INFINITY, 7})),
    gauge_test::module_case_name);

TEST_P(Suction, NeedlePointsAtEachTableRow) {
    struct Row {
        double inches;
        int x, y;
    };
    // Each row's point as seen from the pivot: 3 inches at (62,186) is level and left,
    // atan2(0,-90) = 180°; 5 inches at (152,91) gives atan2(-95,0) = -90°; 7 inches at (242,186)
    // is 0°.
    const Row rows[] = {{3, 62, 186}, {4, 88, 120}, {5, 152, 91}, {6, 216, 119}, {7, 242, 186}};
    for (const Row& row : rows) {
        set(TOKEN_SUCTION, row.inches);
        // A hundred updates let the rate-limited needle reach its target before the angle is read.
        host_.update(100);
        const double expected =
            std::atan2(row.y - PIVOT_Y, row.x - PIVOT_X) * 180 / std::numbers::pi;
        // remainder folds the difference into -180..180, so angles a whole turn apart still match.
        const double diff = std::remainder(needle().angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.inches << " inHg";
    }
}

TEST_P(Suction, FiveInchesStandStraightUp) {
    set(TOKEN_SUCTION, 5);
    host_.update();
    // Screen y grows downward, so -90° from atan2 is straight up, 270 once normalized.
    EXPECT_NEAR(host::normalize_degrees(needle().angle), 270, 1e-6);
}

// A click anywhere does nothing; the whole gauge shows the help id.
TEST_P(Suction, ClicksDoNothingAndTheHelpIdCoversTheGauge) {
    // The points include (301,301), past the 300-pixel face, and the help id still answers there.
    for (auto [x, y] : {std::pair{150, 150}, {0, 0}, {301, 301}}) {
        EXPECT_FALSE(host_.click(suction, x, y).hit) << x << "," << y;
        EXPECT_EQ(host_.help_at(suction, x, y)->help_id, 0xAB66u) << x << "," << y;
    }
    const auto log = host_.take_events();
    EXPECT_TRUE(log.window_calls.empty());
    EXPECT_TRUE(log.key_events.empty());
}

// ---------------------------------------------------------------------------------------------
// Failures: the needle shows its zero value, the 3 row.

struct FailureCase {
    const char* name;
    FAILURE_KEY key;
};

class SuctionFailure : public SuctionSuite<FailureCase> {};

// The needle settles at 5 inches first, so dropping to 3 shows the failure rather than a missing
// update.
TEST_P(SuctionFailure, NeedleDropsToTheBottomOfTheScale) {
    set(TOKEN_SUCTION, 5);
    host_.update(100);
    host_.set_failed(test_case().key, true);
    host_.update(100);
    EXPECT_EQ(needle().failure, FAIL_ACTION_ZERO);
    EXPECT_EQ(needle().value, 3);
    // The 3 row lies level and left of the pivot, hence 180°.
    EXPECT_NEAR(host::normalize_degrees(needle().angle), 180, 1e-6);
}

// Every module crossed with both failure keys.
INSTANTIATE_TEST_SUITE_P(
    All, SuctionFailure,
    gauge_test::for_modules(kModules,
                            testing::Values(FailureCase{"panels", FAIL_SYSTEM_ELECTRICAL_PANELS},
                                            FailureCase{"engine", FAIL_SYSTEM_ENGINE})),
    gauge_test::module_case_name);

INSTANTIATE_TEST_SUITE_P(All, Suction, testing::ValuesIn(kModules), gauge_test::module_case_name);

}  // namespace
