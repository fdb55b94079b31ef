// The trim wheels "TrimVmove" and "TrimHmove" and the trim indicators "ElevadorTrim" and
// "RudderTrim".
#include <cmath>
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Token the test writes the elevator trim under before each update; the elevator indicator's
// slider lists the same number as one of its variables.
constexpr std::uint32_t TOKEN_ELEVATOR_TRIM = 783;
constexpr std::uint32_t TOKEN_RUDDER_TRIM = 787;
// Pre-order index of the icon element (index 0 is the static background in the tables), whose
// value is the wheel frame the tests read.
constexpr std::size_t WHEEL = 1;

// Pairs a wheel gauge with the trim token its frame counter follows, so every frame case runs once
// against each wheel.
struct Wheel {
    const char* gauge;
    std::uint32_t token;
};
constexpr Wheel kWheels[] = {{"TrimVmove", TOKEN_ELEVATOR_TRIM}, {"TrimHmove", TOKEN_RUDDER_TRIM}};

// Trim values, one per update (the first is the counter's first call), and the frame each shows.
struct FrameCase {
    // trims and frames are parallel: frames[i] is the icon value read after the update that saw
    // trims[i].
    const char* name;
    std::vector<double> trims;
    std::vector<int> frames;
};
// Only the direction of a change counts. In falling_steps_forward_rising_back, 0.10 is recorded as
// frame 0, 0.08 and 0.05 fall to frames 1 and 2, and 0.07 rises back to 1. Frames run 0 to 5 and
// wrap both ways. A NaN is still recorded as the last trim, so the number right after it compares
// with NaN and does not step; in steps_again_after_nan, 1 stays at 0 and 2 then rises from 1,
// wrapping back to 5.
const FrameCase kFrameCases[] = {
    {"first_call_only_records", {0.4, 0.4, 0.4}, {0, 0, 0}},
    {"falling_steps_forward_rising_back", {0.10, 0.08, 0.05, 0.07}, {0, 1, 2, 1}},
    {"forward_wraps_after_five", {7, 6, 5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 0, 1}},
    {"backward_wraps_to_five", {0, 1, 2, 3, 4, 5, 6}, {0, 5, 4, 3, 2, 1, 0}},
    {"large_jump_is_one_frame", {0.3, 0.3, -1e9, 1e9}, {0, 0, 1, 0}},
    {"unchanged_keeps_the_frame", {0, -1, -1, -1}, {0, 1, 1, 1}},
    // NaN compares neither way: no step into it, none out of it; the next number steps again.
    {"nan_never_steps", {0, -1, NAN, -5, NAN, NAN, -6}, {0, 1, 1, 1, 1, 1, 1}},
    {"steps_again_after_nan", {0, NAN, 1, 2}, {0, 0, 0, 5}},
};

// The parameter is one (wheel, case) pair; the Combine below gives 2 x 8 = 16 tests.
class TrimWheelFrames : public gauge_test::HostTest,
                        public testing::WithParamInterface<std::tuple<Wheel, FrameCase>> {};

TEST_P(TrimWheelFrames, StepOneFramePerUpdateInWhichTheTrimMoved) {
    const auto& [wheel, c] = GetParam();
    // Each test places a fresh wheel, so its counter starts with the case's first trim as its
    // first call.
    host::Gauge& g = place("Solmen7", wheel.gauge);
    std::vector<int> frames;
    for (double trim : c.trims) {
        set(wheel.token, trim);
        // One update per value, so the counter compares each trim only with the one before it.
        host_.update();
        // The icon value is a whole frame number, so converting it to int loses nothing.
        frames.push_back(static_cast<int>(element(g, WHEEL).value));
    }
    EXPECT_EQ(frames, c.frames);
}

// Test names join the gauge and the case, e.g. "TrimVmove_nan_never_steps"; both parts hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, TrimWheelFrames,
                         testing::Combine(testing::ValuesIn(kWheels),
                                          testing::ValuesIn(kFrameCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).gauge) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The module is loaded once per test as a member initializer, and every gauge placed through
// place_in_module goes into that same module, which is what lets copies of one wheel share
// statics.
class TrimWheels : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen7");
    host::Gauge& place_in_module(const char* gauge, const char* alias) {
        return host_.place(module_, gauge, alias);
    }
};

