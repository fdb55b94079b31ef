// "Egt" and the fuel dials "fuelWL" and "fuelWR".
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Variable of the EGT pointer, set in Rankine: 1959.67 R minus 459.67 shows 1500 F.
constexpr std::uint32_t TOKEN_EGT = 413;
// Window ident that each click on a fuel dial's area toggles through the host's window service.
constexpr std::uint32_t WINDOW_FUEL = 1011;
// Element indices within each gauge's element tree: the EGT pointer reads token 413, while the
// reference needle reads variable 0 and holds a value the module keeps.
constexpr std::size_t EGT_POINTER = 1;
constexpr std::size_t REFERENCE = 2;
constexpr std::size_t FUEL_POINTER = 1;

// A needle's scale table as (point, value) rows.
using Table = std::vector<std::pair<std::pair<int, int>, double>>;
// Reads the nonlinearity rows of needle element i in stored order. That element must be a needle,
// and at() throws std::out_of_range for an index past the list.
Table table_of(const host::Gauge& g, std::size_t i) {
    const auto& n = reinterpret_cast<const ELEMENT_NEEDLE&>(*g.elements().at(i).element);
    Table out;
    for (std::uint32_t r = 0; r < n.nonlinearity_count; ++r)
        out.push_back({{n.nonlinearity[r].pt.x, n.nonlinearity[r].pt.y}, n.nonlinearity[r].value});
    return out;
}

// Knob halves of "Egt", in gauge pixels.
constexpr int KNOB_LEFT_X = 140, KNOB_RIGHT_X = 175, KNOB_Y = 215;

class Egt : public gauge_test::HostTest {
  protected:
    host::Gauge& egt = place("Solmen7", "Egt");
    double reference() {
        host_.update();
        return element(egt, REFERENCE).value;
    }
};

TEST_F(Egt, Tables) {
    const gauge_test::FailureList pointer_failures = {ELECTRICAL_PANELS / ZERO, ENGINE / ZERO};
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 321, {0, 0},     {0, 0},    T,     none,             {},    NO_CB, {}},
        {1, NEEDLE, 323, {148, 225}, {-31, 13}, T | E, pointer_failures, {413}, CB,    Needle{3, 6}},
        {2, NEEDLE, 324, {148, 225}, {-45, 6},  T | E, none,             {0},   CB,    Needle{2, 6}},
        {3, STATIC, 325, {0, 0},     {0, 0},    T | E, none,             {},    NO_CB, {}},
    };
    // The inner group at (130, 200) holds two 29-pixel areas at offsets 0 and 30. Down covers x
    // 130–158 and up covers x 160–188, both over y 200–228, which places KNOB_LEFT_X=140 and
    // KNOB_RIGHT_X=175 inside them.
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,                 0xAB1D, {}},
        {1, GROUP, {130, 200, 60, 60}, NO_CURSOR, 0,                 0xAB1D, {}},
        {2, AREA,  {0, 0, 29, 29},     DOWN,      LEFT_CLICK_REPEAT, 0,      CB},
        {2, AREA,  {30, 0, 29, 29},    UP,        LEFT_CLICK_REPEAT, 0,      CB},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(egt, elements);
    gauge_test::expect_mouse_tree(egt.header(), mouse);
    // Three marks, at 500, 1100 and 1700 F; the next test shows that readings outside this scale
    // clamp to its ends.
    EXPECT_EQ(table_of(egt, EGT_POINTER),
              (Table{{{50, 140}, 500}, {{147, 83}, 1100}, {{241, 120}, 1700}}));
    // The reference runs from 0 to 16384, and it starts at the midpoint, 8192.
    EXPECT_EQ(table_of(egt, REFERENCE), (Table{{{67, 119}, 0}, {{241, 120}, 16384}}));
}

TEST_F(Egt, PointerShowsFahrenheitWithinItsScale) {
    // 900 R is 440.33 F, which clamps up to 500; 2500 R is 2040.33 F, which clamps down to 1700.
    // NaN and −∞ show 500, and +∞ shows 1700.
    const std::pair<double, double> cases[] = {{1959.67, 1500},  {900, 500},      {2500, 1700},
                                               {959.67, 500},    {2159.67, 1700}, {NAN, 500},
                                               {INFINITY, 1700}, {-INFINITY, 500}};
    for (const auto& [rankine, fahrenheit] : cases) {
        set(TOKEN_EGT, rankine);
        host_.update();
        EXPECT_NEAR(element(egt, EGT_POINTER).value, fahrenheit, 1e-9) << rankine;
    }
}

