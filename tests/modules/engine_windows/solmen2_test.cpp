// The Solmen2 module: its Linkage, the starter key, the cowl flap, the beacon switch and the
// window toggle of its engine strip (the strip's needles are tested with SolmenVFR's in
// tests/modules/vfr_instruments/, the window gauges in window_gauges_test.cpp).
#include <cmath>
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

class Solmen2 : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen2");
};

TEST_F(Solmen2, LinkageListsItsGaugesInOrder) {
    std::vector<gauge_test::HeaderRow> rows = {{"EngineL", 250}, {"EngineR", 250}};
    for (const char* name :
         {"Toggle10", "Toggle20", "Toggle25", "Toggle30", "Toggle40", "Toggle45", "Toggle50",
          "Toggle55", "Toggle65", "Toggle75", "Toggle200", "Toggle1009", "Toggle1011", "Toggle1040",
          "Toggle1100", "Toggle1110", "ToggleOpen1012"})
        rows.push_back({name, 30});
    rows.insert(rows.end(), {{"ToggleIcon", 18},
                             {"ToggleRadio", 18},
                             {"ToggleOpen", 30},
                             {"ToggleClose", 30},
                             {"start", 50},
                             {"CowlFlap", 142},
                             {"OpenPanel", 30, true, false},
                             {"ToggleIconVFR", 18},
                             {"SWbeaconReco", 30, true}});
    gauge_test::expect_linkage(module_, rows);
}

TEST_F(Solmen2, DefaultRoutinesActOnTheFirstGauge) {
    gauge_test::expect_default_routines_act_on_first_gauge(host_, module_);
}

// ---------------------------------------------------------------------------------------------
// "EngineR": a click above its bottom four rows toggles window 1011.

TEST_F(Solmen2, EngineStripsRightHalfTogglesWindow1011) {
    host::Gauge& strip = host_.place(module_, "EngineR", "EngineR");
    const struct {
        int x, y;
        bool toggles;
    } cases[] = {{0, 0, true},    {400, 60, true},   {799, 114, true},
                 {0, 115, false}, {799, 118, false}, {800, 0, false}};
    for (const auto& c : cases) {
        const host::ClickRecord click = host_.click(strip, c.x, c.y);
        const auto calls = host_.take_events().window_calls;
        if (c.toggles) {
            ASSERT_EQ(calls.size(), 1u) << c.x << "," << c.y;
            EXPECT_EQ(calls[0].call, host::WindowCallKind::Toggle);
            EXPECT_EQ(calls[0].ident, 1011u);
            EXPECT_EQ(click.result, TRUE);
        } else {
            EXPECT_FALSE(click.hit) << c.x << "," << c.y;
            EXPECT_TRUE(calls.empty()) << c.x << "," << c.y;
        }
    }
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(host_.click(strip, 10, 10).result, FALSE);  // the service's result, passed on
}

// ---------------------------------------------------------------------------------------------
// "start": the key switch.

class Starter : public gauge_test::HostTest {
  protected:
    host::Gauge& gauge = place("Solmen2", "start");
    const host::ElementState& key_switch() const { return element(gauge, 1); }
};

TEST_F(Starter, Tables) {
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 384, {0, 0}, {0, 0}, T,     none,            {},    NO_CB, {}},
        {1, ICON,   386, {0, 0}, {0, 0}, T | E, {ENGINE / NONE}, {132}, CB,
         Icon{5, ICON_SWITCH_TYPE_STEP_TO_USING_RANGE}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,                 0xAB45, {}},
        {1, AREA,  {0, 0, 88, 150},   DOWN,     LEFT_CLICK,        0,      key(0x10062)},
        {1, AREA,  {110, 0, 88, 150}, UP,       LEFT_CLICK_REPEAT, 0,      key(0x10063)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(gauge, elements);
    gauge_test::expect_mouse_tree(gauge.header(), mouse);
}

// Token 132 arrives as an unsigned 32-bit integer: 0 to 4 are the key positions, anything else
// (a negative integer is a large unsigned one) shows the key at OFF.
TEST_F(Starter, ShowsTheKeyPositionAndOffForAnythingElse) {
    const struct {
        double token;
        double shown;
    } cases[] = {{0, 0},   {1, 1},  {2, 2},  {3, 3},  {4, 4},
                 {5, 0},   {7, 0},  {-1, 0}, {-4, 0}, {4294967295.0, 0},
                 {3.9, 3}, {NAN, 0}};
    for (const auto& c : cases) {
        set(132, c.token);
        host_.update();
        EXPECT_EQ(key_switch().value, c.shown) << c.token;
    }
}

// The host turns the key one position per update toward the position it reads.
TEST_F(Starter, KeyTurnsOnePositionPerUpdate) {
    set(132, 0);
    host_.update();
    set(132, 4);
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        host_.update();
        shown.push_back(key_switch().image_index);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 4}));
    set(132, 9);  // shows OFF: back one position per update
    host_.update(2);
    EXPECT_EQ(key_switch().image_index, 2);
}