// Each wheel follows its own trim with its own statics; two copies of one wheel share a frame.
TEST_F(TrimWheels, EachWheelHasItsOwnStaticsSharedByItsCopies) {
    host::Gauge& elevator = place_in_module("TrimVmove", "elevator");
    host::Gauge& copy = place_in_module("TrimVmove", "copy");
    host::Gauge& rudder = place_in_module("TrimHmove", "rudder");
    // The first update only records the starting trims, so the three falling elevator values that
    // follow step exactly three frames.
    host_.update();
    for (double trim : {-0.1, -0.2, -0.3}) {
        set(TOKEN_ELEVATOR_TRIM, trim);
        host_.update();
    }
    EXPECT_EQ(element(elevator, WHEEL).value, 3);
    // The copy shows frame 3 too, because it shares the elevator wheel's statics.
    EXPECT_EQ(element(copy, WHEEL).value, 3);
    EXPECT_EQ(element(rudder, WHEEL).value, 0);
    set(TOKEN_RUDDER_TRIM, 0.5);
    // 0.5 rises from the rudder's recorded 0, so its frame steps back and wraps from 0 to 5, while
    // the unchanged elevator trim keeps frame 3.
    host_.update();
    EXPECT_EQ(element(rudder, WHEEL).value, 5);
    EXPECT_EQ(element(elevator, WHEEL).value, 3);
}

