// "Altimetro", driven through the substitute host in the three modules that carry its callbacks:
// Tarvic0's, SolmenVFR's and TarvicM's share their tables, pointers, card, knob and failures and
// differ where the variant table below says. What only one module's altimeter does is tested with
// that module (tests/modules/vfr_instruments/, tests/modules/second_instruments/).
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Every module whose "Altimetro" shares these callbacks.
constexpr const char* kModules[] = {"Tarvic0", "SolmenVFR", "TarvicM"};
// The modules whose altimeter has a pressure readout, switched by a click on its lower dial
// (TarvicM's has neither).
constexpr const char* kReadoutModules[] = {"Tarvic0", "SolmenVFR"};
// The modules whose upper dial toggles window 1003 and whose readout goes dark with the panel or
// avionics bus; SolmenVFR's answers no click there and is drawn whatever fails.
constexpr const char* kToggleAndReadoutFailureModules[] = {"Tarvic0"};

// Where the three altimeters' tables differ; the rest of their tables is the same.
struct Variant {
    const char* name;       // the module
    bool upper_dial;        // an area over the upper dial (toggles window 1003)
    bool readout;           // the readout element and the lower dial's area that switches it
    PIXPOINT readout_at;    // the readout's position
    bool readout_failures;  // the readout is not drawn without the panel or avionics bus
};
constexpr Variant kVariants[] = {
    {"Tarvic0", true, true, {80, 80}, true},
    {"SolmenVFR", false, true, {80, 20}, false},
    {"TarvicM", false, false, {0, 0}, false},
};

bool has_readout(std::string_view module) {
    for (const Variant& v : kVariants)
        if (v.name == module) return v.readout;
    return false;
}

constexpr std::uint32_t TOKEN_ALTITUDE = 74;
constexpr std::uint32_t TOKEN_PRESSURE = 76;

// Pre-order element indexes.
constexpr std::size_t CARD = 1;
constexpr std::size_t TEN_THOUSANDS = 2;
constexpr std::size_t THOUSANDS = 3;
constexpr std::size_t HUNDREDS = 4;
constexpr std::size_t READOUT = 5;

// Gauge pixels inside each click area.
constexpr int UPPER_X = 150, UPPER_Y = 60;
constexpr int LOWER_X = 150, LOWER_Y = 180;

constexpr int PIVOT_X = 155, PIVOT_Y = 156;

template <class Case = void>
class AltimeterSuite : public gauge_test::ModuleSuite<Case> {
  protected:
    host::Gauge& alt = this->place(this->module_name(), "Altimetro");
    const host::ElementState& at(std::size_t i) { return this->element(alt, i); }
    std::string readout() { return at(READOUT).text.data(); }
    void switch_readout() { ASSERT_TRUE(this->host_.click(alt, LOWER_X, LOWER_Y).hit); }
};

using Altimeter = AltimeterSuite<>;

// ---------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------

class AltimeterTables : public gauge_test::HostTest, public testing::WithParamInterface<Variant> {
  protected:
    host::Gauge& alt = place(GetParam().name, "Altimetro");
};

TEST_P(AltimeterTables, ElementTree) {
    const Variant& v = GetParam();
    const gauge_test::FailureList pointers = {GAUGE_ALTIMETER / FREEZE, PITOT_STATIC / FREEZE};
    const gauge_test::FailureList readout =
        v.readout_failures
            ? gauge_test::FailureList{ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW}
            : none;
    const Sprite card = {.texture = {1.1f, 1.1f}, .x_scale = 0, .y_scale = 0, .rotation_scale = 1};
    const Needle pointer = {.rows = 2, .rate_limit = 0};
    const TextColours green = {RGB(0, 255, 0), RGB(100, 100, 100), RGB(92, 92, 92)};
    const String text = {.box = {150, 50}, .chars = 5, .colours = green, .weight = FW_NORMAL};
    // clang-format off
    std::vector<ElementRow> rows = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 304, {0, 0},     {0, 0},     T,      none,     {},         NO_CB, {}},
        {1, SPRITE, 309, {229, 130}, {154, 156}, T | BL, pointers, {0, 0, 76}, CB,    card},
        {2, NEEDLE, 305, {155, 156}, {17, 16},   T | E,  pointers, {74},       CB,    pointer},
        {3, NEEDLE, 306, {155, 156}, {34, 13},   T | E,  pointers, {74},       CB,    pointer},
        {4, NEEDLE, 307, {155, 156}, {50, 7},    T | E,  pointers, {74},       CB,    pointer},
    };
    if (v.readout)
        rows.push_back({5, STRING, -1, v.readout_at, {0, 0}, T | E | B, readout, {76}, CB, text});
    // clang-format on
    gauge_test::expect_element_tree(alt, rows);
}

