// Solmen2's panel-window gauges: the sixteen single toggles, the icon buttons, the window
// switchers and "OpenPanel", each checked against its row: records, the window calls of a click
// in each area (and none between the areas), and the result a click returns.
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;
using Calls = std::vector<std::string>;

// One area of a gauge and the window calls a click anywhere in it makes, in order.
struct Area {
    Box box;
    Calls calls;
};

struct WindowCase {
    const char* name;
    std::uint32_t size_mm;
    std::int32_t image;
    std::vector<Area> areas;
};

WindowCase toggle(const char* name, int ident) {
    return {name, 30, 352, {{{0, 0, 49, 49}, {"toggle " + std::to_string(ident)}}}};
}

// clang-format off
const Calls kToggleOpen = {
    "close 0", "close 75", "close 225", "close 1100", "close 1110", "close 1001", "close 85",
    "close 1003", "close 1004", "close 1002", "close 1005", "close 1006", "close 1007",
    "close 1008", "close 1010", "close 1009", "close 200", "open 25"};

const WindowCase kCases[] = {
    toggle("Toggle10", 10),     toggle("Toggle20", 20),     toggle("Toggle25", 25),
    toggle("Toggle30", 30),     toggle("Toggle40", 40),     toggle("Toggle45", 45),
    toggle("Toggle50", 50),     toggle("Toggle55", 55),     toggle("Toggle65", 65),
    toggle("Toggle75", 75),     toggle("Toggle200", 200),   toggle("Toggle1009", 1009),
    toggle("Toggle1011", 1011), toggle("Toggle1040", 1040), toggle("Toggle1100", 1100),
    toggle("Toggle1110", 1110),
    {"ToggleOpen1012", 30, 352, {{{0, 0, 49, 49},
        {"close 25", "close 20", "close 0", "open 1012"}}}},
    {"ToggleIcon", 18, 354, {{{0, 0, 18, 16}, {"toggle 200"}},
                             {{0, 18, 18, 16}, {"toggle 45"}},
                             {{0, 37, 18, 16}, {"toggle 65"}}}},
    {"ToggleRadio", 18, 356, {{{0, 0, 49, 49}, {"toggle 50"}}}},
    {"ToggleOpen", 30, 352, {{{0, 0, 49, 49}, kToggleOpen}}},
    {"ToggleClose", 30, 352, {{{0, 0, 49, 49}, {"close 25", "open 65", "open 0"}}}},
    {"ToggleIconVFR", 18, 358, {{{0, 0, 18, 16}, {"toggle 1009"}},
                                {{0, 18, 18, 16}, {"toggle 45"}},
                                {{0, 37, 18, 16}, {"toggle 65"}}}},
};
// clang-format on

std::string call_text(const host::WindowCall& call) {
    return std::string(host::to_string(call.call)) + " " + std::to_string(call.ident);
}

class WindowGauge : public gauge_test::HostTest, public testing::WithParamInterface<WindowCase> {
  protected:
    host::Gauge& gauge = place("Solmen2", GetParam().name);

    // The window calls of a click at (x, y), and the click's result.
    Calls click(int x, int y, std::optional<BOOL>* result = nullptr) {
        host_.take_events();
        const host::ClickRecord record = host_.click(gauge, x, y);
        if (result != nullptr) *result = record.result;
        Calls out;
        for (const host::WindowCall& call : host_.take_events().window_calls)
            out.push_back(call_text(call));
        return out;
    }
};

TEST_P(WindowGauge, RecordsFollowTheRow) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(gauge.header().size_x_mm, c.size_mm);
    EXPECT_EQ(gauge.header().gauge_callback, nullptr);
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, c.image, {0, 0}, {0, 0}, T, none, {}, NO_CB, {}},
    };
    gauge_test::expect_element_tree(gauge, elements);

    std::vector<MouseRow> mouse = {{0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0, {}}};
    for (const Area& a : c.areas) mouse.push_back({1, AREA, a.box, HAND, LEFT_CLICK, 0, CB});
    mouse.push_back({0, END_GROUP});
    mouse.push_back({0, END_OF_LIST});
    gauge_test::expect_mouse_tree(gauge.header(), mouse);
}

// A click at each corner of an area makes exactly the area's calls, whatever the windows' states
// (a second click repeats them); a click just right of or below an area makes none (every area
// of these gauges borders on the gauge's edge or a gap), and no point shows a help id.
TEST_P(WindowGauge, EachClickMakesItsAreasCallsInOrder) {
    for (const Area& a : GetParam().areas) {
        const Box& b = a.box;
        EXPECT_EQ(click(b.x, b.y), a.calls) << b.y;
        EXPECT_EQ(click(b.x + b.w - 1, b.y + b.h - 1), a.calls) << b.y;
        EXPECT_EQ(click(b.x + b.w / 2, b.y + b.h / 2), a.calls) << b.y;
        EXPECT_TRUE(click(b.x + b.w, b.y).empty()) << b.y;
        EXPECT_TRUE(click(b.x, b.y + b.h).empty()) << b.y;
        const auto help = host_.help_at(gauge, b.x, b.y);
        EXPECT_FALSE(help && (help->help_id != 0 || !help->tooltip.empty()));
    }
}

