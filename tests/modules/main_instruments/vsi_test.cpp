// "Vsi", driven through the substitute host in every module that carries it.
#include <cmath>
#include <numbers>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Every module whose "Vsi" shares these callbacks.
constexpr const char* kModules[] = {"Tarvic0", "TarvicM"};

// Variable 65 is the one the needle row lists, so writing it with set() and then updating is what
// moves the needle in every test below.
constexpr std::uint32_t TOKEN_VERTICAL_SPEED = 65;

// Each test built on this fixture places the "Vsi" of whichever module this->module_name()
// returns, so one test body runs once for each entry of kModules.
template <class Case = void>
class VsiSuite : public gauge_test::ModuleSuite<Case> {
  protected:
    // The gauge is placed when the fixture is constructed, so every test starts from a fresh
    // placement.
    host::Gauge& vsi = this->place(this->module_name(), "Vsi");
    // Pre-order index 1 is the NEEDLE row of the element table. The reference is read again after
    // each update, so it reflects the latest state.
    const host::ElementState& needle() { return this->element(vsi, 1); }
};

// ---------------------------------------------------------------------------------------------
// Tarvic0's tables

class VsiTables : public gauge_test::HostTest {
  protected:
    // Only Tarvic0 is placed here, so the table and click tests below check Tarvic0 alone;
    // TarvicM's "Vsi" has no mouse area to click.
    host::Gauge& vsi = place("Tarvic0", "Vsi");
};

TEST_F(VsiTables, ElementTree) {
    const gauge_test::FailureList face = {GAUGE_VERTICAL_SPEED / FREEZE, PITOT_STATIC / ZERO};
    // The rate limit of 6 is what the six-degree step test measures. The nine rows match the nine
    // points the angle test checks.
    const Needle vertical_speed = {.rows = 9, .rate_limit = 6};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 256, {0, 0},     {0, 0},  T,     face, {},   NO_CB, {}},
        {1, NEEDLE, 257, {155, 151}, {50, 8}, T | E, none, {65}, CB,    vertical_speed},
    };
    // clang-format on
    gauge_test::expect_element_tree(vsi, rows);
}

