// "Gyro" of TarvicM: the compass card turned by the host with the heading, the heading marker
// relative to it, and the two knobs.
#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr std::uint32_t TOKEN_HEADING = 84;
constexpr std::uint32_t TOKEN_MARKER = 107;

constexpr std::size_t CARD = 1;
constexpr std::size_t MARKER = 2;

class Gyro : public gauge_test::HostTest {
  protected:
    host::Gauge& gyro = place("TarvicM", "Gyro");
    const host::ElementState& at(std::size_t i) { return element(gyro, i); }
};

TEST_F(Gyro, ElementTree) {
    const gauge_test::FailureList frozen = {GAUGE_GYRO_HEADING / FREEZE, VACUUM / FREEZE,
                                            ENGINE / FREEZE};
    const Sprite card = {
        .texture = {0.95f, 0.95f}, .x_scale = 0, .y_scale = 0, .rotation_scale = 1};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 384, {0, 0},     {0, 0},     T,          none,   {},          NO_CB, {}},
        {1, SPRITE, 385, {18, 16},   {150, 150}, T | E | BL, frozen, {0, 0, 84},  NO_CB, card},
        {2, NEEDLE, 388, {150, 150}, {15, 130},  T | E | BL, frozen, {107},       CB,    Needle{0, 0}},
    };
    // clang-format on
    gauge_test::expect_element_tree(gyro, rows);
}

TEST_F(Gyro, MouseTree) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,                 0xAB34, {}},
        {1, GROUP, {10, 260, 60, 50},  NO_CURSOR, 0,                 0xAB35, {}},
        {2, AREA,  {0, 0, 29, 49},     DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10156)},
        {2, AREA,  {30, 0, 29, 49},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x10155)},
        {1, END_GROUP},
        {1, GROUP, {240, 260, 60, 50}, NO_CURSOR, 0,                 0xAB33, {}},
        {2, AREA,  {0, 0, 29, 49},     DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10158)},
        {2, AREA,  {30, 0, 29, 49},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x10157)},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(gyro.header(), rows);
}

// The card takes the heading as its rotation unchanged; the marker stands (setting - heading)
// degrees clockwise of twelve o'clock, unwrapped. The marker bitmap points up, so the drawn
// needle angle is the value itself.
struct MarkerCase {
    const char* name;
    double heading, setting;
    double marker;
};

class GyroMarker : public Gyro, public testing::WithParamInterface<MarkerCase> {};

TEST_P(GyroMarker, StandsAtTheSettingRelativeToTheHeading) {
    set(TOKEN_HEADING, GetParam().heading);
    set(TOKEN_MARKER, GetParam().setting);
    host_.update();
    EXPECT_DOUBLE_EQ(at(CARD).rotation, GetParam().heading);
    EXPECT_DOUBLE_EQ(at(MARKER).value, GetParam().marker);
    // With no table the value is the drawn angle, clockwise from twelve o'clock, whatever turn
    // it lies in: -340 draws the marker 20 degrees right of the top.
    EXPECT_DOUBLE_EQ(at(MARKER).angle, GetParam().marker);
}

INSTANTIATE_TEST_SUITE_P(All, GyroMarker,
                         testing::Values(MarkerCase{"east_marker_120", 90, 120, 30},
                                         MarkerCase{"across_north_unwrapped", 350, 10, -340},
                                         MarkerCase{"on_the_heading", 245, 245, 0},
                                         MarkerCase{"behind", 0, 180, 180},
                                         MarkerCase{"beyond_a_turn", 10, 720, 710}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gyro, MarkerFollowsTheHeadingAloneAtEveryUpdate) {
    set(TOKEN_MARKER, 100);
    set(TOKEN_HEADING, 40);
    host_.update();
    EXPECT_DOUBLE_EQ(at(MARKER).value, 60);
    set(TOKEN_HEADING, 70);
    host_.update();
    EXPECT_DOUBLE_EQ(at(MARKER).value, 30);
}

TEST_F(Gyro, CardAndMarkerFreezeOnEachFailure) {
    for (FAILURE_KEY key : {FAIL_GAUGE_GYRO_HEADING, FAIL_SYSTEM_VACUUM, FAIL_SYSTEM_ENGINE}) {
        host::Host fresh;
        host::Gauge& g = fresh.place(fresh.load(gauge_test::module_path("TarvicM")), "Gyro", "g");
        fresh.variables().set(TOKEN_HEADING, 90);
        fresh.variables().set(TOKEN_MARKER, 120);
        fresh.update();
        fresh.set_failed(key, true);
        fresh.variables().set(TOKEN_HEADING, 180);
        fresh.variables().set(TOKEN_MARKER, 200);
        fresh.update();
        EXPECT_EQ(g.elements().at(0).failure, FAIL_ACTION_NONE) << key;
        for (std::size_t i : {CARD, MARKER})
            EXPECT_EQ(g.elements().at(i).failure, FAIL_ACTION_FREEZE) << key << " " << i;
        EXPECT_DOUBLE_EQ(g.elements().at(CARD).rotation, 90) << key;
        EXPECT_DOUBLE_EQ(g.elements().at(MARKER).value, 30) << key;
    }
}

class GyroKnob : public Gyro, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(GyroKnob, RepeatsItsKeyEventWhileHeld) {
    gauge_test::expect_key_area(host_, gyro, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    All, GyroKnob,
    testing::Values(
        gauge_test::KeyArea{"left_knob_left_half", 10, 260, 0x10156, DOWN, true, 0xAB35},
        gauge_test::KeyArea{"left_knob_left_half_far_corner", 38, 308, 0x10156, DOWN, true, 0xAB35},
        gauge_test::KeyArea{"left_knob_right_half", 40, 260, 0x10155, UP, true, 0xAB35},
        gauge_test::KeyArea{"left_knob_right_half_far_corner", 68, 308, 0x10155, UP, true, 0xAB35},
        gauge_test::KeyArea{"right_knob_left_half", 240, 260, 0x10158, DOWN, true, 0xAB33},
        gauge_test::KeyArea{"right_knob_right_half", 270, 260, 0x10157, UP, true, 0xAB33},
        gauge_test::KeyArea{"right_knob_right_half_far_corner", 298, 308, 0x10157, UP, true,
                            0xAB33}),
    [](const auto& info) { return std::string(info.param.name); });

// In each knob (group x 0..59, y 0..49) the column between the halves, the last column and the
// bottom row answer no click; the rest of the gauge has no area at all.
TEST_F(Gyro, GapsInAndAroundTheKnobsAnswerNoClick) {
    for (int knob_x : {10, 240}) {
        for (int y = 0; y < 50; ++y) {
            for (int x : {29, 59})
                EXPECT_FALSE(host_.click(gyro, knob_x + x, 260 + y).hit)
                    << knob_x + x << "," << 260 + y;
        }
        for (int x = 0; x < 60; ++x)
            EXPECT_FALSE(host_.click(gyro, knob_x + x, 309).hit) << knob_x + x << ",309";
        EXPECT_EQ(host_.help_at(gyro, knob_x + 29, 280)->help_id, knob_x == 10 ? 0xAB35u : 0xAB33u);
    }
    for (auto [x, y] : {std::pair{150, 150}, {150, 300}, {5, 5}, {9, 280}, {75, 280}, {150, 259}})
        EXPECT_FALSE(host_.click(gyro, x, y).hit) << x << "," << y;
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

}  // namespace