// Each click returns the result of its last window call: every call but the last one refused,
// then only the last one refused.
TEST_P(WindowGauge, ReturnsTheResultOfTheLastCall) {
    for (const Area& a : GetParam().areas) {
        const std::string last = a.calls.back();
        for (BOOL last_result : {TRUE, FALSE}) {
            host_.window_service = [&](host::WindowCallKind kind, std::uint32_t ident) {
                const bool is_last = call_text({kind, ident, 0}) == last;
                return is_last ? last_result : !last_result;
            };
            std::optional<BOOL> result;
            click(a.box.x, a.box.y, &result);
            EXPECT_EQ(result, last_result) << a.box.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Solmen2, WindowGauge, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The icon buttons take no click on the rows between their areas, although the middle area
// (over nothing drawn) does toggle window 45.
TEST(WindowGauges, IconButtonsTakeNoClickBetweenTheirAreas) {
    for (const char* name : {"ToggleIcon", "ToggleIconVFR"}) {
        host::Host host;
        host::Gauge& g = host.place(host.load(gauge_test::module_path("Solmen2")), name, name);
        for (int y : {16, 17, 34, 35, 36}) EXPECT_FALSE(host.click(g, 9, y).hit) << name << y;
        EXPECT_TRUE(host.take_events().window_calls.empty()) << name;
    }
}

// The window state the calls leave: two clicks on a toggle open and close its window again;
// "ToggleClose" closes 25 and opens 65 and 0.
TEST(WindowGauges, TogglesAndSwitchersLeaveTheHostsWindowState) {
    host::Host host;
    host::Module& module = host.load(gauge_test::module_path("Solmen2"));
    host::Gauge& toggle = host.place(module, "Toggle1011", "Toggle1011");
    host::Gauge& close = host.place(module, "ToggleClose", "ToggleClose");
    host.click(toggle, 10, 10);
    EXPECT_TRUE(host.window_open(1011));
    host.click(toggle, 10, 10);
    EXPECT_FALSE(host.window_open(1011));

    host.set_window_open(25, true);
    host.click(close, 10, 10);
    EXPECT_FALSE(host.window_open(25));
    EXPECT_TRUE(host.window_open(65));
    EXPECT_TRUE(host.window_open(0));
}

// ---------------------------------------------------------------------------------------------
// "OpenPanel"

const Calls kPanelSetUp = {"open 25",   "close 25",   "open 1100", "close 1100",
                           "open 1110", "close 1110", "open 50",   "close 50",
                           "open 200",  "close 200",  "open 0",    "open 65"};

Calls window_calls(host::Host& host) {
    Calls out;
    for (const host::WindowCall& call : host.take_events().window_calls)
        out.push_back(call_text(call));
    return out;
}

TEST(OpenPanel, RecordsHaveNoMouseTreeAndAGaugeCallback) {
    host::Host host;
    host::Gauge& gauge =
        host.place(host.load(gauge_test::module_path("Solmen2")), "OpenPanel", "OpenPanel");
    EXPECT_EQ(gauge.header().size_x_mm, 30u);
    EXPECT_NE(gauge.header().gauge_callback, nullptr);
    EXPECT_EQ(gauge.header().mouse_rect, nullptr);
    const ElementRow elements[] = {
        {0, STATIC, 352, {0, 0}, {0, 0}, T, none, {}, NO_CB, {}},
    };
    gauge_test::expect_element_tree(gauge, elements);
    host.take_events();
    EXPECT_FALSE(host.click(gauge, 25, 25).hit);
    EXPECT_TRUE(window_calls(host).empty());
}

// Placing the gauge installs it (PANEL_SERVICE_PRE_INSTALL, which makes no call) and initialises
// it: the twelve calls are made once. Later services, a second instance and updates make none;
// a fresh load of the module makes them again.
TEST(OpenPanel, MakesItsSetUpOnceWhileTheModuleIsLoaded) {
    host::Host host;
    host::Module& module = host.load(gauge_test::module_path("Solmen2"));
    host::Gauge& first = host.place(module, "OpenPanel", "first");
    EXPECT_EQ(window_calls(host), kPanelSetUp);
    EXPECT_TRUE(host.window_open(0));
    EXPECT_TRUE(host.window_open(65));
    for (int w : {25, 1100, 1110, 50, 200}) EXPECT_FALSE(host.window_open(w)) << w;

    for (std::int32_t service :
         {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_INSTALL, PANEL_SERVICE_PRE_UPDATE, 0, -1})
        host.service(first, service);
    host.place(module, "OpenPanel", "second");
    host.update(3);
    EXPECT_TRUE(window_calls(host).empty());

    host.place(host.load(gauge_test::module_path("Solmen2")), "OpenPanel", "fresh");
    EXPECT_EQ(window_calls(host), kPanelSetUp);
}

}  // namespace
