// What "Rpm" and "Man" share: the upper part of either dial toggles panel window 1009, the lower
// part flips the dial's own readout switch and returns the switch's previous value.
#include <string>

#include "gauge_test.h"

namespace {

struct Dial {
    const char* gauge;
    std::uint32_t token;  // the readout's variable
    double value;         // a token value
    const char* text;     // and its readout
    std::size_t readout;  // pre-order index of the readout
    std::uint32_t help;
};

const Dial kDials[] = {
    {"Rpm", 390, 1800, "1800", 7, 0xAB58},
    {"Man", 391, 24.3 / 0.014139, "24", 2, 0xAB46},  // 24.3 inHg
};

class EngineDial : public gauge_test::HostTest, public testing::WithParamInterface<Dial> {
  protected:
    const Dial& dial = GetParam();
    host::Gauge& gauge = place("Tarvic0", dial.gauge);
    std::string readout() { return element(gauge, dial.readout).text.data(); }
};

TEST_P(EngineDial, ReadoutIsBlankUntilTheFirstClickOnTheLowerDial) {
    set(dial.token, dial.value);
    host_.update();
    EXPECT_EQ(readout(), "");
    const auto on = host_.click(gauge, 150, 180);
    host_.update();
    EXPECT_EQ(on.result, 0);  // the switch's value before the click
    EXPECT_EQ(readout(), dial.text);
    const auto off = host_.click(gauge, 0, 239);
    host_.update();
    EXPECT_EQ(off.result, 1);
    EXPECT_EQ(readout(), "");
    EXPECT_TRUE(host_.take_events().window_calls.empty());
}

TEST_P(EngineDial, UpperDialTogglesWindow1009AndReturnsTheHostResult) {
    set(dial.token, dial.value);
    EXPECT_EQ(host_.click(gauge, 150, 60).result, TRUE);
    EXPECT_TRUE(host_.window_open(1009));
    EXPECT_EQ(host_.click(gauge, 0, 0).result, TRUE);
    EXPECT_FALSE(host_.window_open(1009));
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(host_.click(gauge, 299, 129).result, FALSE);
    host_.update();
    EXPECT_EQ(readout(), "");  // the readout switch is untouched
    const auto log = host_.take_events();
    ASSERT_EQ(log.window_calls.size(), 3u);
    for (const auto& call : log.window_calls) {
        EXPECT_EQ(call.ident, 1009u);
        EXPECT_EQ(call.call, host::WindowCallKind::Toggle);
    }
}

// Between the two areas, right of them and below them nothing answers; the help id covers the
// whole gauge.
TEST_P(EngineDial, StripsOutsideTheAreasAnswerNoClick) {
    for (auto [x, y] : {std::pair{150, 130}, {150, 139}, {300, 60}, {300, 180}, {150, 240}})
        EXPECT_FALSE(host_.click(gauge, x, y).hit) << x << "," << y;
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    for (auto [x, y] : {std::pair{150, 135}, {150, 60}, {150, 180}})
        EXPECT_EQ(host_.help_at(gauge, x, y)->help_id, dial.help) << x << "," << y;
}

// Each dial has a switch of its own, shared by every instance of it in the module; another copy
// of the module keeps its own.
TEST_P(EngineDial, EachDialHasItsOwnReadoutSwitch) {
    const Dial& other = GetParam().gauge == std::string("Rpm") ? kDials[1] : kDials[0];
    host::Gauge& other_dial = host_.place(gauge.module(), other.gauge, "other_dial");
    host::Gauge& same_dial = host_.place(gauge.module(), dial.gauge, "same_dial");
    host::Gauge& other_module = host_.place(load("Tarvic0"), dial.gauge, "other_module");
    set(dial.token, dial.value);
    set(other.token, other.value);
    host_.click(gauge, 150, 180);
    host_.update();
    EXPECT_EQ(readout(), dial.text);
    EXPECT_STREQ(element(same_dial, dial.readout).text.data(), dial.text);
    EXPECT_STREQ(element(other_dial, other.readout).text.data(), "");
    EXPECT_STREQ(element(other_module, dial.readout).text.data(), "");
}

INSTANTIATE_TEST_SUITE_P(All, EngineDial, testing::ValuesIn(kDials),
                         [](const auto& info) { return std::string(info.param.gauge); });

// Both dials toggle the one window: the tachometer opens it, the manifold gauge closes it.
TEST(EngineDials, ShareWindow1009) {
    host::Host host;
    host::Module& module = host.load(gauge_test::module_path("Tarvic0"));
    host::Gauge& rpm = host.place(module, "Rpm", "rpm");
    host::Gauge& man = host.place(module, "Man", "man");
    host.click(rpm, 150, 60);
    EXPECT_TRUE(host.window_open(1009));
    host.click(man, 150, 60);
    EXPECT_FALSE(host.window_open(1009));
}

}  // namespace
