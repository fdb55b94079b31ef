// "Turn", driven through the substitute host in every module that carries its callbacks.
#include <cmath>
#include <numbers>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Every module whose "Turn" shares these callbacks.
constexpr const char* kModules[] = {"Tarvic0", "TarvicM"};

constexpr std::uint32_t TOKEN_BALL = 69;
constexpr std::uint32_t TOKEN_TURN_RATE = 70;
constexpr std::uint32_t TOKEN_FLAG = 279;

// Pre-order element indexes.
constexpr std::size_t FACE = 0;
constexpr std::size_t FLAG = 1;
constexpr std::size_t BALL = 2;
constexpr std::size_t AIRCRAFT = 3;

constexpr int PIVOT_X = 150, PIVOT_Y = 154;

// Degrees clockwise from three o'clock, from the pivot to a point.
double bearing(int x, int y) {
    return std::atan2(y - PIVOT_Y, x - PIVOT_X) * 180 / std::numbers::pi;
}

template <class Case = void>
class TurnSuite : public gauge_test::ModuleSuite<Case> {
  protected:
    host::Gauge& turn = this->place(this->module_name(), "Turn");
    const host::ElementState& at(std::size_t i) { return this->element(turn, i); }
};

using Turn = TurnSuite<>;

// ---------------------------------------------------------------------------------------------
// Tarvic0's tables
// ---------------------------------------------------------------------------------------------

class TurnTables : public gauge_test::HostTest {
  protected:
    host::Gauge& turn = place("Tarvic0", "Turn");
    const host::ElementState& at(std::size_t i) { return element(turn, i); }
};

TEST_F(TurnTables, ElementTree) {
    const gauge_test::FailureList face = {GAUGE_TURN_COORDINATOR / NONE};
    const gauge_test::FailureList aircraft = {GAUGE_TURN_COORDINATOR / FREEZE,
                                              ELECTRICAL_PANELS / ZERO};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 337, {0, 0},     {0, 0},   T,          face,     {},       NO_CB, {}},
        {1, ICON,   339, {205, 118}, {0, 0},   E,          none,     {279},    CB,    Icon{2}},
        {2, SLIDER, 338, {140, 190}, {0, 0},   T | E | BL, none,     {69, 69}, CB,    Slider{0.5625, 1}},
        {3, NEEDLE, 341, {150, 154}, {97, 37}, T | E | BL, aircraft, {70},     CB,    Needle{5, 6}},
    };
    // clang-format on
    gauge_test::expect_element_tree(turn, rows);
}

