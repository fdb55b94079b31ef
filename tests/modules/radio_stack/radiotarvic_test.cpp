// The RadioTarvic module: its Linkage, gauge headers, default routines and statics.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

class RadioTarvic : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("RadioTarvic");
};

TEST_F(RadioTarvic, LinkageListsTheSevenRadiosInOrder) {
    const GAUGESLINKAGE& linkage = module_.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.flags, 0u);
    EXPECT_EQ(linkage.module_version, 0u);
    EXPECT_EQ(linkage.link_version, 0x900u);
    std::vector<std::string> names;
    for (GAUGEHDR* header : module_.gauges()) {
        names.emplace_back(header->gauge_name);
        EXPECT_EQ(header->gauge_header_version, 0x320u) << names.back();
        EXPECT_EQ(header->size_x_mm, names.back() == "RadioDME" ? 200u : 400u) << names.back();
        EXPECT_NE(header->mouse_rect, nullptr) << names.back();
        EXPECT_EQ(header->gauge_callback != nullptr, names.back() == "RadioAdf") << names.back();
        EXPECT_EQ(header->flags, 0u) << names.back();
        EXPECT_EQ(header->user_data, nullptr) << names.back();
        ASSERT_NE(header->elements_list[0], nullptr) << names.back();
        EXPECT_EQ(header->elements_list[0]->type, ELEMENT_TYPE_STATIC_IMAGE) << names.back();
        EXPECT_EQ(header->elements_list[1], nullptr) << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"RadioTrans", "RadioDME", "RadioAP", "RadioAudio",
                                               "RadioCom2Nav2", "RadioAdf", "RadioCom1Nav1"}));
}

TEST_F(RadioTarvic, DefaultRoutinesOfEveryGaugeActOnTheTransponderFace) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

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
