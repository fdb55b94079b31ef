// "EngineL" and "EngineR", the engine strip, driven through the substitute host in every module
// that carries its callbacks.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Every module whose engine strip shares the five needle callbacks.
constexpr const char* kModules[] = {"SolmenVFR", "Solmen2"};

// What each module's copy draws with: its faces, the needle of all six needles, the overlay.
struct Artwork {
    const char* module;
    int left_face, right_face, needle, overlay;
};
constexpr Artwork kArtwork[] = {{"SolmenVFR", 323, 327, 326, 324}, {"Solmen2", 260, 263, 262, 261}};

// Pre-order element indexes: the face (0), the three needles, the overlay.
constexpr std::size_t OVERLAY = 4;

// A table row: the value shown and the point the needle aims at.
struct Row {
    double value;
    int x, y;
};
// How the host's unit relates to the dial's: host value = dial value x per_unit + offset.
struct Unit {
    double per_unit, offset;
};
constexpr Unit RANKINE = {1, 459.67};   // the dial reads degrees Fahrenheit
constexpr Unit SQUARE_FEET = {144, 0};  // pounds per square foot; the dial reads psi
constexpr Unit HOST_UNITS = {1, 0};     // fuel quantities, unconverted

// One needle as the pilot reads it: its gauge, its place in the tree, its token, its pivot and
// the table rows its tip points at.
struct Dial {
    const char* name;
    const char* gauge;
    std::size_t element;
    std::uint32_t token;
    Unit unit;
    int pivot_x, pivot_y;
    std::vector<Row> rows;
};

// clang-format off
const Dial kDials[] = {
    {"oil_temperature", "EngineL", 1, 416, RANKINE, 400, 110,
     {{100, 312, 15}, {245, 485, 15}}},
    {"cylinder_head", "EngineL", 2, 415, RANKINE, 125, 110,
     {{100, 40, 15}, {200, 58, 15}, {500, 197, 15}}},
    {"oil_pressure", "EngineL", 3, 418, SQUARE_FEET, 665, 110,
     {{0, 575, 15}, {25, 609, 15}, {60, 673, 15}, {90, 729, 15}, {100, 750, 15}}},
    {"left_fuel", "EngineR", 1, 304, HOST_UNITS, 135, 110,
     {{0, 50, 15}, {16.5, 145, 15}, {33.25, 199, 15}}},
    {"fuel_pressure", "EngineR", 2, 425, SQUARE_FEET, 396, 110,
     {{0, 321, 15}, {5, 352, 15}, {14, 421, 15}, {30, 475, 15}}},
    {"right_fuel", "EngineR", 3, 303, HOST_UNITS, 670, 110,
     {{0, 595, 15}, {16.5, 690, 15}, {33.25, 748, 15}}},
};
// clang-format on

// The host value that shows `value` on the dial.
double token_value_for(const Dial& dial, double value) {
    return value * dial.unit.per_unit + dial.unit.offset;
}

double degrees_towards(const Dial& dial, int x, int y) {
    return std::atan2(y - dial.pivot_y, x - dial.pivot_x) * 180 / std::numbers::pi;
}

// ---------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------

class EngineStripTables : public testing::TestWithParam<Artwork> {
  protected:
    host::Host host_;
    host::Module& module_ = host_.load(gauge_test::module_path(GetParam().module));
    host::Gauge& left = host_.place(module_, "EngineL", "EngineL");
    host::Gauge& right = host_.place(module_, "EngineR", "EngineR");
};

TEST_P(EngineStripTables, EngineLElementTree) {
    const Artwork& a = GetParam();
    const gauge_test::FailureList all = {ELECTRICAL_PANELS / ZERO, ENGINE / ZERO};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, a.left_face, {0, 0},     {0, 0}, E,     all, {},    NO_CB, {}},
        {1, NEEDLE, a.needle,    {400, 110}, {5, 5}, T | E, all, {416}, CB,    Needle{2, 6}},
        {2, NEEDLE, a.needle,    {125, 110}, {5, 5}, T | E, all, {415}, CB,    Needle{3, 6}},
        {3, NEEDLE, a.needle,    {665, 110}, {5, 5}, T | E, all, {418}, CB,    Needle{5, 6}},
        {4, STATIC, a.overlay,   {0, 0},     {0, 0}, T,     all, {},    NO_CB, {}},
    };
    // clang-format on
    gauge_test::expect_element_tree(left, rows);
}

