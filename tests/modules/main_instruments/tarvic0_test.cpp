// The Tarvic0 module: its Linkage, gauge headers and default routines.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

class Tarvic0 : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Tarvic0");
};

TEST_F(Tarvic0, LinkageListsTheEightInstrumentsInOrder) {
    const GAUGESLINKAGE& linkage = module_.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.link_version, 0x900u);
    std::vector<std::string> names;
    for (GAUGEHDR* header : module_.gauges()) {
        names.emplace_back(header->gauge_name);
        EXPECT_EQ(header->gauge_header_version, 0x320u) << names.back();
        EXPECT_NE(header->mouse_rect, nullptr) << names.back();
        EXPECT_EQ(header->gauge_callback, nullptr) << names.back();
        ASSERT_NE(header->elements_list[0], nullptr) << names.back();
        EXPECT_EQ(header->elements_list[1], nullptr) << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Vsi", "Rpm", "Altimetro", "Man", "Turn", "hsi",
                                               "Succion", "Amps"}));
}

TEST_F(Tarvic0, DefaultRoutinesOfEveryGaugeActOnTheVsiFace) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

}  // namespace