TEST_F(Starter, LeftAreaSendsOnceAndRightAreaRepeatsWhileHeld) {
    gauge_test::expect_key_area(host_, gauge, {"off side", 0, 0, 0x10062, DOWN, false, 0xAB45});
    gauge_test::expect_key_area(host_, gauge, {"off side", 87, 149, 0x10062, DOWN, false, 0xAB45});
    gauge_test::expect_key_area(host_, gauge, {"start side", 110, 0, 0x10063, UP, true, 0xAB45});
    gauge_test::expect_key_area(host_, gauge, {"start side", 197, 149, 0x10063, UP, true, 0xAB45});
    for (auto [x, y] : {std::pair{88, 10}, {109, 149}, {50, 150}, {198, 10}})
        EXPECT_FALSE(host_.click(gauge, x, y, 3).hit) << x << "," << y;
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

// ---------------------------------------------------------------------------------------------
// "CowlFlap"

class CowlFlap : public gauge_test::HostTest {
  protected:
    host::Gauge& gauge = place("Solmen2", "CowlFlap");
};

TEST_F(CowlFlap, Tables) {
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 272, {0, 0}, {0, 0}, T,     none, {},    NO_CB, {}},
        {1, ICON,   274, {0, 0}, {0, 0}, T | E, none, {395}, CB,    Icon{3}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},   NO_CURSOR, 0,          0xAB19, {}},
        {1, AREA,  {0, 0, 70, 30},  UP,       LEFT_CLICK, 0,      key(0x102C3)},
        {1, AREA,  {0, 70, 70, 50}, DOWN,     LEFT_CLICK, 0,      key(0x102C4)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(gauge, elements);
    gauge_test::expect_mouse_tree(gauge.header(), mouse);
}

// Exactly 1 pulls the knob fully out, either zero and NaN push it in, anything else is between.
TEST_F(CowlFlap, KnobPosition) {
    const struct {
        double value;
        int image;
    } cases[] = {{0, 0},   {-0.0, 0}, {NAN, 0},  {1, 2},        {0.5, 1},      {0.999, 1},
                 {1.2, 1}, {-0.5, 1}, {1e-9, 1}, {INFINITY, 1}, {-INFINITY, 1}};
    for (const auto& c : cases) {
        set(395, c.value);
        host_.update();
        EXPECT_EQ(element(gauge, 1).image_index, c.image) << c.value;
    }
}

TEST_F(CowlFlap, EachAreaSendsItsEventOncePerClick) {
    gauge_test::expect_key_area(host_, gauge, {"knob top", 0, 0, 0x102C3, UP, false, 0xAB19});
    gauge_test::expect_key_area(host_, gauge, {"knob top", 69, 29, 0x102C3, UP, false, 0xAB19});
    gauge_test::expect_key_area(host_, gauge, {"knob face", 0, 70, 0x102C4, DOWN, false, 0xAB19});
    gauge_test::expect_key_area(host_, gauge, {"knob face", 69, 119, 0x102C4, DOWN, false, 0xAB19});
    for (auto [x, y] : {std::pair{70, 0}, {0, 30}, {0, 69}, {0, 120}, {100, 150}})
        EXPECT_FALSE(host_.click(gauge, x, y).hit) << x << "," << y;
}

// ---------------------------------------------------------------------------------------------
// "SWbeaconReco"

class Beacon : public gauge_test::HostTest {
  protected:
    host::Gauge& gauge = place("Solmen2", "SWbeaconReco");

    // The key events of `updates` host updates with tokens 622 and 368 at a and b.
    std::vector<host::KeyEvent> events_of_updates(double a, double b, int updates) {
        set(622, a);
        set(368, b);
        host_.take_events();
        host_.update(updates);
        return host_.take_events().key_events.list();
    }
};

TEST_F(Beacon, Tables) {
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 293, {0, 0}, {0, 0}, T,     none, {},    NO_CB, {}},
        {1, ICON,   294, {0, 0}, {0, 0}, T | E, none, {368}, NO_CB, Icon{2}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},    NO_CURSOR, 0,          0xAB3D, {}},
        {1, AREA,  {0, 0, 57, 101}, HAND,      LEFT_CLICK, 0,      key(0x102BF)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(gauge, elements);
    gauge_test::expect_mouse_tree(gauge.header(), mouse);
}

// While the two values differ every update sends 0x10349 with value 1; equal values, or either
// not a number, send nothing.
TEST_F(Beacon, SendsOneEventPerUpdateWhileTheTwoValuesDiffer) {
    const struct {
        double a, b;
        std::size_t events;
    } cases[] = {{0, 1, 3},    {1, 0, 3},   {0.5, 1, 3}, {0, 0, 0},     {1, 1, 0},
                 {-0.0, 0, 0}, {NAN, 0, 0}, {1, NAN, 0}, {NAN, NAN, 0}, {INFINITY, 1, 3}};
    for (const auto& c : cases) {
        const auto events = events_of_updates(c.a, c.b, 3);
        EXPECT_EQ(events.size(), c.events) << c.a << " " << c.b;
        for (const host::KeyEvent& e : events) {
            EXPECT_EQ(e.id, 0x10349u);
            EXPECT_EQ(e.value, 1u);
        }
    }
}

// The watcher acts at updates only; a click sends only its own event and the watcher answers at
// the next update.
TEST_F(Beacon, OtherServicesAndClicksSendNoWatcherEvent) {
    set(622, 0);
    set(368, 1);
    host_.take_events();
    for (std::int32_t service : {PANEL_SERVICE_PRE_INSTALL, PANEL_SERVICE_PRE_INITIALIZE, 0, 7})
        host_.service(gauge, service);
    EXPECT_TRUE(host_.take_events().key_events.empty());

    host_.click(gauge, 28, 50);
    auto events = host_.take_events().key_events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 0x102BFu);
    host_.update();
    events = host_.take_events().key_events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 0x10349u);
}

TEST_F(Beacon, RockerShowsTheSwitchStateDirectly) {
    const struct {
        double state;
        int image;
    } cases[] = {{0, 0}, {1, 1}, {0.7, 0}, {2, -1}, {-1, -1}, {NAN, -1}};
    for (const auto& c : cases) {
        set(368, c.state);
        host_.update();
        EXPECT_EQ(element(gauge, 1).image_index, c.image) << c.state;
    }
}

}  // namespace
