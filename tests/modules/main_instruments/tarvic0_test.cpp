// The Tarvic0 module: its Linkage, gauge headers and default routines.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

class Tarvic0 : public gauge_test::HostTest {
  protected:
    // Loaded afresh by each test's fixture.
    host::Module& module_ = load("Tarvic0");
};

TEST_F(Tarvic0, LinkageListsTheEightInstrumentsInOrder) {
    // Order and sizes in millimetres both count; Rpm's 115 and Succion's 70 agree with the header
    // sizes their own tests check.
    gauge_test::expect_linkage(module_, {{"Vsi", 115},
                                         {"Rpm", 115},
                                         {"Altimetro", 115},
                                         {"Man", 115},
                                         {"Turn", 115},
                                         {"hsi", 120},
                                         {"Succion", 70},
                                         {"Amps", 80}});
}

TEST_F(Tarvic0, DefaultRoutinesOfEveryGaugeActOnTheVsiFace) {
    // Vsi is first in the linkage, so every gauge's default routines are expected to act on its
    // face.
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

}  // namespace
