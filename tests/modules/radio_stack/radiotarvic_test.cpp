// The RadioTarvic module: its Linkage, gauge headers, default routines and statics.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

// Loads the module without placing a gauge, and each test places the radios it needs.
class RadioTarvic : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("RadioTarvic");
};

// Each entry is checked by name, width in millimetres and position; RadioTrans comes first, and it
// is the gauge the default routines act on below.
TEST_F(RadioTarvic, LinkageListsTheSevenRadiosInOrder) {
    gauge_test::expect_linkage(module_, {{"RadioTrans", 400},
                                         {"RadioDME", 200},
                                         {"RadioAP", 400},
                                         {"RadioAudio", 400},
                                         {"RadioCom2Nav2", 400},
                                         {"RadioAdf", 400, true},
                                         {"RadioCom1Nav1", 400}});
}

TEST_F(RadioTarvic, DefaultRoutinesOfEveryGaugeActOnTheTransponderFace) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

// These two radios keep separate power switches: turning the second off and the first back on
// leaves the first showing its frequency while the second's element 4 is hidden.
TEST_F(RadioTarvic, EachRadioKeepsItsOwnPowerSwitch) {
    host::Gauge& com1 = host_.place(module_, "RadioCom1Nav1", "com1");
    host::Gauge& com2 = host_.place(module_, "RadioCom2Nav2", "com2");
    set(23, 0x2345);
    host_.click(com1, 50, 100);  // first radio off
    host_.update();
    EXPECT_EQ(std::string(element(com1, 2).text.data()), "");
    EXPECT_FALSE(element(com2, 4).hidden());
    host_.click(com2, 90, 250);  // second radio off, first back on
    host_.click(com1, 65, 100);
    host_.update();
    EXPECT_EQ(std::string(element(com1, 2).text.data()), "123.45");
    EXPECT_TRUE(element(com2, 4).hidden());
}

// Placing by module name loads the module anew, and the new load does not see the switch turned
// off in the earlier one.
TEST_F(RadioTarvic, AFreshLoadStartsFromTheInitialState) {
    host::Gauge& com2 = host_.place(module_, "RadioCom2Nav2", "com2");
    host_.click(com2, 90, 250);
    host_.update();
    EXPECT_TRUE(element(com2, 4).hidden());
    host::Gauge& fresh = place("RadioTarvic", "RadioCom2Nav2");
    host_.update();
    EXPECT_FALSE(element(fresh, 4).hidden());
}

}  // namespace
