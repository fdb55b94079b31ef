// "Amps": the ammeter, whose needle follows a calculator expression rather than its own variable.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr const char* kExpression = "(A:Electrical total load amps, amps)";
constexpr const char* kSimvar = "Electrical total load amps";
constexpr std::uint32_t TOKEN_ELEMENT = 750;
constexpr std::size_t NEEDLE_INDEX = 1;
constexpr int PIVOT_X = 148, PIVOT_Y = 225;

class Ammeter : public gauge_test::HostTest {
  protected:
    host::Gauge& amps = place("Tarvic0", "Amps");
    const host::ElementState& needle() { return element(amps, NEEDLE_INDEX); }
    void load_amps(double value) { host_.variables().set_simvar(kSimvar, value); }
};

TEST_F(Ammeter, ElementTree) {
    const gauge_test::FailureList failures = {ELECTRICAL_PANELS / ZERO,
                                              GAUGE_FUEL_INDICATORS / FREEZE};
    const Needle load = {.rows = 5, .rate_limit = 6};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 401, {0, 0},     {0, 0},    T,     failures, {},    NO_CB, {}},
        {1, NEEDLE, 402, {148, 225}, {-31, 13}, T | E, failures, {750}, CB,    load},
        {2, STATIC, 403, {0, 0},     {0, 0},    T | E, none,     {},    NO_CB, {}},
    };
    // clang-format on
    gauge_test::expect_element_tree(amps, rows);
}

TEST_F(Ammeter, MouseTreeIsABareGroup) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(amps.header(), rows);
    EXPECT_EQ(amps.header().size_x_mm, 80u);
    EXPECT_FALSE(host_.click(amps, 150, 150).hit);
    EXPECT_FALSE(host_.help_at(amps, 150, 150));
}

struct LoadCase {
    const char* name;
    double amps;
    double needle;
};

class AmmeterLoad : public Ammeter, public testing::WithParamInterface<LoadCase> {};

TEST_P(AmmeterLoad, FollowsTheExpressionClampedToTheScale) {
    load_amps(GetParam().amps);
    host_.update();
    EXPECT_EQ(needle().value, GetParam().needle);
}

INSTANTIATE_TEST_SUITE_P(All, AmmeterLoad,
                         testing::Values(LoadCase{"charging", 12.5, 12.5},
                                         LoadCase{"above_scale", 75, 60},
                                         LoadCase{"below_scale", -80, -60},
                                         LoadCase{"nan_ends_low", NAN, -60},
                                         LoadCase{"minus_infinity", -INFINITY, -60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The needle's own variable is resolved but never read: without the expression's variable the
// calculator writes nothing, and the needle shows 0 whatever token 750 holds.
TEST_F(Ammeter, ShowsZeroWhenTheExpressionCannotBeEvaluated) {
    set(TOKEN_ELEMENT, 40);
    host_.update();
    EXPECT_EQ(needle().value, 0);
    EXPECT_NEAR(
        host::normalize_degrees(needle().angle),
        host::normalize_degrees(std::atan2(77 - PIVOT_Y, 154 - PIVOT_X) * 180 / std::numbers::pi),
        1e-6);
    const auto notes = host_.take_events().notes;
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes[0].text.find("Electrical total load amps"), std::string::npos);
}

// The result starts at 0 on every update: a calculator that answers TRUE but writes nothing
// leaves 0, not the previous update's value.
TEST_F(Ammeter, ResultStartsAtZeroOnEveryUpdate) {
    load_amps(30);
    host_.update();
    EXPECT_EQ(needle().value, 30);
    host_.calculator_service = [](const char*, double*, std::int32_t*, const char**) {
        return TRUE;
    };
    host_.update();
    EXPECT_EQ(needle().value, 0);
}

// One call per update: the expression, a float result and no integer or string result.
TEST_F(Ammeter, AsksForTheFloatResultOnly) {
    struct Call {
        std::string code;
        bool float_result, int_result, string_result;
    };
    std::vector<Call> calls;
    host_.calculator_service = [&calls](const char* code, double* f, std::int32_t* i,
                                        const char** s) {
        calls.push_back({code ? code : "", f != nullptr, i != nullptr, s != nullptr});
        *f = -45;
        return FALSE;  // not looked at
    };
    host_.update(2);
    ASSERT_EQ(calls.size(), 2u);
    for (const Call& c : calls) {
        EXPECT_EQ(c.code, kExpression);
        EXPECT_TRUE(c.float_result);
        EXPECT_FALSE(c.int_result);
        EXPECT_FALSE(c.string_result);
    }
    EXPECT_EQ(needle().value, -45);
}

TEST_F(Ammeter, NeedlePointsAtEachTableRow) {
    struct Row {
        double amps;
        int x, y;
    };
    const Row rows[] = {
        {-60, 87, 103}, {-30, 117, 84}, {0, 154, 77}, {30, 196, 84}, {60, 227, 106}};
    for (const Row& row : rows) {
        load_amps(row.amps);
        host_.update(100);
        const double expected =
            std::atan2(row.y - PIVOT_Y, row.x - PIVOT_X) * 180 / std::numbers::pi;
        const double diff = std::remainder(needle().angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.amps << " A";
    }
}

TEST_F(Ammeter, FuelIndicatorFailureFreezesFaceAndNeedle) {
    load_amps(20);
    host_.update(100);
    host_.set_failed(FAIL_GAUGE_FUEL_INDICATORS, true);
    load_amps(-50);
    host_.update(100);
    EXPECT_EQ(element(amps, 0).failure, FAIL_ACTION_FREEZE);
    EXPECT_EQ(needle().failure, FAIL_ACTION_FREEZE);
    EXPECT_EQ(needle().value, 20);
    EXPECT_EQ(element(amps, 2).failure, FAIL_ACTION_NONE);  // the cover has no records
}

// A panel electrical failure zeroes token 750, which the callback does not read: the needle
// keeps following the expression.
TEST_F(Ammeter, PanelFailureZeroesOnlyTheUnreadVariable) {
    set(TOKEN_ELEMENT, 40);
    load_amps(20);
    host_.set_failed(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    host_.update();
    EXPECT_EQ(needle().failure, FAIL_ACTION_ZERO);
    EXPECT_EQ(needle().value, 20);
}

}  // namespace
