// TarvicM's "Vsi", "Asi", "Altimetro" and "Turn": the shared callbacks under TarvicM's own
// records, checked row by row against the tables of each variant, and the differences that
// matter to a pilot (where the needles point, which clicks are answered). The altimeter's tables,
// pointers, card, knob and failures are tested with Tarvic0's and SolmenVFR's in
// tests/modules/main_instruments/altimeter_test.cpp.
#include <cmath>
#include <numbers>
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

class TarvicMVariants : public gauge_test::HostTest {
  protected:
    host::Gauge& gauge(const char* name) { return place("TarvicM", name); }
};

// Degrees clockwise from three o'clock, from a pivot to a point, as the host draws needles.
double bearing(int pivot_x, int pivot_y, int x, int y) {
    return std::atan2(y - pivot_y, x - pivot_x) * 180 / std::numbers::pi;
}

// ---------------------------------------------------------------------------------------------
// Trees
// ---------------------------------------------------------------------------------------------

TEST_F(TarvicMVariants, VsiTrees) {
    host::Gauge& vsi = gauge("Vsi");
    const gauge_test::FailureList face = {GAUGE_VERTICAL_SPEED / FREEZE, PITOT_STATIC / ZERO};
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 256, {0, 0},     {0, 0},   T,     face, {},   NO_CB, {}},
        {1, NEEDLE, 257, {155, 151}, {62, 10}, T | E, none, {65}, CB,    Needle{9, 6}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0xAB76, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(vsi, elements);
    gauge_test::expect_mouse_tree(vsi.header(), mouse);
}

TEST_F(TarvicMVariants, AsiTrees) {
    host::Gauge& asi = gauge("Asi");
    const gauge_test::FailureList needle = {GAUGE_AIRSPEED / FREEZE, PITOT_STATIC / FREEZE};
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 272, {0, 0},     {0, 0},  T,          none,   {},   NO_CB, {}},
        {1, NEEDLE, 273, {157, 157}, {43, 9}, T | E | BL, needle, {61}, CB,    Needle{13, 6}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0xAB02, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(asi, elements);
    gauge_test::expect_mouse_tree(asi.header(), mouse);
}

TEST_F(TarvicMVariants, TurnTrees) {
    host::Gauge& turn = gauge("Turn");
    const gauge_test::FailureList face = {GAUGE_TURN_COORDINATOR / NONE};
    const gauge_test::FailureList aircraft = {GAUGE_TURN_COORDINATOR / FREEZE,
                                              ELECTRICAL_PANELS / ZERO};
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 337, {0, 0},     {0, 0},   T,          face,     {},       NO_CB, {}},
        {1, ICON,   339, {218, 119}, {0, 0},   E,          none,     {279},    CB,    Icon{2}},
        {2, SLIDER, 338, {138, 190}, {0, 0},   T | E | BL, none,     {69, 69}, CB,    Slider{0.5625, 1}},
        {3, NEEDLE, 341, {151, 147}, {97, 37}, T | E | BL, aircraft, {70},     CB,    Needle{5, 6}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0xAB71, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(turn, elements);
    gauge_test::expect_mouse_tree(turn.header(), mouse);
}

// ---------------------------------------------------------------------------------------------
// Callbacks: the same host values give the same results as in the modules the gauges come from
// ---------------------------------------------------------------------------------------------

struct CallbackCase {
    const char* name;
    const char* gauge;
    std::uint32_t token;
    double input;
    std::size_t element;  // pre-order index
    double expected;
};

class TarvicMCallbacks : public TarvicMVariants,
                         public testing::WithParamInterface<CallbackCase> {};

