// "RadioAdf" of RadioTarvic, driven through the substitute host.
#include <string>
#include <utility>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// These are two of the three variables the frequency string lists (16, 18, 17), and tune() writes
// them in that order.
constexpr std::uint32_t TOKEN_FREQUENCY = 16, TOKEN_EXTENSION = 18;

// Pre-order element indexes.
constexpr std::size_t kPowerKnob = 1, kFrequency = 2, kSecondField = 3;

// Click points: the power knob's halves.
constexpr std::pair<int, int> kPowerOff{440, 100}, kPowerOn{460, 100};

class Adf : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("RadioTarvic");
    // The instance is named, so SecondFieldValueIsTheFrequencyLookedUpAtInstall can place a second
    // "later" gauge from the same module next to it.
    host::Gauge& adf = host_.place(module_, "RadioAdf", "adf");

    // The text is copied up to its first NUL.
    std::string text(std::size_t i) { return element(adf, i).text.data(); }
    host::ClickRecord click(std::pair<int, int> at) {
        return host_.click(adf, at.first, at.second);
    }
    void tune(std::int32_t a, std::int32_t b) {
        set(TOKEN_FREQUENCY, a);
        set(TOKEN_EXTENSION, b);
    }
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(Adf, ElementTreeMatchesItsTable) {
    const gauge_test::FailureList fields = {ELECTRICAL_PANELS / NO_DRAW,
                                            ELECTRICAL_AVIONICS / NO_DRAW, GAUGE_ADF / NONE};
    // The two string fields share box, width, colours and weight, and differ only in their
    // highlight list.
    const auto field = [](std::vector<HIGHLIGHT_RECORD> highlights) {
        return String{.box = {120, 40},
                      .chars = 6,
                      .colours = {RGB(208, 96, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
                      .weight = FW_NORMAL,
                      .highlights = std::move(highlights)};
    };
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 330, {0, 0},    {0, 0}, T,         none,   {},           NO_CB, {}},
        {1, ICON,   332, {438, 90}, {0, 0}, T,         none,   {},           CB,    Icon{.images = 2}},
        {1, STRING, -1,  {120, 25}, {0, 0}, T | E | B, fields, {16, 18, 17}, CB,
            field({{19, 0, 1}, {20, 2, 2}, {21, 3, 3}, {29, 5, 5}})},
        {1, STRING, -1,  {300, 25}, {0, 0}, T | E | B, fields, {},           CB,    field({})},
    };
    // clang-format on
    gauge_test::expect_element_tree(adf, rows);
    EXPECT_EQ(adf.header().size_x_mm, 400u);
    // This gauge has a gauge callback, unlike the Audio and RadioAP gauges, whose headers are
    // expected to have none.
    EXPECT_NE(adf.header().gauge_callback, nullptr);
}