// The pointer shows its zero (the clamp's 500) while the panel bus or the engine has failed; the
// reference stays where it is.
TEST_F(Egt, FailuresZeroThePointerButNotTheReference) {
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ENGINE}) {
        set(TOKEN_EGT, 1959.67);
        host_.set_failed(key, true);
        host_.click(egt, KNOB_RIGHT_X, KNOB_Y);
        host_.update();
        EXPECT_EQ(element(egt, EGT_POINTER).failure, FAIL_ACTION_ZERO) << key;
        EXPECT_EQ(element(egt, EGT_POINTER).value, 500) << key;
        EXPECT_EQ(element(egt, REFERENCE).failure, FAIL_ACTION_NONE) << key;
        host_.set_failed(key, false);
        host_.update();
        // Clearing the failure brings the pointer straight back to the token's 1500 F.
        EXPECT_NEAR(element(egt, EGT_POINTER).value, 1500, 1e-9) << key;
    }
    EXPECT_EQ(reference(), 8192 + 2 * 512);
}

TEST_F(Egt, ReferenceStartsMidwayAndStopsAtItsEnds) {
    EXPECT_EQ(reference(), 8192);
    for (int i = 1; i <= 16; ++i) {
        // Each click on the up half adds 512, so the 16th click reaches the top, 8192 + 16 × 512 =
        // 16384.
        EXPECT_EQ(host_.click(egt, KNOB_RIGHT_X, KNOB_Y).result, 0);
        EXPECT_EQ(reference(), 8192 + 512 * i) << i;
    }
    // A repeat count of 3 gives four actions, all past the top, and the reference stays clamped at
    // 16384.
    host_.click(egt, KNOB_RIGHT_X, KNOB_Y, 3);
    EXPECT_EQ(reference(), 16384);
    // Down from the top: 32 steps reach 0, and there it stays.
    host_.click(egt, KNOB_LEFT_X, KNOB_Y, 31);
    EXPECT_EQ(reference(), 0);
    EXPECT_EQ(host_.click(egt, KNOB_LEFT_X, KNOB_Y).result, 0);
    EXPECT_EQ(reference(), 0);
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

TEST_F(Egt, SixteenStepsDownFromTheStartReachZero) {
    // 8192 − 16 × 512 = 0.
    host_.click(egt, KNOB_LEFT_X, KNOB_Y, 15);  // one press held 15 steps: 16 actions
    EXPECT_EQ(reference(), 0);
}

// The column between the halves (x 159), the knob's last row and column, and the face take no
// click; every instance shows the same reference.
TEST_F(Egt, KnobGapsAndSharedReference) {
    // x 159 and x 189 are the columns just past each half, and y 229 is the row below both halves.
    // (150, 150) and (10, 10) lie on the face, outside the inner group.
    for (auto [x, y] : {std::pair{159, 215}, {140, 229}, {189, 215}, {150, 150}, {10, 10}})
        EXPECT_FALSE(host_.click(egt, x, y).hit) << x << "," << y;
    // A second instance in the same module shares the reference, so one click on it moves both
    // gauges to 8192 + 512.
    host::Gauge& second = host_.place(egt.module(), "Egt", "second");
    host_.click(second, KNOB_RIGHT_X, KNOB_Y);
    host_.update();
    EXPECT_EQ(element(egt, REFERENCE).value, 8192 + 512);
    EXPECT_EQ(element(second, REFERENCE).value, 8192 + 512);
    // (150, 150) falls outside the knob group, so its help comes from the outer group.
    EXPECT_EQ(host_.help_at(egt, 150, 150)->help_id, 0xAB1Du);
}

// ---------------------------------------------------------------------------------------------
// "fuelWL" and "fuelWR"

struct FuelDial {
    const char* gauge;
    std::int32_t face;
    std::uint32_t token;
    std::uint32_t help;
};
// The two dials differ only in their face image, token and help id; the needle image, scale and
// window are the same.
constexpr FuelDial kFuelDials[] = {{"fuelWL", 337, 304, 0xAB29}, {"fuelWR", 339, 303, 0xAB2A}};

class Fuel : public gauge_test::HostTest, public testing::WithParamInterface<FuelDial> {
  protected:
    const FuelDial& dial = GetParam();
    host::Gauge& fuel = place("Solmen7", dial.gauge);
};

TEST_P(Fuel, Tables) {
    // The needle is zeroed when the panel bus fails and frozen when the fuel indicators fail.
    const gauge_test::FailureList needle = {ELECTRICAL_PANELS / ZERO,
                                            GAUGE_FUEL_INDICATORS / FREEZE};
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, dial.face, {0, 0},   {0, 0},   T,     none,   {},           NO_CB, {}},
        {1, NEEDLE, 340,       {47, 49}, {23, 13}, T | E, needle, {dial.token}, CB,    Needle{6, 6}},
    };
    // The 90 × 90 area sits inside a 98 × 98 group, so points from 90 to 97 get help but take no
    // click, and points at 98 or beyond get neither.
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},   NO_CURSOR, 0,          0,         {}},
        {1, GROUP, {0, 0, 98, 98}, NO_CURSOR, 0,          dial.help, {}},
        {2, AREA,  {0, 0, 90, 90}, HAND,      LEFT_CLICK, 0,         CB},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(fuel, elements);
    gauge_test::expect_mouse_tree(fuel.header(), mouse);
    // Six marks, at 0, 10, 15, 20, 25 and 30 gallons; the spacing between them is uneven.
    EXPECT_EQ(table_of(fuel, FUEL_POINTER), (Table{{{18, 80}, 0},
                                                   {{4, 54}, 10},
                                                   {{28, 10}, 15},
                                                   {{69, 11}, 20},
                                                   {{91, 46}, 25},
                                                   {{78, 80}, 30}}));
}

