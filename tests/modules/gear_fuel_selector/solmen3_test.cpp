// The Solmen3 module: its Linkage, gauge headers and default routines.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

class Solmen3 : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen3");
};

TEST_F(Solmen3, LinkageListsTheFuelSelectorThenTheGearLever) {
    struct Header {
        std::string name;
        std::uint32_t size_mm;
        bool callback;
    };
    const std::vector<Header> expected = {{"PanelFuel", 500, true}, {"GearPos", 80, false}};
    const GAUGESLINKAGE& linkage = module_.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.link_version, 0x900u);
    ASSERT_EQ(module_.gauges().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const GAUGEHDR& header = *module_.gauges()[i];
        EXPECT_EQ(header.gauge_name, expected[i].name);
        EXPECT_EQ(header.gauge_header_version, 0x320u) << expected[i].name;
        EXPECT_EQ(header.size_x_mm, expected[i].size_mm) << expected[i].name;
        EXPECT_EQ(header.gauge_callback != nullptr, expected[i].callback) << expected[i].name;
        EXPECT_NE(header.mouse_rect, nullptr) << expected[i].name;
    }
}

TEST_F(Solmen3, DefaultRoutinesOfEveryGaugeActOnTheFuelPlacard) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

}  // namespace
