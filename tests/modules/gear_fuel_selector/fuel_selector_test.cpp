// "PanelFuel" of Solmen3: the placard and its handle, the three selector zones, the close mark
// and the one-shot start-up key event.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr std::uint32_t TOKEN_FUEL_SELECTOR = 307;
constexpr std::uint32_t KEY_FUEL_LEFT = 0x101A5;
constexpr std::uint32_t WINDOW_FUEL = 40;
constexpr std::size_t HANDLE = 1;

class PanelFuel : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen3");
    host::Gauge& fuel = host_.place(module_, "PanelFuel", "PanelFuel");
};

TEST_F(PanelFuel, Tables) {
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 256, {0, 0},   {0, 0}, T,     none, {},    NO_CB, {}},
        {1, ICON,   322, {79, 78}, {0, 0}, T | E, none, {307}, CB,    Icon{3}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},      NO_CURSOR, 0,          0xAB2D, {}},
        {1, AREA,  {50, 50, 90, 90},  HAND,      LEFT_CLICK, 0,      key(0x101A5)},
        {1, AREA,  {50, 160, 90, 90}, HAND,      LEFT_CLICK, 0,      key(0x101A3)},
        {1, AREA,  {160, 50, 90, 90}, HAND,      LEFT_CLICK, 0,      key(0x101A6)},
        {1, AREA,  {270, 10, 25, 30}, HAND,      LEFT_CLICK, 0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(fuel, elements);
    gauge_test::expect_mouse_tree(fuel.header(), mouse);
}

// The selector arrives as an integer and is read unsigned: OFF only for 0, RIGHT TANK only for
// 3, LEFT TANK for everything else (the host's -1 is 0xFFFFFFFF).
TEST_F(PanelFuel, HandleFollowsTheTankSelector) {
    const struct {
        double selector;
        int image;
    } cases[] = {{0, 322}, {1, 323}, {2, 323}, {3, 324}, {7, 323}, {4, 323}, {-1, 323}};
    for (const auto& c : cases) {
        set(TOKEN_FUEL_SELECTOR, c.selector);
        host_.update();
        EXPECT_EQ(322 + element(fuel, HANDLE).image_index, c.image) << c.selector;
    }
}

class FuelZone : public PanelFuel, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(FuelZone, SendsItsSelectorEvent) {
    host_.take_events();  // the start-up event of placing the gauge
    gauge_test::expect_key_area(host_, fuel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    All, FuelZone,
    testing::Values(
        gauge_test::KeyArea{"left_tank", 50, 50, 0x101A5, HAND, false, 0xAB2D},
        gauge_test::KeyArea{"left_tank_far_corner", 139, 139, 0x101A5, HAND, false, 0xAB2D},
        gauge_test::KeyArea{"off", 50, 160, 0x101A3, HAND, false, 0xAB2D},
        gauge_test::KeyArea{"off_far_corner", 139, 249, 0x101A3, HAND, false, 0xAB2D},
        gauge_test::KeyArea{"right_tank", 160, 50, 0x101A6, HAND, false, 0xAB2D},
        gauge_test::KeyArea{"right_tank_far_corner", 249, 139, 0x101A6, HAND, false, 0xAB2D}),
    [](const auto& info) { return std::string(info.param.name); });

// The close mark toggles window 40, so a second click opens it again, and passes the host's
// result on; a refusing service's FALSE comes back as the click's result.
TEST_F(PanelFuel, CloseMarkTogglesWindow40AndReturnsTheResult) {
    host_.set_window_open(WINDOW_FUEL, true);
    host_.take_events();
    for (auto [x, y] : {std::pair{270, 10}, {294, 39}}) {
        const auto click = host_.click(fuel, x, y);
        ASSERT_TRUE(click.result) << x << "," << y;
        EXPECT_EQ(*click.result, TRUE);
    }
    EXPECT_TRUE(host_.window_open(WINDOW_FUEL));
    const auto calls = host_.take_events().window_calls;
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.call, host::WindowCallKind::Toggle);
        EXPECT_EQ(call.ident, WINDOW_FUEL);
    }
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(host_.click(fuel, 280, 20).result, std::optional<BOOL>(FALSE));
}

TEST_F(PanelFuel, ClicksOutsideTheFourAreasDoNothing) {
    host_.take_events();
    for (auto [x, y] : {std::pair{0, 0},
                        {49, 100},
                        {140, 100},
                        {159, 100},
                        {100, 155},
                        {200, 200},
                        {250, 100},
                        {269, 20},
                        {295, 20},
                        {280, 40},
                        {305, 289}}) {
        EXPECT_FALSE(host_.click(fuel, x, y).hit) << x << "," << y;
        EXPECT_EQ(host_.help_at(fuel, x, y)->help_id, 0xAB2Du) << x << "," << y;
    }
    const auto log = host_.take_events();
    EXPECT_TRUE(log.key_events.empty());
    EXPECT_TRUE(log.window_calls.empty());
}

// ---------------------------------------------------------------------------------------------
// The start-up event: the left tank's, with value 1, once per load of the module.

std::vector<std::pair<std::uint32_t, std::uint32_t>> key_events(host::Host& host) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const host::KeyEvent& e : host.take_events().key_events) out.emplace_back(e.id, e.value);
    return out;
}
using Events = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST(PanelFuelStartUp, FirstInitialisationOfALoadSendsTheLeftTankEventOnce) {
    host::Host host;
    host::Module& first = host.load(gauge_test::module_path("Solmen3"));
    host.place(first, "GearPos", "gear");
    EXPECT_EQ(key_events(host), Events{});
    host::Gauge& fuel = host.place(first, "PanelFuel", "fuel");
    EXPECT_EQ(key_events(host), (Events{{KEY_FUEL_LEFT, 1}}));

    // Nothing more from this load: a second instance, the services again, updates.
    host::Gauge& again = host.place(first, "PanelFuel", "fuel2");
    for (host::Gauge* g : {&fuel, &again})
        for (std::int32_t service : {PANEL_SERVICE_PRE_INSTALL, PANEL_SERVICE_PRE_INITIALIZE,
                                     PANEL_SERVICE_PRE_UPDATE, 0, 1, 3, 5, 7, 8, 13})
            host.service(*g, service);
    host.update(3);
    EXPECT_EQ(key_events(host), Events{});

    // A fresh load of the module starts with the flag set again.
    host::Module& second = host.load(gauge_test::module_path("Solmen3"));
    host.place(second, "PanelFuel", "fuel3");
    EXPECT_EQ(key_events(host), (Events{{KEY_FUEL_LEFT, 1}}));
}

// Before any initialisation, install and the other services send nothing; the first
// PRE_INITIALIZE does, whichever instance it reaches.
TEST(PanelFuelStartUp, OnlyPreInitializeSends) {
    host::Host host;
    host::Module& module = host.load(gauge_test::module_path("Solmen3"));
    GAUGEHDR* header = module.gauges().at(0);
    for (std::int32_t service : {PANEL_SERVICE_PRE_INSTALL, PANEL_SERVICE_PRE_UPDATE, 0, 1, 3, 5})
        header->gauge_callback(header, service, nullptr);
    EXPECT_EQ(key_events(host), Events{});
    host.place(module, "PanelFuel", "fuel");
    EXPECT_EQ(key_events(host), (Events{{KEY_FUEL_LEFT, 1}}));
}

}  // namespace