// The area's box is half-open: LowestStripAnswersNoClick shows that x = 300 and y = 230 miss it.
TEST_F(VsiTables, MouseTree) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,          0xAB76, {}},
        {1, AREA,  {0, 0, 300, 230}, HAND,      LEFT_CLICK, 0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(vsi.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Needle

struct SpeedCase {
    const char* name;
    double token;
    double expected;
};

// The parameter is a (module name, SpeedCase) pair built by testing::Combine, so every speed case
// runs in both modules.
class VsiNeedle : public VsiSuite<SpeedCase> {};

TEST_P(VsiNeedle, ConvertsAndClampsTheVerticalSpeed) {
    set(TOKEN_VERTICAL_SPEED, test_case().token);
    // One update is enough for the value. The rate limit only slows the drawn angle, as the angle
    // tests show.
    host_.update();
    // DOUBLE_EQ allows a few ulps, because the scale-edge expectations are computed products
    // rather than round numbers.
    EXPECT_DOUBLE_EQ(needle().value, test_case().expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, VsiNeedle,
    testing::Combine(testing::ValuesIn(kModules),
                     testing::Values(SpeedCase{"climb", 1000, 769}, SpeedCase{"level", 0, 0},
                                     SpeedCase{"above_scale", 2600.8, 2000},
                                     SpeedCase{"below_scale", -3000, -2000},
                                     SpeedCase{"nan_ends_low", NAN, -2000},
                                     SpeedCase{"top_of_scale", 2000 / 0.769, 2000 / 0.769 * 0.769},
                                     SpeedCase{"bottom_of_scale", -2000 / 0.769,
                                               -2000 / 0.769 * 0.769},
                                     SpeedCase{"plus_infinity", INFINITY, 2000},
                                     SpeedCase{"minus_infinity", -INFINITY, -2000})),
    gauge_test::module_case_name);

using Vsi = VsiSuite<>;

// The needle's bitmap points to three o'clock; the drawn angle must aim from the pivot (155, 151)
// at the table row's point.
TEST_P(Vsi, NeedlePointsAtEachTableRow) {
    struct Row {
        double fpm;
        int x, y;
    };
    // The level point (18, 150) gives atan2(-1, -137), about 180.4°, which is why the level test
    // allows 0.5° around 180.
    const Row rows[] = {{-2000, 296, 168}, {-1500, 244, 263}, {-1000, 125, 294},
                        {-500, 30, 234},   {0, 18, 150},      {500, 28, 65},
                        {1000, 122, 4},    {1500, 242, 35},   {2000, 295, 131}};
    for (const Row& row : rows) {
        set(TOKEN_VERTICAL_SPEED, row.fpm / 0.769);
        // At six degrees per update, 100 updates cover 600°, more than any swing between rows. The
        // first swing, from about 180° to about 7°, needs roughly 29 updates.
        host_.update(100);  // let the rate limit settle
        // Screen y grows downward, so a positive angle turns clockwise on the screen.
        const double expected = std::atan2(row.y - 151, row.x - 155) * 180 / std::numbers::pi;
        // Wrapping into [-180, 180] makes, for example, 359.9° and -0.1° compare as equal.
        const double diff = std::remainder(needle().angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.fpm << " ft/min";
    }
}

TEST_P(Vsi, LevelFlightPointsToNineOClock) {
    host_.update();
    EXPECT_NEAR(host::normalize_degrees(needle().angle), 180, 0.5);
}

// Starting from about 180°, the +2000 target sits near 352°. The needle gets there clockwise
// through the top, so the angle rises by exactly one six-degree step per update.
TEST_P(Vsi, NeedleTurnsAtMostSixDegreesPerUpdateAlongTheScale) {
    host_.update();  // level: nine o'clock
    set(TOKEN_VERTICAL_SPEED, 2600);
    const double start = needle().angle;
    host_.update();
    EXPECT_NEAR(needle().angle - start, 6, 1e-9);  // clockwise, over the top
}

// ---------------------------------------------------------------------------------------------
// Clicks (Tarvic0's window toggle; TarvicM's "Vsi" has no area) and failures

TEST_F(VsiTables, ClickOnTheDialTogglesWindow1007AndReturnsTheHostResult) {
    // The point (150, 100) lies inside the 300×230 area. With the default window service, the
    // click opens window 1007 and returns TRUE.
    auto first = host_.click(vsi, 150, 100);
    EXPECT_EQ(first.result, TRUE);
    EXPECT_TRUE(host_.window_open(1007));
    // The replacement service refuses every call. The click passes that FALSE through as its own
    // result.
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    // (0, 229) is the last row of the area, so this click still reaches the window service.
    auto refused = host_.click(vsi, 0, 229);
    EXPECT_EQ(refused.result, FALSE);
    const auto log = host_.take_events();
    // Both clicks reach the service, including the one it refused.
    ASSERT_EQ(log.window_calls.size(), 2u);
    EXPECT_EQ(log.window_calls[0].ident, 1007u);
    EXPECT_EQ(log.window_calls[0].call, host::WindowCallKind::Toggle);
}

TEST_F(VsiTables, LowestStripAnswersNoClick) {
    // y = 230 and x = 300 sit just outside the half-open box, and y = 240 is further below it.
    for (auto [x, y] : {std::pair{150, 230}, {150, 240}, {300, 100}}) {
        EXPECT_FALSE(host_.click(vsi, x, y).hit) << x << "," << y;
    }
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    // Help is still found below the area at (150, 240), from the group that carries the help id.
    EXPECT_EQ(host_.help_at(vsi, 150, 240)->help_id, 0xAB76u);
}

TEST_P(Vsi, FailuresOnTheFaceLeaveTheNeedleAlone) {
    set(TOKEN_VERTICAL_SPEED, 1000);
    // 60 updates let the needle settle before the failure is set.
    host_.update(60);
    host_.set_failed(FAIL_SYSTEM_PITOT_STATIC, true);
    host_.update();
    // The face's ZERO action is reported on element 0, yet the needle's value stays at 769.
    EXPECT_EQ(element(vsi, 0).failure, FAIL_ACTION_ZERO);
    EXPECT_DOUBLE_EQ(needle().value, 769);
}

INSTANTIATE_TEST_SUITE_P(All, Vsi, testing::ValuesIn(kModules), gauge_test::module_case_name);

}  // namespace
