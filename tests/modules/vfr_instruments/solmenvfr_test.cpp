// The SolmenVFR module: its Linkage and gauge headers, "Vor1", "AutoClose", and where its
// "Altimetro" and "Succion" differ from Tarvic0's (what they share, the altimeter's tables
// included, is tested over the modules in tests/modules/main_instruments/).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr std::uint32_t TOKEN_PRESSURE = 76;
constexpr std::uint32_t TOKEN_WINDOW_WATCH = 356;
constexpr std::uint32_t WINDOW_AUTO_CLOSED = 25;

class SolmenVFR : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("SolmenVFR");
};

TEST_F(SolmenVFR, LinkageListsItsGaugesInOrder) {
    // The engine strip's two gauges close the list.
    gauge_test::expect_linkage(module_, {{"Asi", 115},
                                         {"Altimetro", 115},
                                         {"Vor1", 100},
                                         {"AutoClose", 70, true, false},
                                         {"Succion", 70},
                                         {"EngineL", 250},
                                         {"EngineR", 250}});
}

// ---------------------------------------------------------------------------------------------
// "Vor1": a painted face with a tooltip.

class Vor1 : public gauge_test::HostTest {
  protected:
    host::Gauge& vor = place("SolmenVFR", "Vor1");
};

TEST_F(Vor1, Tables) {
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 256, {0, 0}, {0, 0}, T, none, {}, NO_CB, {}},
    };
    gauge_test::expect_element_tree(vor, elements);
    // clang-format off
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0xAB72, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(vor.header(), mouse);
}

TEST_F(Vor1, ClicksDoNothingAndTheWholeFaceShowsItsHelpId) {
    for (auto [x, y] : {std::pair{0, 0}, {150, 150}, {301, 301}}) {
        EXPECT_FALSE(host_.click(vor, x, y).hit) << x << "," << y;
        EXPECT_EQ(host_.help_at(vor, x, y)->help_id, 0xAB72u) << x << "," << y;
    }
    const auto log = host_.take_events();
    EXPECT_TRUE(log.window_calls.empty());
    EXPECT_TRUE(log.key_events.empty());
}

// ---------------------------------------------------------------------------------------------
// "AutoClose": closes window 25 at every update while token 356 holds one of two values.

class AutoClose : public gauge_test::HostTest {
  protected:
    host::Gauge& gauge = place("SolmenVFR", "AutoClose");
    // The window calls of `updates` host updates with token 356 at `value`.
    std::vector<host::WindowCall> close_calls(double value, int updates = 1) {
        host_.take_events();
        set(TOKEN_WINDOW_WATCH, value);
        host_.update(updates);
        return host_.take_events().window_calls.list();
    }
};

TEST_F(AutoClose, TablesDrawNothingAndHaveNoMouseTree) {
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 400, {0, 0}, {0, 0}, T, none, {}, NO_CB, {}},
    };
    gauge_test::expect_element_tree(gauge, elements);
    EXPECT_EQ(gauge.header().mouse_rect, nullptr);
    EXPECT_FALSE(host_.click(gauge, 25, 25).hit);
    EXPECT_FALSE(host_.help_at(gauge, 25, 25));
}