TEST_P(EngineStripTables, EngineRElementTree) {
    const Artwork& a = GetParam();
    const gauge_test::FailureList all = {ELECTRICAL_PANELS / ZERO, GAUGE_FUEL_INDICATORS / ZERO};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, a.right_face, {0, 0},     {0, 0}, E,     all, {},    NO_CB, {}},
        {1, NEEDLE, a.needle,     {135, 110}, {5, 5}, T | E, all, {304}, CB,    Needle{3, 6}},
        {2, NEEDLE, a.needle,     {396, 110}, {5, 5}, T | E, all, {425}, CB,    Needle{4, 6}},
        {3, NEEDLE, a.needle,     {670, 110}, {5, 5}, T | E, all, {303}, CB,    Needle{3, 6}},
        {4, STATIC, a.overlay,    {0, 0},     {0, 0}, T,     all, {},    NO_CB, {}},
    };
    // clang-format on
    gauge_test::expect_element_tree(right, rows);
}

// The five elements of each gauge share one failure list, and the two needles of the fuel
// quantities one callback.
TEST_P(EngineStripTables, EachGaugeSharesOneFailureList) {
    for (host::Gauge* g : {&left, &right}) {
        const FAILURE_RECORD* list = g->elements().at(0).element->failure;
        for (std::size_t i = 1; i <= OVERLAY; ++i)
            EXPECT_EQ(g->elements().at(i).element->failure, list) << g->alias() << " element " << i;
    }
    const auto& left_fuel =
        reinterpret_cast<const ELEMENT_NEEDLE&>(*right.elements().at(1).element);
    const auto& right_fuel =
        reinterpret_cast<const ELEMENT_NEEDLE&>(*right.elements().at(3).element);
    EXPECT_EQ(left_fuel.update_cb, right_fuel.update_cb);
    for (host::Gauge* g : {&left, &right}) {
        EXPECT_EQ(g->header().size_x_mm, 250u) << g->alias();
        EXPECT_EQ(g->header().gauge_callback, nullptr) << g->alias();
    }
}

INSTANTIATE_TEST_SUITE_P(All, EngineStripTables, testing::ValuesIn(kArtwork),
                         [](const auto& info) { return std::string(info.param.module); });

