// The Solmen7 module: its Linkage and gauge headers, and "swgpsnav", the GPS/NAV switch.
#include <algorithm>
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr std::uint32_t TOKEN_GPS_NAV = 848;

class Solmen7 : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen7");
};

TEST_F(Solmen7, LinkageListsItsGaugesInOrder) {
    gauge_test::expect_linkage(module_, {{"TrimVmove", 20},
                                         {"ElevadorTrim", 10},
                                         {"RudderTrim", 100},
                                         {"TrimHmove", 200},
                                         {"Egt", 60},
                                         {"fuelWL", 70},
                                         {"fuelWR", 70},
                                         {"swgpsnav", 30}});
}

TEST_F(Solmen7, DefaultRoutinesActOnTheFirstGauge) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

// ---------------------------------------------------------------------------------------------
// "swgpsnav": a plain switch over token 848.

class GpsNavSwitch : public gauge_test::HostTest {
  protected:
    host::Gauge& sw = place("Solmen7", "swgpsnav");
    int image() { return element(sw, 1).image_index; }
};

TEST_F(GpsNavSwitch, Tables) {
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 402, {0, 0}, {0, 0}, T,     none, {},    NO_CB, {}},
        {1, ICON,   403, {0, 0}, {0, 0}, T | E, none, {848}, NO_CB, Icon{2}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},   NO_CURSOR, 0,          0xAB4D, {}},
        {1, AREA,  {0, 0, 70, 70}, HAND,      LEFT_CLICK, 0,      key(0x10347)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(sw, elements);
    gauge_test::expect_mouse_tree(sw.header(), mouse);
}

// A click sends the event once and moves nothing; the picture follows the token, whoever sets it.
TEST_F(GpsNavSwitch, ClickSendsItsEventAndThePictureFollowsTheToken) {
    host_.update();
    EXPECT_EQ(image(), 0);
    gauge_test::expect_key_area(host_, sw, {"switch", 69, 69, 0x10347, HAND, false, 0xAB4D});
    host_.update();
    EXPECT_EQ(image(), 0);
    set(TOKEN_GPS_NAV, 1);
    host_.update();
    EXPECT_EQ(image(), 1);
    set(TOKEN_GPS_NAV, 0);
    host_.update();
    EXPECT_EQ(image(), 0);
}

TEST_F(GpsNavSwitch, RightColumnsAndBottomRowsTakeNoClick) {
    for (auto [x, y] : {std::pair{70, 0}, {74, 30}, {30, 70}, {0, 72}, {74, 72}})
        EXPECT_FALSE(host_.click(sw, x, y).hit) << x << "," << y;
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

}  // namespace