TEST_F(AutoClose, ClosesWindow25OncePerUpdateOnlyAtItsTwoValues) {
    const struct {
        double value;
        std::size_t calls;
    } cases[] = {{345218, 3},      {345474, 3}, {345346, 0},  {345218.5, 0},
                 {345473.9999, 0}, {0, 0},      {-345218, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        const auto calls = close_calls(c.value, 3);
        ASSERT_EQ(calls.size(), c.calls) << c.value;
        for (const auto& call : calls) {
            EXPECT_EQ(call.call, host::WindowCallKind::Close);
            EXPECT_EQ(call.ident, WINDOW_AUTO_CLOSED);
        }
    }
}

// Only PANEL_SERVICE_PRE_UPDATE acts; install, initialize and other services never close.
TEST_F(AutoClose, OtherServicesMakeNoCall) {
    set(TOKEN_WINDOW_WATCH, 345218);
    host_.take_events();
    for (std::int32_t service :
         {PANEL_SERVICE_PRE_INSTALL, PANEL_SERVICE_PRE_INITIALIZE, 0, 1, 3, 5, 7, 8, 13})
        host_.service(gauge, service);
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    host_.service(gauge, PANEL_SERVICE_PRE_UPDATE);
    EXPECT_EQ(host_.take_events().window_calls.size(), 1u);
}

TEST_F(AutoClose, PlacingTheGaugeClosesNothing) {
    host::Host host;
    host.variables().set(TOKEN_WINDOW_WATCH, 345474);
    host.set_window_open(WINDOW_AUTO_CLOSED, true);
    host.place(host.load(gauge_test::module_path("SolmenVFR")), "AutoClose", "auto");
    EXPECT_TRUE(host.take_events().window_calls.empty());
    EXPECT_TRUE(host.window_open(WINDOW_AUTO_CLOSED));
}

// Whoever opens window 25 while the value holds sees it closed again at the next update; once the
// value moves on, the window stays open.
TEST_F(AutoClose, FightsWhateverOpensWindow25) {
    set(TOKEN_WINDOW_WATCH, 345218);
    for (int round = 0; round < 3; ++round) {
        host_.set_window_open(WINDOW_AUTO_CLOSED, true);
        host_.update();
        EXPECT_FALSE(host_.window_open(WINDOW_AUTO_CLOSED)) << round;
    }
    set(TOKEN_WINDOW_WATCH, 345346);
    host_.set_window_open(WINDOW_AUTO_CLOSED, true);
    host_.update(3);
    EXPECT_TRUE(host_.window_open(WINDOW_AUTO_CLOSED));
}

// Closing is asked whether or not the window is open; the service's result is not looked at.
TEST_F(AutoClose, ClosesEvenWhenTheServiceRefuses) {
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(close_calls(345474, 2).size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// "Altimetro" of SolmenVFR: readout near the top of the dial without failures, no window toggle.

class SolmenVfrAltimeter : public gauge_test::HostTest {
  protected:
    host::Gauge& alt = place("SolmenVFR", "Altimetro");
    static constexpr std::size_t READOUT = 5;
    std::string readout() { return element(alt, READOUT).text.data(); }
};

// y 0..129 answers no click, whether window 1003 is open or closed; the readout stays blank.
TEST_F(SolmenVfrAltimeter, UpperDialLeavesEveryWindowAlone) {
    set(TOKEN_PRESSURE, 29.92);
    for (bool open : {false, true}) {
        host_.set_window_open(1003, open);
        for (auto [x, y] : {std::pair{150, 60}, {0, 0}, {299, 119}, {150, 129}})
            EXPECT_FALSE(host_.click(alt, x, y).hit) << x << "," << y;
        EXPECT_EQ(host_.window_open(1003), open);
    }
    host_.update();
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    EXPECT_EQ(readout(), "");
}

TEST_F(SolmenVfrAltimeter, ReadoutIsDrawnWhateverFails) {
    set(TOKEN_PRESSURE, 29.92);
    ASSERT_TRUE(host_.click(alt, 150, 180).hit);
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS,
                            FAIL_GAUGE_ALTIMETER, FAIL_SYSTEM_PITOT_STATIC})
        host_.set_failed(key, true);
    host_.update();
    EXPECT_FALSE(element(alt, READOUT).hidden());
    EXPECT_EQ(element(alt, READOUT).failure, FAIL_ACTION_NONE);
    EXPECT_EQ(readout(), "29.92");
}

// ---------------------------------------------------------------------------------------------
// "Succion" of SolmenVFR: its own face and needle bitmaps.

TEST_F(SolmenVFR, SuctionElementTreeUsesItsOwnBitmaps) {
    host::Gauge& suction = host_.place(module_, "Succion", "Succion");
    const gauge_test::FailureList needle = {ELECTRICAL_PANELS / ZERO, ENGINE / ZERO};
    const Needle inches = {.rows = 5, .rate_limit = 6};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 291, {0, 0},     {0, 0},   T,     none,   {},    NO_CB, {}},
        {1, NEEDLE, 292, {152, 186}, {31, 16}, T | E, needle, {353}, CB,    inches},
    };
    // clang-format on
    gauge_test::expect_element_tree(suction, rows);
}

}  // namespace