TEST_P(AltimeterTables, MouseTree) {
    const Variant& v = GetParam();
    // clang-format off
    const MouseRow group =       {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,          0xAB07, {}};
    const MouseRow upper_dial =  {1, AREA,  {0, 0, 300, 120},   HAND,      LEFT_CLICK, 0,      CB};
    const MouseRow lower_dial =  {1, AREA,  {0, 130, 300, 100}, HAND,      LEFT_CLICK, 0,      CB};
    const MouseRow knob[] = {
        // depth, kind, box, cursor, flags, help id, action
        {1, GROUP, {6, 241, 64, 64},   NO_CURSOR, 0,                 0xAB08, {}},
        {2, AREA,  {0, 0, 32, 64},     DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x1015C)},
        {2, AREA,  {32, 0, 32, 64},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x1015B)},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    std::vector<MouseRow> rows = {group};
    if (v.upper_dial) rows.push_back(upper_dial);
    if (v.readout) rows.push_back(lower_dial);
    rows.insert(rows.end(), std::begin(knob), std::end(knob));
    gauge_test::expect_mouse_tree(alt.header(), rows);
}

INSTANTIATE_TEST_SUITE_P(All, AltimeterTables, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Pointers
// ---------------------------------------------------------------------------------------------

struct PointerCase {
    const char* name;
    double feet;
    double hundreds, thousands, ten_thousands;
};

class AltimeterPointers : public AltimeterSuite<PointerCase> {};

TEST_P(AltimeterPointers, FollowTheAltitude) {
    set(TOKEN_ALTITUDE, test_case().feet);
    host_.update();
    EXPECT_EQ(at(HUNDREDS).value, test_case().hundreds);
    EXPECT_EQ(at(THOUSANDS).value, test_case().thousands);
    EXPECT_EQ(at(TEN_THOUSANDS).value, test_case().ten_thousands);
}

INSTANTIATE_TEST_SUITE_P(
    All, AltimeterPointers,
    gauge_test::for_modules(
        kModules, testing::Values(PointerCase{"sea_level", 0, 0, 0, 0},
                                  PointerCase{"mid_scale", 12345.6, 345, 234, 123},
                                  PointerCase{"below_first_wrap", 999.9, 999, 99, 9},
                                  PointerCase{"first_wrap", 1000.0, 0, 100, 10},
                                  PointerCase{"high", 35000, 0, 500, 350},
                                  PointerCase{"top_of_table", 99999, 999, 999, 999},
                                  PointerCase{"negative_truncates_toward_zero", -50.7, -50, -5, 0},
                                  PointerCase{"beyond_ten_thousands_table", 100500, 500, 50, 1005},
                                  PointerCase{"nan_reads_as_zero", NAN, 0, 0, 0})),
    gauge_test::module_case_name);

// The pointer bitmaps point to three o'clock; the drawn angle aims from the pivot at the row's
// point. The table's two points one pixel apart make 0..999 one full clockwise turn.
TEST_P(Altimeter, PointersAimAtEachTableRow) {
    struct Row {
        std::size_t pointer;
        double feet;  // gives the pointer the row's value
        int x, y;
    };
    const Row rows[] = {
        {HUNDREDS, 0, 156, 41},     {HUNDREDS, 999, 155, 41},    {THOUSANDS, 0, 156, 41},
        {THOUSANDS, 9990, 155, 41}, {TEN_THOUSANDS, 0, 156, 41}, {TEN_THOUSANDS, 99900, 155, 41},
    };
    for (const Row& row : rows) {
        set(TOKEN_ALTITUDE, row.feet);
        host_.update();
        const double expected =
            std::atan2(row.y - PIVOT_Y, row.x - PIVOT_X) * 180 / std::numbers::pi;
        const double diff = std::remainder(at(row.pointer).angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << "pointer " << row.pointer << " at " << row.feet << " ft";
    }
}

TEST_P(Altimeter, HundredsPointerSweepsOneTurnPerThousandFeet) {
    set(TOKEN_ALTITUDE, 0);
    host_.update();
    const double start = at(HUNDREDS).angle;
    set(TOKEN_ALTITUDE, 500);
    host_.update();
    const double turn = 630 - start;  // row 2 lies at 270 degrees, one turn after row 1
    EXPECT_NEAR(at(HUNDREDS).angle - start, turn * 500 / 999, 1e-9);    // clockwise
    EXPECT_NEAR(host::normalize_degrees(at(HUNDREDS).angle), 90, 0.5);  // six o'clock
}

// Without a rate limit the pointer jumps from just short of twelve o'clock to twelve o'clock.
TEST_P(Altimeter, HundredsPointerJumpsAtTheWrap) {
    set(TOKEN_ALTITUDE, 999.9);
    host_.update();
    EXPECT_NEAR(host::normalize_degrees(at(HUNDREDS).angle), 270, 1e-6);
    set(TOKEN_ALTITUDE, 1000);
    host_.update();
    EXPECT_NEAR(host::normalize_degrees(at(HUNDREDS).angle), 270.5, 0.01);
}

// Values outside the table are passed on; the host draws them on the extended scale, so -50 ft
// shows about where 950 does and 100,500 ft's ten-thousands value about where 5 does.
TEST_P(Altimeter, ValuesBeyondTheTableShowOnTheExtendedScale) {
    const auto drawn = [&](std::size_t pointer, double feet) {
        set(TOKEN_ALTITUDE, feet);
        host_.update();
        return host::normalize_degrees(at(pointer).angle);
    };
    EXPECT_NEAR(drawn(HUNDREDS, -50), drawn(HUNDREDS, 950), 0.5);
    EXPECT_NEAR(drawn(TEN_THOUSANDS, 100500), drawn(TEN_THOUSANDS, 500), 0.5);
}

// ---------------------------------------------------------------------------------------------
// Pressure card and readout
// ---------------------------------------------------------------------------------------------

struct PressureCase {
    const char* name;
    double setting;
    double card;
};

class AltimeterCard : public AltimeterSuite<PressureCase> {};

TEST_P(AltimeterCard, TurnsOneDegreePerHundredthClampedToTheCard) {
    set(TOKEN_PRESSURE, test_case().setting);
    host_.update();
    EXPECT_NEAR(at(CARD).value, test_case().card, 1e-9);
    EXPECT_NEAR(at(CARD).rotation, test_case().card, 1e-9);  // scale 1
}

INSTANTIATE_TEST_SUITE_P(
    All, AltimeterCard,
    gauge_test::for_modules(kModules,
                            testing::Values(PressureCase{"standard", 29.92, 182},
                                            PressureCase{"card_low_end", 28.1, 0},
                                            PressureCase{"card_high_end", 31.5, 340},
                                            PressureCase{"below_card", 27.5, 0},
                                            PressureCase{"above_card", 32, 340},
                                            PressureCase{"nan_ends_at_low_end", NAN, 0},
                                            PressureCase{"plus_infinity", INFINITY, 340},
                                            PressureCase{"minus_infinity", -INFINITY, 0})),
    gauge_test::module_case_name);

struct ReadoutCase {
    const char* name;
    double setting;
    const char* text;
};

class AltimeterReadout : public AltimeterSuite<ReadoutCase> {};
using AltimeterReadoutSwitch = AltimeterSuite<>;

TEST_P(AltimeterReadout, ShowsTheUnclampedSettingWhenSwitchedOn) {
    switch_readout();
    set(TOKEN_PRESSURE, test_case().setting);
    host_.update();
    EXPECT_EQ(readout(), test_case().text);
    EXPECT_EQ(at(READOUT).value, test_case().setting);
}

// Texts longer than the five-character field are replaced by dashes.
INSTANTIATE_TEST_SUITE_P(
    All, AltimeterReadout,
    gauge_test::for_modules(kReadoutModules,
                            testing::Values(ReadoutCase{"standard", 29.92, "29.92"},
                                            ReadoutCase{"below_card", 27.50, "27.50"},
                                            ReadoutCase{"above_card", 32.00, "32.00"},
                                            ReadoutCase{"padded", 5, " 5.00"},
                                            ReadoutCase{"widest_positive", 99.994, "99.99"},
                                            ReadoutCase{"too_wide_positive", 99.996, "-----"},
                                            ReadoutCase{"widest_negative", -9.99, "-9.99"},
                                            ReadoutCase{"too_wide_negative", -9.996, "-----"})),
    gauge_test::module_case_name);

TEST_P(AltimeterReadoutSwitch, ReadoutIsBlankUntilSwitchedOnAndReturnsTheSetting) {
    set(TOKEN_PRESSURE, 29.92);
    host_.update();
    EXPECT_EQ(readout(), "");
    EXPECT_EQ(at(READOUT).value, 29.92);
}

TEST_P(AltimeterReadoutSwitch, LowerDialClicksFlipTheReadoutAndReturnZero) {
    set(TOKEN_PRESSURE, 29.92);
    const auto on = host_.click(alt, LOWER_X, LOWER_Y);
    host_.update();
    EXPECT_EQ(on.result, 0);
    EXPECT_EQ(readout(), "29.92");
    const auto off = host_.click(alt, 0, 229);
    host_.update();
    EXPECT_EQ(off.result, 0);
    EXPECT_EQ(readout(), "");
    EXPECT_TRUE(host_.take_events().window_calls.empty());
}

using AltimeterWindowToggle = AltimeterSuite<>;

TEST_P(AltimeterWindowToggle, UpperDialTogglesWindow1003AndLeavesTheReadoutAlone) {
    set(TOKEN_PRESSURE, 29.92);
    EXPECT_EQ(host_.click(alt, UPPER_X, UPPER_Y).result, TRUE);
    EXPECT_TRUE(host_.window_open(1003));
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(host_.click(alt, 299, 119).result, FALSE);
    host_.update();
    EXPECT_EQ(readout(), "");
    const auto log = host_.take_events();
    ASSERT_EQ(log.window_calls.size(), 2u);
    for (const auto& call : log.window_calls) {
        EXPECT_EQ(call.ident, 1003u);
        EXPECT_EQ(call.call, host::WindowCallKind::Toggle);
    }
}

INSTANTIATE_TEST_SUITE_P(All, AltimeterWindowToggle,
                         testing::ValuesIn(kToggleAndReadoutFailureModules),
                         gauge_test::module_case_name);

// Every instance of the module's altimeter shares one switch; another copy of the module keeps
// its own.
TEST_P(AltimeterReadoutSwitch, ReadoutSwitchIsSharedWithinAModuleOnly) {
    host::Gauge& same_module = host_.place(alt.module(), "Altimetro", "second");
    host::Gauge& other_module = host_.place(load(module_name()), "Altimetro", "other");
    set(TOKEN_PRESSURE, 30.01);
    switch_readout();
    host_.update();
    EXPECT_EQ(readout(), "30.01");
    EXPECT_STREQ(element(same_module, READOUT).text.data(), "30.01");
    EXPECT_STREQ(element(other_module, READOUT).text.data(), "");
}

INSTANTIATE_TEST_SUITE_P(All, AltimeterReadoutSwitch, testing::ValuesIn(kReadoutModules),
                         gauge_test::module_case_name);

// ---------------------------------------------------------------------------------------------
// Mouse tree
// ---------------------------------------------------------------------------------------------

TEST_P(Altimeter, StripBetweenTheDialAreasAnswersNoClick) {
    for (auto [x, y] : {std::pair{150, 120}, {150, 129}, {0, 125}, {300, 60}, {150, 230}}) {
        EXPECT_FALSE(host_.click(alt, x, y).hit) << x << "," << y;
    }
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    EXPECT_EQ(host_.help_at(alt, 150, 125)->help_id, 0xAB07u);
    EXPECT_EQ(host_.help_at(alt, 40, 270)->help_id, 0xAB08u);
}

class AltimeterKnob : public AltimeterSuite<gauge_test::KeyArea> {};

TEST_P(AltimeterKnob, RepeatsItsKeyEventWhileHeld) {
    gauge_test::expect_key_area(host_, alt, test_case());
}

// The knob group sits at (6, 241), 64 x 64; its halves meet at x = 38.
constexpr std::uint32_t KNOB_HELP = 0xAB08;
INSTANTIATE_TEST_SUITE_P(
    All, AltimeterKnob,
    gauge_test::for_modules(
        kModules, testing::Values(gauge_test::KeyArea{"left_half_decreases", 6, 241, 0x1015C,
                                                      CURSOR_DOWNARROW, true, KNOB_HELP},
                                  gauge_test::KeyArea{"left_half_edge", 37, 304, 0x1015C,
                                                      CURSOR_DOWNARROW, true, KNOB_HELP},
                                  gauge_test::KeyArea{"right_half_increases", 38, 241, 0x1015B,
                                                      CURSOR_UPARROW, true, KNOB_HELP},
                                  gauge_test::KeyArea{"right_half_edge", 69, 304, 0x1015B,
                                                      CURSOR_UPARROW, true, KNOB_HELP})),
    gauge_test::module_case_name);

// ---------------------------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    FAILURE_KEY key;
};

class AltimeterFreeze : public AltimeterSuite<FailureCase> {};

TEST_P(AltimeterFreeze, CardAndPointersKeepTheirPicture) {
    set(TOKEN_ALTITUDE, 12345.6);
    set(TOKEN_PRESSURE, 29.92);
    host_.update();
    host_.set_failed(test_case().key, true);
    set(TOKEN_ALTITUDE, 35000);
    set(TOKEN_PRESSURE, 30.5);
    host_.update();
    for (std::size_t i : {CARD, TEN_THOUSANDS, THOUSANDS, HUNDREDS})
        EXPECT_EQ(at(i).failure, FAIL_ACTION_FREEZE) << i;
    EXPECT_NEAR(at(CARD).value, 182, 1e-9);
    EXPECT_EQ(at(HUNDREDS).value, 345);
    EXPECT_EQ(at(THOUSANDS).value, 234);
    EXPECT_EQ(at(TEN_THOUSANDS).value, 123);
    if (has_readout(module_name())) {
        EXPECT_FALSE(at(READOUT).hidden());
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, AltimeterFreeze,
    gauge_test::for_modules(kModules,
                            testing::Values(FailureCase{"altimeter", FAIL_GAUGE_ALTIMETER},
                                            FailureCase{"pitot_static", FAIL_SYSTEM_PITOT_STATIC})),
    gauge_test::module_case_name);

class AltimeterNoDraw : public AltimeterSuite<FailureCase> {};

TEST_P(AltimeterNoDraw, ReadoutIsNotDrawnEvenWhenSwitchedOn) {
    switch_readout();
    host_.set_failed(test_case().key, true);
    host_.update();
    EXPECT_TRUE(at(READOUT).hidden());
    for (std::size_t i : {CARD, TEN_THOUSANDS, THOUSANDS, HUNDREDS})
        EXPECT_EQ(at(i).failure, FAIL_ACTION_NONE) << i;
}

INSTANTIATE_TEST_SUITE_P(
    All, AltimeterNoDraw,
    gauge_test::for_modules(kToggleAndReadoutFailureModules,
                            testing::Values(FailureCase{"panels", FAIL_SYSTEM_ELECTRICAL_PANELS},
                                            FailureCase{"avionics",
                                                        FAIL_SYSTEM_ELECTRICAL_AVIONICS})),
    gauge_test::module_case_name);

INSTANTIATE_TEST_SUITE_P(All, Altimeter, testing::ValuesIn(kModules), gauge_test::module_case_name);

// With every module's altimeter placed in one host, a click on one lower dial shows that module's
// readout only: each module keeps a readout switch of its own.
TEST(AltimeterModules, ReadoutSwitchesAreSeparateAcrossTheThreeModules) {
    host::Host host;
    std::vector<host::Gauge*> gauges;
    for (const char* name : kReadoutModules)
        gauges.push_back(&host.place(host.load(gauge_test::module_path(name)), "Altimetro", name));
    host.variables().set(TOKEN_PRESSURE, 29.92);
    for (std::size_t clicked = 0; clicked < gauges.size(); ++clicked) {
        ASSERT_TRUE(host.click(*gauges[clicked], LOWER_X, LOWER_Y).hit);
        host.update();
        for (std::size_t i = 0; i < gauges.size(); ++i) {
            EXPECT_STREQ(gauges[i]->elements().at(READOUT).text.data(), i == clicked ? "29.92" : "")
                << "clicked " << kReadoutModules[clicked] << ", reading " << kReadoutModules[i];
        }
        host.click(*gauges[clicked], LOWER_X, LOWER_Y);  // off again
    }
    // TarvicM's altimeter, loaded into the same host, has no readout and no switch: a click on
    // its lower dial turns on none of the others'.
    host::Gauge& tarvicm =
        host.place(host.load(gauge_test::module_path("TarvicM")), "Altimetro", "TarvicM");
    host.click(tarvicm, LOWER_X, LOWER_Y);
    host.update();
    for (const auto& e : tarvicm.elements()) EXPECT_NE(e.element->type, ELEMENT_TYPE_STRING);
    for (std::size_t i = 0; i < gauges.size(); ++i)
        EXPECT_STREQ(gauges[i]->elements().at(READOUT).text.data(), "") << kReadoutModules[i];
}

}  // namespace
