// The Solmen3 module: its Linkage, gauge headers and default routines.
#include "gauge_test.h"

namespace {

class Solmen3 : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen3");
};

TEST_F(Solmen3, LinkageListsTheFuelSelectorThenTheGearLever) {
    gauge_test::expect_linkage(module_, {{"PanelFuel", 500, true}, {"GearPos", 80}});
}

TEST_F(Solmen3, DefaultRoutinesOfEveryGaugeActOnTheFuelPlacard) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

}  // namespace
