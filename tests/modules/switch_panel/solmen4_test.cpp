// The Solmen4 module: its Linkage, gauge headers and default routines.
#include "gauge_test.h"

namespace {

// Fixture that binds module_ to the loaded "Solmen4" module while it is constructed, so every test
// starts with a freshly loaded module.
class Solmen4 : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen4");
};

TEST_F(Solmen4, LinkageListsItsGaugesInOrder) {
    // The expected entries are in order, so a reordered Linkage fails even when the names and
    // sizes match; only "SWtrim" gives the third value, true.
    gauge_test::expect_linkage(module_, {{"SWland", 30},
                                         {"SWnav", 30},
                                         {"SWstrobe", 30},
                                         {"SWpitotheat", 30},
                                         {"SWavionics", 20},
                                         {"PanelC", 508},
                                         {"SWpanellight", 70},
                                         {"SWmaster", 30},
                                         {"SWfuelp", 15},
                                         {"SWpanel0", 70},
                                         {"SWpanel1", 70},
                                         {"Flap", 115},
                                         {"FlapTrimInd", 56},
                                         {"SWtrim", 30, true},
                                         {"SWnop", 30},
                                         {"Succion", 70}});
}

TEST_F(Solmen4, DefaultRoutinesActOnTheFirstGauge) {
    // The first gauge in this Linkage is "SWland" (size 30), so the default routines are checked
    // against that gauge.
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

}  // namespace