TEST_F(TrimWheels, Tables) {
    // clang-format off
    const ElementRow vertical[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 256, {0, 0}, {0, 0}, T, none, {},  NO_CB, {}},
        {1, ICON,   257, {0, 0}, {0, 0}, T, none, {0}, CB,    Icon{5}},
    };
    // Boxes read {x, y, width, height}: the upper half covers y 0 to 449 and the lower half 470 to
    // 919, leaving a band from 450 to 469 with no area; both halves run a callback.
    const MouseRow vertical_mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},      NO_CURSOR, 0,                 0xAB53, {}},
        {1, AREA,  {0, 0, 70, 450},   UP,        LEFT_CLICK_REPEAT, 0,      CB},
        {1, AREA,  {0, 470, 70, 450}, DOWN,      LEFT_CLICK_REPEAT, 0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    const ElementRow horizontal[] = {
        {0, STATIC, 512, {0, 0}, {0, 0}, T, none, {},  NO_CB, {}},
        {1, ICON,   513, {0, 0}, {0, 0}, T, none, {0}, CB,    Icon{5}},
    };
    // The same layout turned sideways, split along x; here each half sends its key event directly
    // instead of through a callback.
    const MouseRow horizontal_mouse[] = {
        {0, GROUP, {0, 0, 0, 0},      NO_CURSOR, 0,                 0xAB78, {}},
        {1, AREA,  {0, 0, 450, 70},   HAND,      LEFT_CLICK_REPEAT, 0,      key(0x102E6)},
        {1, AREA,  {470, 0, 450, 70}, HAND,      LEFT_CLICK_REPEAT, 0,      key(0x102E7)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    host::Gauge& v = place_in_module("TrimVmove", "v");
    host::Gauge& h = place_in_module("TrimHmove", "h");
    gauge_test::expect_element_tree(v, vertical);
    gauge_test::expect_mouse_tree(v.header(), vertical_mouse);
    gauge_test::expect_element_tree(h, horizontal);
    gauge_test::expect_mouse_tree(h.header(), horizontal_mouse);
}

// Every half sends its event with value 0 and repeats while held.
TEST_F(TrimWheels, HalvesSendTheirKeyEventsAndRepeat) {
    host::Gauge& v = place_in_module("TrimVmove", "v");
    host::Gauge& h = place_in_module("TrimHmove", "h");
    // Each half is checked at its first and last pixel, e.g. (69, 449) is the upper half's
    // bottom-right corner.
    const gauge_test::KeyArea vertical[] = {
        {"upper_top", 0, 0, 0x10047, UP, true, 0xAB53},
        {"upper_bottom", 69, 449, 0x10047, UP, true, 0xAB53},
        {"lower_top", 0, 470, 0x1004F, DOWN, true, 0xAB53},
        {"lower_bottom", 69, 919, 0x1004F, DOWN, true, 0xAB53},
    };
    for (const auto& c : vertical) {
        SCOPED_TRACE(c.name);
        gauge_test::expect_key_area(host_, v, c);
        // The callback reports 0, and take_events empties the log so the next case starts clean.
        EXPECT_EQ(host_.click(v, c.x, c.y).result, 0);
        host_.take_events();
    }
    const gauge_test::KeyArea horizontal[] = {
        {"left", 0, 0, 0x102E6, HAND, true, 0xAB78},
        {"left_end", 449, 69, 0x102E6, HAND, true, 0xAB78},
        {"right", 470, 0, 0x102E7, HAND, true, 0xAB78},
        {"right_end", 919, 69, 0x102E7, HAND, true, 0xAB78},
    };
    for (const auto& c : horizontal) {
        SCOPED_TRACE(c.name);
        gauge_test::expect_key_area(host_, h, c);
    }
}

TEST_F(TrimWheels, MiddleBandAndFarEndTakeNoClick) {
    host::Gauge& v = place_in_module("TrimVmove", "v");
    host::Gauge& h = place_in_module("TrimHmove", "h");
    // 450 to 469 is the band between the halves, and 920 and 930 lie past the far end of the lower
    // half.
    for (int along : {450, 460, 469, 920, 930}) {
        EXPECT_FALSE(host_.click(v, 35, along, 3).hit) << along;
        EXPECT_FALSE(host_.click(h, along, 35, 3).hit) << along;
        // The group's help id still answers there, even though no area takes the click.
        EXPECT_EQ(host_.help_at(v, 35, along)->help_id, 0xAB53u) << along;
    }
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

// ---------------------------------------------------------------------------------------------
// The indicators: sliders the host moves by the trim.

TEST_F(TrimWheels, IndicatorTables) {
    // clang-format off
    const ElementRow elevator[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 264, {0, 0},  {0, 0}, T,     none, {},       NO_CB, {}},
        {1, SLIDER, 265, {0, 44}, {0, 0}, T | E, none, {0, 783}, NO_CB, Slider{0, 100}},
    };
    // The rudder puts its token in the first variable slot and the elevator in the second; the
    // movement test shows the rudder marker moving along x and the elevator bar along y.
    const ElementRow rudder[] = {
        {0, STATIC, 272, {0, 0},  {0, 0}, T,     none, {},       NO_CB, {}},
        {1, SLIDER, 273, {36, 1}, {0, 0}, T | E, none, {787, 0}, NO_CB, Slider{80, 0}},
    };
    // clang-format on
    const auto help_only = [](std::uint32_t help) {
        // Builds a mouse tree that is just a group carrying a help id, with no areas, so the
        // indicators give help but never take a click.
        return std::vector<MouseRow>{
            {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, help, {}}, {0, END_GROUP}, {0, END_OF_LIST}};
    };
    host::Gauge& e = place_in_module("ElevadorTrim", "e");
    host::Gauge& r = place_in_module("RudderTrim", "r");
    gauge_test::expect_element_tree(e, elevator);
    gauge_test::expect_element_tree(r, rudder);
    gauge_test::expect_mouse_tree(e.header(), help_only(0xAB53));
    gauge_test::expect_mouse_tree(r.header(), help_only(0xAB78));
    EXPECT_FALSE(host_.click(e, 7, 47).hit);
    EXPECT_FALSE(host_.click(r, 38, 4).hit);
}

TEST_F(TrimWheels, IndicatorsMoveWithTheTrim) {
    host::Gauge& e = place_in_module("ElevadorTrim", "e");
    host::Gauge& r = place_in_module("RudderTrim", "r");
    // Each trim moves the elevator bar 100 pixels per unit and the rudder marker 80 per unit: 0.2
    // gives 44 + 20 = 64 and 36 + 16 = 52.
    const struct {
        double trim;
        double bar_y, marker_x;
    } cases[] = {{0, 44, 36}, {0.2, 64, 52}, {-0.2, 24, 20}, {0.1, 54, 44}, {-0.1, 34, 28}};
    for (const auto& c : cases) {
        set(TOKEN_ELEVATOR_TRIM, c.trim);
        set(TOKEN_RUDDER_TRIM, c.trim);
        host_.update();
        // The element's y is an offset from its table position of 44, so adding 44 gives the drawn
        // bar position.
        EXPECT_DOUBLE_EQ(44 + element(e, 1).y, c.bar_y) << c.trim;
        EXPECT_EQ(element(e, 1).x, 0) << c.trim;
        EXPECT_DOUBLE_EQ(36 + element(r, 1).x, c.marker_x) << c.trim;
        EXPECT_EQ(element(r, 1).y, 0) << c.trim;
    }
}

}  // namespace