TEST_F(TurnTables, MouseTree) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,          0xAB71, {}},
        {1, AREA,  {0, 0, 300, 230}, HAND,      LEFT_CLICK, 0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(turn.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Aircraft symbol
// ---------------------------------------------------------------------------------------------

struct RateCase {
    const char* name;
    double token;
    double expected;
};

class TurnRate : public TurnSuite<RateCase> {};

TEST_P(TurnRate, IsClampedToTheTable) {
    set(TOKEN_TURN_RATE, test_case().token);
    host_.update();
    EXPECT_EQ(at(AIRCRAFT).value, test_case().expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, TurnRate,
    gauge_test::for_modules(
        kModules,
        testing::Values(RateCase{"wings_level", 0, 0}, RateCase{"standard_rate_right", 546, 546},
                        RateCase{"standard_rate_left", -546, -546},
                        RateCase{"between_rows", 123.4, 123.4}, RateCase{"right_end", 900, 900},
                        RateCase{"left_end", -900, -900}, RateCase{"beyond_right", 1200, 900},
                        RateCase{"beyond_left", -1200, -900}, RateCase{"nan_ends_left", NAN, -900},
                        RateCase{"plus_infinity", INFINITY, 900},
                        RateCase{"minus_infinity", -INFINITY, -900})),
    gauge_test::module_case_name);

// The symbol's bitmap points to three o'clock (wings level); the drawn angle aims from the pivot
// at each table row of Tarvic0, which lies at the bank the instrument shows for it.
TEST_F(TurnTables, SymbolAimsAtEachTableRow) {
    struct Row {
        double rate;
        int x, y;
        double bank;  // degrees clockwise
    };
    const Row rows[] = {{-900, 205, 83, -52.2},
                        {-546, 237, 117, -23.0},
                        {0, 250, 154, 0},
                        {546, 240, 185, 19.0},
                        {900, 213, 227, 49.2}};
    for (const Row& row : rows) {
        set(TOKEN_TURN_RATE, row.rate);
        host_.update(20);  // let the rate limit settle
        const double diff = std::remainder(at(AIRCRAFT).angle - bearing(row.x, row.y), 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.rate;
        EXPECT_NEAR(std::remainder(at(AIRCRAFT).angle, 360.0), row.bank, 0.05) << row.rate;
    }
}

TEST_P(Turn, SymbolBanksAtMostSixDegreesPerUpdate) {
    host_.update();  // wings level
    const double level = at(AIRCRAFT).angle;
    set(TOKEN_TURN_RATE, 1200);
    host_.update();
    EXPECT_NEAR(at(AIRCRAFT).angle - level, 6, 1e-9);  // clockwise, to the right
    set(TOKEN_TURN_RATE, -1200);
    host_.update(2);
    EXPECT_NEAR(at(AIRCRAFT).angle - level, -6, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Ball
// ---------------------------------------------------------------------------------------------

struct BallCase {
    const char* name;
    double token;
    double x, y;  // pixel offsets from the ball's place
};

class TurnBall : public TurnSuite<BallCase> {};

TEST_P(TurnBall, SlidesSidewaysAndRisesOnePixelForNine) {
    set(TOKEN_BALL, test_case().token);
    host_.update();
    EXPECT_EQ(at(BALL).x, test_case().x);
    EXPECT_EQ(at(BALL).y, test_case().y);
    EXPECT_LE(at(BALL).y, 0);
}

// A value that is not a number places the ball where its record does; an infinite or huge one
// stops at the host's largest offset, a million pixels, far off the tube.
INSTANTIATE_TEST_SUITE_P(
    All, TurnBall,
    gauge_test::for_modules(kModules,
                            testing::Values(BallCase{"centred", 0, 0, 0},
                                            BallCase{"right", 32, 18, -2},
                                            BallCase{"left", -32, -18, -2},
                                            BallCase{"full_right", 127, 71.4375, -7.9375},
                                            BallCase{"full_left", -127, -71.4375, -7.9375},
                                            BallCase{"nan", NAN, 0, 0},
                                            BallCase{"plus_infinity", INFINITY, 1e6, -1e6},
                                            BallCase{"minus_infinity", -INFINITY, -1e6, -1e6},
                                            BallCase{"huge", 1e300, 1e6, -1e6},
                                            BallCase{"huge_negative", -1e300, -1e6, -1e6})),
    gauge_test::module_case_name);

// The y callback's result is the slider's value: minus the absolute value of 0.0625 x b.
TEST_P(Turn, BallHeightIsMinusTheAbsoluteSixteenth) {
    for (double b : {48.0, -48.0, 0.5, -0.5}) {
        set(TOKEN_BALL, b);
        host_.update();
        EXPECT_EQ(at(BALL).value, -std::abs(b) * 0.0625) << b;
    }
    set(TOKEN_BALL, NAN);
    host_.update();
    EXPECT_TRUE(std::isnan(at(BALL).value));  // the callback passes NaN on; the host places it
}

// ---------------------------------------------------------------------------------------------
// Flag
// ---------------------------------------------------------------------------------------------

struct FlagCase {
    const char* name;
    double token;  // the host delivers it as a 32-bit integer
    int image;     // index shown, -1 for none
};

class TurnFlag : public TurnSuite<FlagCase> {};

TEST_P(TurnFlag, ShowsTheIntegerIndication) {
    set(TOKEN_FLAG, test_case().token);
    host_.update();
    EXPECT_EQ(at(FLAG).image_index, test_case().image);
}

// Read as a 64-bit float, the integer 1 would be a tiny denormal and show the empty window.
INSTANTIATE_TEST_SUITE_P(
    All, TurnFlag,
    gauge_test::for_modules(kModules, testing::Values(FlagCase{"empty_window", 0, 0},
                                                      FlagCase{"off_flag", 1, 1},
                                                      FlagCase{"truncated_to_off", 1.9, 1},
                                                      FlagCase{"wraps_to_off", 4294967297.0, 1},
                                                      FlagCase{"two_shows_nothing", 2, -1},
                                                      FlagCase{"negative_shows_nothing", -1, -1})),
    gauge_test::module_case_name);

// ---------------------------------------------------------------------------------------------
// Click (Tarvic0's window toggle; TarvicM's "Turn" has no area) and failures
// ---------------------------------------------------------------------------------------------

TEST_F(TurnTables, ClickOnTheDialTogglesWindow1005AndReturnsTheHostResult) {
    EXPECT_EQ(host_.click(turn, 150, 100).result, TRUE);
    EXPECT_TRUE(host_.window_open(1005));
    EXPECT_EQ(host_.click(turn, 299, 229).result, TRUE);
    EXPECT_FALSE(host_.window_open(1005));
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(host_.click(turn, 0, 0).result, FALSE);
    const auto log = host_.take_events();
    ASSERT_EQ(log.window_calls.size(), 3u);
    for (const auto& call : log.window_calls) {
        EXPECT_EQ(call.ident, 1005u);
        EXPECT_EQ(call.call, host::WindowCallKind::Toggle);
    }
}

TEST_F(TurnTables, LowestStripAnswersNoClick) {
    for (auto [x, y] : {std::pair{150, 230}, {150, 290}, {300, 100}}) {
        EXPECT_FALSE(host_.click(turn, x, y).hit) << x << "," << y;
    }
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    EXPECT_EQ(host_.help_at(turn, 150, 260)->help_id, 0xAB71u);
}

TEST_P(Turn, TurnCoordinatorFailureFreezesTheSymbolOnly) {
    set(TOKEN_TURN_RATE, 546);
    host_.update(10);
    host_.set_failed(FAIL_GAUGE_TURN_COORDINATOR, true);
    set(TOKEN_TURN_RATE, -546);
    set(TOKEN_BALL, 32);
    set(TOKEN_FLAG, 1);
    host_.update(10);
    EXPECT_EQ(at(AIRCRAFT).failure, FAIL_ACTION_FREEZE);
    EXPECT_EQ(at(AIRCRAFT).value, 546);
    EXPECT_EQ(at(FACE).failure, FAIL_ACTION_NONE);  // its record's action changes nothing
    EXPECT_EQ(at(BALL).x, 18);
    EXPECT_EQ(at(FLAG).image_index, 1);
}

TEST_P(Turn, PanelFailureLevelsTheWings) {
    set(TOKEN_TURN_RATE, 900);
    set(TOKEN_BALL, -32);
    host_.update(10);
    host_.set_failed(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    host_.update(10);
    EXPECT_EQ(at(AIRCRAFT).failure, FAIL_ACTION_ZERO);
    EXPECT_EQ(at(AIRCRAFT).value, 0);
    EXPECT_NEAR(std::remainder(at(AIRCRAFT).angle, 360.0), 0, 1e-9);
    EXPECT_EQ(at(BALL).x, -18);
}

INSTANTIATE_TEST_SUITE_P(All, Turn, testing::ValuesIn(kModules), gauge_test::module_case_name);

}  // namespace
