// "GearPos" of Solmen3: the gear knob up or down after the lever position, and its two zones.
#include <cmath>
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr std::uint32_t TOKEN_GEAR_LEVER = 331;
constexpr std::size_t KNOB = 1;

class GearPos : public gauge_test::HostTest {
  protected:
    host::Gauge& gear = place("Solmen3", "GearPos");
};

TEST_F(GearPos, Tables) {
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 384, {0, 0}, {0, 0}, T,     none, {},    NO_CB, {}},
        {1, ICON,   386, {0, 0}, {0, 0}, T | E, none, {331}, CB,    Icon{2}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,          0xAB30, {}},
        {1, AREA,  {0, 2, 65, 50},   UP,        LEFT_CLICK, 0,      key(0x1021F)},
        {1, AREA,  {0, 55, 65, 50},  DOWN,      LEFT_CLICK, 0,      key(0x10220)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(gear, elements);
    gauge_test::expect_mouse_tree(gear.header(), mouse);
}

TEST_F(GearPos, KnobIsDownOnlyAboveZero) {
    const struct {
        double lever;
        int image;
    } cases[] = {{0, 386}, {-1, 386}, {-0.01, 386}, {NAN, 386}, {0.01, 387}, {1, 387}};
    for (const auto& c : cases) {
        set(TOKEN_GEAR_LEVER, c.lever);
        host_.update();
        EXPECT_EQ(386 + element(gear, KNOB).image_index, c.image) << c.lever;
    }
}

class GearZone : public GearPos, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(GearZone, SendsItsLeverEvent) {
    gauge_test::expect_key_area(host_, gear, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    All, GearZone,
    testing::Values(gauge_test::KeyArea{"up", 0, 2, 0x1021F, UP, false, 0xAB30},
                    gauge_test::KeyArea{"up_far_corner", 64, 51, 0x1021F, UP, false, 0xAB30},
                    gauge_test::KeyArea{"down", 0, 55, 0x10220, DOWN, false, 0xAB30},
                    gauge_test::KeyArea{"down_far_corner", 64, 104, 0x10220, DOWN, false, 0xAB30}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows 0 and 1, 52 to 54 and 105 down, and columns 65 and 66, take no click.
TEST_F(GearPos, GapsAroundTheZonesTakeNoClick) {
    for (int y = 0; y < 123; ++y)
        for (int x = 0; x < 67; ++x) {
            const bool gap = y < 2 || (y >= 52 && y <= 54) || y >= 105 || x >= 65;
            EXPECT_EQ(host_.hit_test(gear, x, y).has_value(), !gap) << x << "," << y;
        }
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

}  // namespace