TEST_P(Fuel, PointerShowsGallonsWithinZeroToThirty) {
    const std::pair<double, double> cases[] = {{35, 30}, {-1, 0},  {12.5, 12.5},  {0, 0},
                                               {30, 30}, {NAN, 0}, {INFINITY, 30}};
    for (const auto& [gallons, shown] : cases) {
        set(dial.token, gallons);
        host_.update();
        EXPECT_EQ(element(fuel, FUEL_POINTER).value, shown) << gallons;
    }
}

// 12.5 gallons points between the 10 mark (4, 54) and the 15 mark (28, 10) about the pivot.
TEST_P(Fuel, HalfwayBetweenMarksPointsBetweenThem) {
    set(dial.token, 12.5);
    host_.update(60);  // past the rate limit
    const double angle = element(fuel, FUEL_POINTER).angle;
    // Angles are taken about the needle position (47, 49). The 10 mark lies at atan2(5, −43) ≈
    // 173.4°, and the 15 mark at atan2(−39, −19) ≈ −116°, which plus 360 gives ≈ 244°.
    const double ten = std::atan2(54 - 49, 4 - 47) * 180 / M_PI;
    const double fifteen = std::atan2(10 - 49, 28 - 47) * 180 / M_PI + 360;
    EXPECT_GT(angle, ten);
    EXPECT_LT(angle, fifteen);
}

TEST_P(Fuel, ClickInTheAreaTogglesWindow1011) {
    for (auto [x, y] : {std::pair{0, 0}, {45, 45}, {89, 89}}) {
        const bool was_open = host_.window_open(WINDOW_FUEL);
        const host::ClickRecord click = host_.click(fuel, x, y);
        EXPECT_EQ(click.result, TRUE) << x << "," << y;
        // Each click flips the open state of window 1011, whatever its state was before the click.
        EXPECT_NE(host_.window_open(WINDOW_FUEL), was_open) << x << "," << y;
    }
    const auto calls = host_.take_events().window_calls;
    // Three clicks must log exactly three calls, each a Toggle on window 1011.
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.call, host::WindowCallKind::Toggle);
        EXPECT_EQ(call.ident, WINDOW_FUEL);
    }
    // The toggle returns what the service returns.
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(host_.click(fuel, 10, 10).result, FALSE);
}

TEST_P(Fuel, OuterBandTakesNoClick) {
    for (auto [x, y] : {std::pair{90, 10}, {10, 90}, {97, 97}, {99, 99}})
        EXPECT_FALSE(host_.click(fuel, x, y).hit) << x << "," << y;
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    // (97, 97) lies inside the 98-pixel group but outside the area, so it shows the dial's help.
    // (99, 99) lies outside the group, and it may return no record or a record with a zero id.
    EXPECT_EQ(host_.help_at(fuel, 97, 97)->help_id, dial.help);
    const auto outside = host_.help_at(fuel, 99, 99);
    EXPECT_EQ(outside ? outside->help_id : 0u, 0u);
}

// Test names take the gauge name, for example "All/Fuel.Tables/fuelWL".
INSTANTIATE_TEST_SUITE_P(All, Fuel, testing::ValuesIn(kFuelDials),
                         [](const auto& info) { return std::string(info.param.gauge); });

}  // namespace
