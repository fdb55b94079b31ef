// The TarvicM module: its Linkage, gauge headers and default routines, and the statics it keeps
// apart from Tarvic0's, whose callbacks it shares.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

class TarvicM : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("TarvicM");
};

TEST_F(TarvicM, LinkageListsTheFiveInstrumentsInOrder) {
    gauge_test::expect_linkage(
        module_, {{"Vsi", 115}, {"Asi", 115}, {"Altimetro", 115}, {"Turn", 115}, {"Gyro", 115}});
}

TEST_F(TarvicM, DefaultRoutinesOfEveryGaugeActOnTheVsiFace) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

// Both modules compile the same altimeter callbacks in. Tarvic0's readout switch belongs to
// Tarvic0 alone: TarvicM's altimeter has no readout and no area that could reach a switch, and
// its pointers and card read the same host values whatever Tarvic0's switch holds.
TEST_F(TarvicM, AltimeterKeepsNoStateSharedWithTarvic0) {
    host::Gauge& tarvic0 = host_.place(load("Tarvic0"), "Altimetro", "tarvic0");
    host::Gauge& tarvicm = host_.place(module_, "Altimetro", "tarvicm");
    constexpr std::size_t TARVIC0_READOUT = 5;
    host_.variables().set(74, 12345.6);
    host_.variables().set(76, 29.92);

    ASSERT_TRUE(host_.click(tarvic0, 150, 180).hit);  // Tarvic0's readout on
    for (int y = 0; y < 240; y += 10)
        EXPECT_FALSE(host_.click(tarvicm, 150, y).hit) << "TarvicM dial at y " << y;
    host_.update();
    EXPECT_EQ(std::string(element(tarvic0, TARVIC0_READOUT).text.data()), "29.92");

    ASSERT_TRUE(host_.click(tarvic0, 150, 180).hit);  // and off again
    host_.update();
    EXPECT_EQ(std::string(element(tarvic0, TARVIC0_READOUT).text.data()), "");
    ASSERT_EQ(tarvicm.elements().size(), 5u);  // face, card, three pointers: no readout
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(element(tarvicm, i).value, element(tarvic0, i).value) << i;
}

}  // namespace