TEST_F(Adf, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},        NO_CURSOR, 0,                 0,      {}},
        {1, AREA,  {438, 90, 15, 30},   DOWN,      LEFT_CLICK,        0,      CB},
        {1, AREA,  {454, 90, 15, 30},   UP,        LEFT_CLICK,        0,      CB},
        {1, GROUP, {115, 70, 150, 70},  NO_CURSOR, 0,                 0xA709, {}},
        {2, AREA,  {0, 0, 30, 29},      UP,        LEFT_CLICK_REPEAT, 0,      key(0x10070)},
        {2, AREA,  {0, 30, 30, 29},     DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10082)},
        {2, AREA,  {50, 0, 30, 29},     UP,        LEFT_CLICK_REPEAT, 0,      key(0x10071)},
        {2, AREA,  {50, 30, 30, 29},    DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10083)},
        {2, AREA,  {80, 0, 30, 29},     UP,        LEFT_CLICK_REPEAT, 0,      key(0x10072)},
        {2, AREA,  {80, 30, 30, 29},    DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10084)},
        {2, AREA,  {110, 0, 30, 29},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x10396)},
        {2, AREA,  {110, 30, 30, 29},   DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10395)},
        {1, END_GROUP},
        {1, AREA,  {0, 0, 110, 140},    HAND,      LEFT_CLICK,        0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(adf.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Frequency

struct FrequencyCase {
    const char* name;
    std::int32_t a, b;
    const char* text;
    // Given as double, so a token of -1 reads as 4294967295.
    double value;  // token 16 as an unsigned number
};

class AdfFrequency : public Adf, public testing::WithParamInterface<FrequencyCase> {};

// Token 16 gives the hundreds, tens and units nibbles, and token 18 gives the thousands in bits
// 8–11 and the tenths in bits 0–3. For example, 0x0234 with 0x0105 shows "1234.5".
TEST_P(AdfFrequency, ShowsFourDigitsAndATenth) {
    const FrequencyCase& c = GetParam();
    tune(c.a, c.b);
    host_.update();
    EXPECT_EQ(text(kFrequency), c.text);
    EXPECT_EQ(element(adf, kFrequency).value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    All, AdfFrequency,
    testing::Values(FrequencyCase{"leading_zero", 0x0344, 0, "0344.0", 0x0344},
                    FrequencyCase{"thousands_and_tenth", 0x0234, 0x0105, "1234.5", 0x0234},
                    FrequencyCase{"all_zero", 0, 0, "0000.0", 0},
                    FrequencyCase{"all_nine", 0x0999, 0x0909, "9999.9", 0x0999},
                    FrequencyCase{"other_bits_ignored", 0x7F0344, 0x7F00F0, "0344.0", 0x7F0344},
                    // A nibble above 9 gives a text longer than the field: the overflow mark.
                    FrequencyCase{"bad_units", 0x034A, 0, "------", 0x034A},
                    FrequencyCase{"bad_thousands", 0x0344, 0x0F00, "------", 0x0344},
                    FrequencyCase{"all_bad", -1, -1, "------", 4294967295.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Adf, SelectionHighlightsItsDigits) {
    tune(0x0234, 0x0105);
    const std::pair<std::int32_t, const char*> cases[] = {
        {19, "12    "}, {20, "  3   "}, {21, "   4  "}, {29, "     5"}, {22, "      "}};
    for (const auto& [selection, lit] : cases) {
        host_.set_selection(selection);
        host_.update();
        EXPECT_EQ(gauge_test::highlighted(element(adf, kFrequency), selection), lit)
            << "selection " << selection;
    }
}

// ---------------------------------------------------------------------------------------------
// Power and the second field

TEST_F(Adf, PowerOffEmptiesTheFrequencyAndKeepsItsValue) {
    tune(0x0344, 0);
    host_.update();
    // Image 1 is the powered knob at start.
    EXPECT_EQ(element(adf, kPowerKnob).image_index, 1);
    EXPECT_EQ(click(kPowerOff).result, 0);
    // A second off-click leaves it off rather than toggling back.
    click(kPowerOff);
    host_.update();
    EXPECT_EQ(element(adf, kPowerKnob).image_index, 0);
    EXPECT_EQ(text(kFrequency), "");
    // Power off empties the text but keeps the value.
    EXPECT_EQ(element(adf, kFrequency).value, 0x0344);
    EXPECT_EQ(text(kSecondField), "");
    EXPECT_EQ(click(kPowerOn).result, 0);
    host_.update();
    EXPECT_EQ(text(kFrequency), "0344.0");
    // The second field stays empty even with power restored.
    EXPECT_EQ(text(kSecondField), "");
}

TEST_F(Adf, SecondFieldValueIsTheFrequencyLookedUpAtInstall) {
    // `adf` was placed with token 16 at 0; a gauge placed later looks it up anew, and both share
    // the module's one record.
    tune(0x0344, 0);
    host_.update();
    // `adf` was placed while token 16 was still 0, so its second field holds 0.
    EXPECT_EQ(element(adf, kSecondField).value, 0);
    host::Gauge& later = host_.place(module_, "RadioAdf", "later");
    tune(0x0999, 0);
    host_.update();
    EXPECT_EQ(element(later, kSecondField).value, 0x0344);
    // Placing `later` reread token 16 (0x0344) into the record both gauges share, so `adf` now
    // shows it too.
    EXPECT_EQ(element(adf, kSecondField).value, 0x0344);
    EXPECT_EQ(std::string(element(later, kSecondField).text.data()), "");
    // Other services leave the record alone.
    host_.service(adf, PANEL_SERVICE_PRE_INITIALIZE);
    host_.service(adf, PANEL_SERVICE_PRE_UPDATE);
    host_.update();
    EXPECT_EQ(element(adf, kSecondField).value, 0x0344);
    // Only the install service rereads the record, which is how the value becomes 0x0999 here.
    host_.service(adf, PANEL_SERVICE_PRE_INSTALL);
    host_.update();
    EXPECT_EQ(element(adf, kSecondField).value, 0x0999);
}

// ---------------------------------------------------------------------------------------------
// Clicks

TEST_F(Adf, LeftPartOfTheFaceTogglesWindow50AndReturns0) {
    // These points are the two corners and the middle of the half-open 110×140 area.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{109, 139}, std::pair{60, 70}}) {
        const bool was_open = host_.window_open(50);
        const auto record = host_.click(adf, x, y);
        EXPECT_TRUE(record.hit);
        EXPECT_EQ(record.result, 0);
        EXPECT_NE(host_.window_open(50), was_open) << x << "," << y;
    }
    // The click still returns 0, whatever the window service returns.
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return BOOL{7}; };
    EXPECT_EQ(host_.click(adf, 10, 10).result, 0);
    const auto calls = host_.take_events().window_calls;
    // There are three clicks from the loop plus this one.
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& c : calls) {
        EXPECT_EQ(c.call, host::WindowCallKind::Toggle);
        EXPECT_EQ(c.ident, 50u);
    }
    // x = 110 is the first column outside the area.
    EXPECT_FALSE(host_.click(adf, 110, 10).hit);  // just right of the area
}

class AdfSteps : public Adf, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(AdfSteps, SendTheirKeyEvent) {
    gauge_test::expect_key_area(host_, adf, GetParam());
}

// The x and y values are absolute: the group origin (115, 70) plus the area's offset. For example,
// (144, 128) is the last pixel of the area at (0, 30, 30, 29), and (254, 128) is the last pixel of
// the area at (110, 30). The true entries match the LEFT_CLICK_REPEAT areas of the mouse table.
INSTANTIATE_TEST_SUITE_P(
    All, AdfSteps,
    testing::Values(
        gauge_test::KeyArea{"first_up", 115, 70, 0x10070, CURSOR_UPARROW, true, 0xA709},
        gauge_test::KeyArea{"first_down", 144, 128, 0x10082, CURSOR_DOWNARROW, true, 0xA709},
        gauge_test::KeyArea{"second_up", 170, 80, 0x10071, CURSOR_UPARROW, true, 0xA709},
        gauge_test::KeyArea{"second_down", 170, 110, 0x10083, CURSOR_DOWNARROW, true, 0xA709},
        gauge_test::KeyArea{"third_up", 200, 80, 0x10072, CURSOR_UPARROW, true, 0xA709},
        gauge_test::KeyArea{"third_down", 200, 110, 0x10084, CURSOR_DOWNARROW, true, 0xA709},
        gauge_test::KeyArea{"fourth_up", 230, 80, 0x10396, CURSOR_UPARROW, true, 0xA709},
        gauge_test::KeyArea{"fourth_down", 254, 128, 0x10395, CURSOR_DOWNARROW, true, 0xA709}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Adf, ElectricalFailureHidesTheFieldsOnly) {
    tune(0x0344, 0);
    // Both string fields list these two failures as NO_DRAW, while the knob lists no failures.
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS}) {
        host_.set_failed(key, true);
        host_.update();
        EXPECT_TRUE(element(adf, kFrequency).hidden());
        EXPECT_TRUE(element(adf, kSecondField).hidden());
        EXPECT_FALSE(element(adf, kPowerKnob).hidden());
        // Each failure is cleared, so the next key is tested alone.
        host_.set_failed(key, false);
    }
    host_.set_failed(FAIL_GAUGE_ADF, true);
    host_.update();
    // The GAUGE_ADF failure is listed with action NONE, so the text is still drawn.
    EXPECT_EQ(text(kFrequency), "0344.0");
    // (30, 30) lies in the window area at the left of the face.
    host_.click(adf, 30, 30);  // the window click ignores failures
    EXPECT_TRUE(host_.window_open(50));
}

}  // namespace