TEST_P(TarvicMCallbacks, GiveTheSharedResults) {
    const CallbackCase& c = GetParam();
    host::Gauge& g = gauge(c.gauge);
    set(c.token, c.input);
    host_.update();
    EXPECT_NEAR(element(g, c.element).value, c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    All, TarvicMCallbacks,
    testing::Values(CallbackCase{"vsi_climb", "Vsi", 65, 1000, 1, 769},
                    CallbackCase{"vsi_beyond_descent", "Vsi", 65, -5000, 1, -2000},
                    CallbackCase{"asi_beyond_scale", "Asi", 61, 250.3, 1, 210},
                    CallbackCase{"asi_nan", "Asi", 61, NAN, 1, 0},
                    CallbackCase{"turn_beyond_right", "Turn", 70, 1200, 3, 900},
                    CallbackCase{"turn_ball_height", "Turn", 69, -32, 2, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TarvicMVariants, TurnFlagShowsTheIntegerIndication) {
    host::Gauge& turn = gauge("Turn");
    set(279, 1);
    host_.update();
    EXPECT_EQ(element(turn, 1).image_index, 1);
}

// ---------------------------------------------------------------------------------------------
// Needles at each variant's own table rows
// ---------------------------------------------------------------------------------------------

struct TableRow {
    double value;  // the needle value that reaches the row
    int x, y;
};

void expect_rows(host::Host& host, host::Gauge& g, std::size_t needle, std::uint32_t token,
                 double token_per_value, int pivot_x, int pivot_y,
                 std::initializer_list<TableRow> rows) {
    for (const TableRow& row : rows) {
        host.variables().set(token, row.value * token_per_value);
        host.update(100);  // let the rate limit settle
        const double diff = std::remainder(
            g.elements().at(needle).angle - bearing(pivot_x, pivot_y, row.x, row.y), 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << g.header().gauge_name << " at " << row.value;
    }
}

TEST_F(TarvicMVariants, AsiNeedleAimsAtEachOfItsThirteenRows) {
    expect_rows(host_, gauge("Asi"), 1, 61, 1, 157, 157,
                {{0, 157, 30},
                 {40, 222, 50},
                 {50, 250, 75},
                 {60, 273, 117},
                 {80, 265, 209},
                 {100, 189, 272},
                 {120, 105, 268},
                 {140, 49, 218},
                 {160, 34, 162},
                 {170, 36, 135},
                 {180, 42, 110},
                 {200, 74, 62},
                 {210, 97, 45}});
}

TEST_F(TarvicMVariants, TurnSymbolAimsAtEachOfItsRows) {
    expect_rows(
        host_, gauge("Turn"), 3, 70, 1, 151, 147,
        {{-900, 205, 76}, {-546, 237, 110}, {0, 250, 147}, {546, 240, 178}, {900, 213, 220}});
}

TEST_F(TarvicMVariants, TurnBanksAsItsTableSays) {
    host::Gauge& turn = gauge("Turn");
    const std::pair<double, double> banks[] = {
        {-900, -52.7}, {-546, -23.3}, {546, 19.2}, {900, 49.7}};
    for (auto [rate, bank] : banks) {
        set(70, rate);
        host_.update(20);
        EXPECT_NEAR(std::remainder(element(turn, 3).angle, 360.0), bank, 0.05) << rate;
    }
    set(70, 0);
    host_.update(20);
    EXPECT_NEAR(std::remainder(element(turn, 3).angle, 360.0), 0, 1e-9);  // level with (151, 147)
}

// The vertical speed table and the needle's position are Tarvic0's; only the bitmap's pivot
// moved, so the needle aims at the same rows.
TEST_F(TarvicMVariants, VsiNeedleAimsAtEachTableRow) {
    expect_rows(host_, gauge("Vsi"), 1, 65, 1 / 0.769, 155, 151,
                {{-2000, 296, 168},
                 {-1500, 244, 263},
                 {-1000, 125, 294},
                 {-500, 30, 234},
                 {0, 18, 150},
                 {500, 28, 65},
                 {1000, 122, 4},
                 {1500, 242, 35},
                 {2000, 295, 131}});
}

// ---------------------------------------------------------------------------------------------
// Clicks
// ---------------------------------------------------------------------------------------------

// Every tenth pixel of the dial: the three plain gauges answer none, the altimeter only on its
// knob (x 6..69, y 241..304).
TEST_F(TarvicMVariants, OnlyTheAltimeterKnobAnswersAClick) {
    struct Dial {
        const char* name;
        int width, height;
    };
    for (const Dial& d : {Dial{"Vsi", 302, 302}, Dial{"Asi", 314, 315}, Dial{"Altimetro", 307, 311},
                          Dial{"Turn", 302, 302}}) {
        host::Gauge& g = gauge(d.name);
        for (int y = 0; y < d.height; y += 10) {
            for (int x = 0; x < d.width; x += 10) {
                const bool on_knob =
                    std::string(d.name) == "Altimetro" && x >= 6 && x < 70 && y >= 241 && y < 305;
                EXPECT_EQ(host_.click(g, x, y).hit, on_knob) << d.name << " " << x << "," << y;
            }
        }
    }
    const auto log = host_.take_events();
    EXPECT_TRUE(log.window_calls.empty());
    for (const auto& e : log.key_events) EXPECT_TRUE(e.id == 0x1015C || e.id == 0x1015B);
}

}  // namespace