// SolmenVFR's two gauges and Solmen2's "EngineL" have a bare group: no area, no help id.
TEST(EngineStripMouse, BareGroupsAndSolmen2sWindowArea) {
    // clang-format off
    const MouseRow bare[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    const MouseRow window_area[] = {
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,          0, {}},
        {1, AREA,  {0, 0, 800, 115}, HAND,      LEFT_CLICK, 0, CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    host::Host host;
    host::Module& vfr = host.load(gauge_test::module_path("SolmenVFR"));
    host::Module& solmen2 = host.load(gauge_test::module_path("Solmen2"));
    gauge_test::expect_mouse_tree(*vfr.gauges().at(5), bare);
    gauge_test::expect_mouse_tree(*vfr.gauges().at(6), bare);
    gauge_test::expect_mouse_tree(*solmen2.gauges().at(0), bare);
    gauge_test::expect_mouse_tree(*solmen2.gauges().at(1), window_area);
}

// ---------------------------------------------------------------------------------------------
// Conversions and clamps
// ---------------------------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    const char* gauge;
    std::size_t element;
    std::uint32_t token;
    double host_value;
    double expected;
};

class EngineStripValue : public gauge_test::ModuleSuite<ValueCase> {};

TEST_P(EngineStripValue, ConvertsAndClampsToTheDial) {
    const ValueCase& c = test_case();
    host::Gauge& gauge = place(module_name(), c.gauge);
    set(c.token, c.host_value);
    host_.update();
    EXPECT_DOUBLE_EQ(element(gauge, c.element).value, c.expected);
}

// clang-format off
const ValueCase kValueCases[] = {
    // Cylinder head temperature: degrees Rankine to Fahrenheit, 100..500.
    {"cht_above", "EngineL", 2, 415, 1000, 500},
    {"cht_in_range", "EngineL", 2, 415, 700, 700 - 459.67},
    {"cht_below", "EngineL", 2, 415, 500, 100},
    {"cht_at_top", "EngineL", 2, 415, 959.67, 500},
    {"cht_nan", "EngineL", 2, 415, NAN, 100},
    {"cht_plus_infinity", "EngineL", 2, 415, INFINITY, 500},
    {"cht_minus_infinity", "EngineL", 2, 415, -INFINITY, 100},
    // Oil temperature: the same conversion, 100..245.
    {"oil_temp_above", "EngineL", 1, 416, 800, 245},
    {"oil_temp_in_range", "EngineL", 1, 416, 600, 600 - 459.67},
    {"oil_temp_below", "EngineL", 1, 416, 500, 100},
    {"oil_temp_nan", "EngineL", 1, 416, NAN, 100},
    // Oil pressure: pounds per square foot to per square inch, 0..100.
    {"oil_press_above", "EngineL", 3, 418, 15000, 100},
    {"oil_press_in_range", "EngineL", 3, 418, 3600, 25},
    {"oil_press_at_top", "EngineL", 3, 418, 14400, 100},
    {"oil_press_below", "EngineL", 3, 418, -10, 0},
    {"oil_press_nan", "EngineL", 3, 418, NAN, 0},
    // Fuel quantities: the host's units unchanged, 0..33.25.
    {"left_fuel_above", "EngineR", 1, 304, 40, 33.25},
    {"left_fuel_full", "EngineR", 1, 304, 33.25, 33.25},
    {"left_fuel_half", "EngineR", 1, 304, 16.5, 16.5},
    {"left_fuel_empty", "EngineR", 1, 304, 0, 0},
    {"left_fuel_below", "EngineR", 1, 304, -1, 0},
    {"left_fuel_nan", "EngineR", 1, 304, NAN, 0},
    {"right_fuel_above", "EngineR", 3, 303, 40, 33.25},
    {"right_fuel_half", "EngineR", 3, 303, 16.5, 16.5},
    {"right_fuel_below", "EngineR", 3, 303, -1, 0},
    {"right_fuel_nan", "EngineR", 3, 303, NAN, 0},
    // Fuel pressure: pounds per square foot to per square inch, 0..30.
    {"fuel_press_above", "EngineR", 2, 425, 5000, 30},
    {"fuel_press_in_range", "EngineR", 2, 425, 2016, 14},
    {"fuel_press_at_top", "EngineR", 2, 425, 4320, 30},
    {"fuel_press_below", "EngineR", 2, 425, -144, 0},
    {"fuel_press_nan", "EngineR", 2, 425, NAN, 0},
    {"fuel_press_minus_infinity", "EngineR", 2, 425, -INFINITY, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(All, EngineStripValue,
                         gauge_test::for_modules(kModules, testing::ValuesIn(kValueCases)),
                         gauge_test::module_case_name);

// Each needle reads only its own token: the others at values far off their scales leave it
// where its own token puts it.
TEST(EngineStripTokens, EachNeedleReadsOnlyItsOwnToken) {
    for (const char* module : kModules) {
        for (const Dial& dial : kDials) {
            host::Host host;
            host::Gauge& gauge =
                host.place(host.load(gauge_test::module_path(module)), dial.gauge, dial.gauge);
            for (const Dial& other : kDials) host.variables().set(other.token, 1e9);
            const double shown = dial.rows[1].value;
            host.variables().set(dial.token, token_value_for(dial, shown));
            host.update();
            EXPECT_NEAR(gauge.elements().at(dial.element).value, shown, 1e-9)
                << module << " " << dial.name;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Needle angles
// ---------------------------------------------------------------------------------------------

struct DialCase {
    const char* name;
    const Dial* dial;
};

class EngineStripNeedle : public gauge_test::ModuleSuite<DialCase> {
  protected:
    const Dial& dial() { return *test_case().dial; }
    host::Gauge& gauge = place(module_name(), test_case().dial->gauge);
    const host::ElementState& needle() { return element(gauge, dial().element); }
};

// The needle's bar points to three o'clock from its pivot; the drawn angle aims at each row.
TEST_P(EngineStripNeedle, AimsAtEachTableRow) {
    for (const Row& row : dial().rows) {
        set(dial().token, token_value_for(dial(), row.value));
        host_.update(60);  // let the rate limit settle
        const double diff =
            std::remainder(needle().angle - degrees_towards(dial(), row.x, row.y), 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << row.value;
    }
}

// Every row lies on y = 15, above the pivot: the tip sweeps along the top of the strip.
TEST_P(EngineStripNeedle, TipStaysInTheTopWindows) {
    for (const Row& row : dial().rows) {
        set(dial().token, token_value_for(dial(), row.value));
        host_.update(60);
        const double a = host::normalize_degrees(needle().angle);
        EXPECT_GT(a, 180) << row.value;
        EXPECT_LT(a, 360) << row.value;
    }
}

TEST_P(EngineStripNeedle, TurnsAtMostSixDegreesPerUpdate) {
    set(dial().token, token_value_for(dial(), dial().rows.front().value));
    host_.update();
    const double start = needle().angle;
    set(dial().token, token_value_for(dial(), dial().rows.back().value));
    host_.update();
    EXPECT_NEAR(std::abs(needle().angle - start), 6, 1e-9);
}

// A failure of the gauge's own list shows each needle at its zero value (its table's first row
// for the temperatures, whose zero lies below the scale); the other gauge's key leaves it alone.
TEST_P(EngineStripNeedle, FailuresShowTheZeroValue) {
    const bool left = std::string(dial().gauge) == "EngineL";
    const Row& mid = dial().rows[1];
    const Row& first = dial().rows.front();
    const FAILURE_KEY own = left ? FAIL_SYSTEM_ENGINE : FAIL_GAUGE_FUEL_INDICATORS;
    const FAILURE_KEY other = left ? FAIL_GAUGE_FUEL_INDICATORS : FAIL_SYSTEM_ENGINE;
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, own}) {
        set(dial().token, token_value_for(dial(), mid.value));
        host_.update(60);
        host_.set_failed(key, true);
        host_.update(60);
        EXPECT_EQ(needle().failure, FAIL_ACTION_ZERO) << key;
        EXPECT_EQ(needle().value, first.value) << key;
        EXPECT_NEAR(
            std::remainder(needle().angle - degrees_towards(dial(), first.x, first.y), 360.0), 0,
            1e-6)
            << key;
        host_.set_failed(key, false);
    }
    host_.set_failed(other, true);
    host_.update(60);
    EXPECT_EQ(needle().failure, FAIL_ACTION_NONE);
    EXPECT_NEAR(needle().value, mid.value, 1e-9);
}

std::vector<DialCase> dial_cases() {
    std::vector<DialCase> cases;
    for (const Dial& d : kDials) cases.push_back({d.name, &d});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(All, EngineStripNeedle,
                         gauge_test::for_modules(kModules, testing::ValuesIn(dial_cases())),
                         gauge_test::module_case_name);

// ---------------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------------

// Solmen2's "EngineR" toggles a window (tests/modules/engine_windows/); the others answer no click.
TEST(EngineStrip, ClicksDoNothingAndNoHelpIdShows) {
    const std::pair<const char*, const char*> gauges[] = {
        {"SolmenVFR", "EngineL"}, {"SolmenVFR", "EngineR"}, {"Solmen2", "EngineL"}};
    for (auto [module, name] : gauges) {
        host::Host host;
        host::Gauge& gauge = host.place(host.load(gauge_test::module_path(module)), name, name);
        for (auto [x, y] : {std::pair{0, 0}, {400, 60}, {799, 118}, {150, 116}}) {
            EXPECT_FALSE(host.click(gauge, x, y).hit)
                << module << " " << name << " " << x << "," << y;
            const auto help = host.help_at(gauge, x, y);
            EXPECT_EQ(help ? help->help_id : 0u, 0u) << module << " " << name;
        }
        const auto log = host.take_events();
        EXPECT_TRUE(log.window_calls.empty()) << module << " " << name;
        EXPECT_TRUE(log.key_events.empty()) << module << " " << name;
    }
}

}  // namespace
