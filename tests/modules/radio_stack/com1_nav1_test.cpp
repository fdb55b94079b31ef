// "RadioCom1Nav1" of RadioTarvic, driven through the substitute host.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Tokens written through set(): the first four match the variables column of the four STRING rows
// in the element table (23, 617, 24, 872), and TOKEN_NAV1_AUDIO matches the ident knob row (877).
constexpr std::uint32_t TOKEN_COM1_ACTIVE = 23, TOKEN_COM1_STANDBY = 617, TOKEN_NAV1_ACTIVE = 24,
                        TOKEN_NAV1_STANDBY = 872, TOKEN_NAV1_AUDIO = 877;

// Pre-order element indexes.
constexpr std::size_t kCom1Button = 1, kCom1Active = 2, kCom1Standby = 3, kNav1Button = 4,
                      kNav1Active = 5, kNav1Standby = 6, kPowerKnob = 7, kIdentKnob = 8;

// kStrings and kStringTokens pair up by position (COM1 active element 2 with token 23, and so on),
// so set_all and the per-readout loops cover the same four readouts.
constexpr std::size_t kStrings[] = {kCom1Active, kCom1Standby, kNav1Active, kNav1Standby};
constexpr std::uint32_t kStringTokens[] = {TOKEN_COM1_ACTIVE, TOKEN_COM1_STANDBY, TOKEN_NAV1_ACTIVE,
                                           TOKEN_NAV1_STANDBY};

// Click points.
constexpr std::pair<int, int> kPowerOff{50, 100}, kPowerOn{65, 100}, kCom1Transfer{90, 85},
    kNav1Transfer{280, 85};

// Places one RadioCom1Nav1 gauge per test; the helpers read element state by pre-order index, so
// they see what the last host_.update() left.
class Com1Nav1 : public gauge_test::HostTest {
  protected:
    // Declared before radio because members initialise in declaration order and place() takes this
    // module; with the two lines swapped, place() would read a reference that is not yet bound.
    host::Module& module_ = load("RadioTarvic");
    host::Gauge& radio = host_.place(module_, "RadioCom1Nav1", "RadioCom1Nav1");

    // Copies the element's text into a std::string, so a blanked readout compares equal to "".
    std::string text(std::size_t i) { return element(radio, i).text.data(); }
    int image(std::size_t i) { return element(radio, i).image_index; }
    // The click points sit inside their mouse areas: kPowerOff (50,100) in the area from x 43 with
    // width 14, kPowerOn (65,100) in the one from x 58, and the transfer points in the 30x20 hand
    // areas at x 85 and 275.
    host::ClickRecord click(std::pair<int, int> at) {
        return host_.click(radio, at.first, at.second);
    }
    // Writes one word to all four readout tokens, so one expected text applies to every readout.
    void set_all(double word) {
        for (std::uint32_t token : kStringTokens) set(token, word);
    }
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(Com1Nav1, ElementTreeMatchesItsTable) {
    // Both electrical keys stop drawing the readouts, while the gauge key has action NONE;
    // ElectricalFailureHidesTheReadoutsOnly checks both halves of this.
    const gauge_test::FailureList com = {ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW,
                                         GAUGE_COMMUNICATIONS / NONE};
    const gauge_test::FailureList nav1 = {
        ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW, GAUGE_NAVIGATION_VOR1 / NONE};
    // Builds the STRING record shared by the four readouts: an 80x25 box of 6 characters,
    // differing only in highlights.
    const auto frequency = [](std::vector<HIGHLIGHT_RECORD> highlights) {
        return String{.box = {80, 25},
                      .chars = 6,
                      .colours = {RGB(208, 96, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
                      .weight = FW_NORMAL,
                      .highlights = std::move(highlights)};
    };
    // Each highlight record pairs a selection with a character range: selection 4 lights
    // characters 0 to 2 ("123" of "123.45") and selection 5 lights 4 to 5 ("45"), as the
    // Com1Nav1Highlight cases confirm.
    const String com1_active = frequency({{4, 0, 2}, {5, 4, 5}});
    const String nav1_active = frequency({{6, 0, 2}, {7, 4, 5}});
    // Both standby readouts use selection 1 for both ranges, so selecting 1 lights "123 45" on
    // either of them.
    const String standby = frequency({{1, 0, 2}, {1, 4, 5}});
    const Icon two = {.images = 2};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 288, {0, 0},    {0, 0}, T,         none, {},    NO_CB, {}},
        {1, ICON,   296, {84, 75},  {0, 0}, T,         none, {},    CB,    two},
        {1, STRING, -1,  {25, 30},  {0, 0}, T | E | B, com,  {23},  CB,    com1_active},
        {1, STRING, -1,  {110, 30}, {0, 0}, T | E | B, com,  {617}, CB,    standby},
        {1, ICON,   296, {274, 75}, {0, 0}, T,         none, {},    CB,    two},
        {1, STRING, -1,  {205, 30}, {0, 0}, E | B,     nav1, {24},  CB,    nav1_active},
        {1, STRING, -1,  {290, 30}, {0, 0}, T | E | B, nav1, {872}, CB,    standby},
        {1, ICON,   289, {43, 83},  {0, 0}, T,         none, {},    CB,    two},
        {1, ICON,   292, {248, 90}, {0, 0}, T | E,     none, {877}, CB,    two},
    };
    // clang-format on
    gauge_test::expect_element_tree(radio, rows);
    // With no gauge-level callback, every behaviour tested below comes from element and mouse
    // callbacks.
    EXPECT_EQ(radio.header().size_x_mm, 400u);
    EXPECT_EQ(radio.header().gauge_callback, nullptr);
}

// Areas inside a GROUP use boxes relative to the group origin, so the COM tuning group at (110,60)
// puts its first area at x 110 to 128 and its second from x 130.
TEST_F(Com1Nav1, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},      NO_CURSOR, 0,                 0,      {}},
        {1, AREA,  {43, 83, 14, 40},  DOWN,      LEFT_CLICK,        0,      CB},
        {1, AREA,  {58, 83, 14, 40},  UP,        LEFT_CLICK,        0,      CB},
        {1, GROUP, {110, 60, 80, 30}, NO_CURSOR, 0,                 0xA701, {}},
        {2, AREA,  {0, 0, 19, 29},    DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10064)},
        {2, AREA,  {20, 0, 19, 29},   UP,        LEFT_CLICK_REPEAT, 0,      key(0x10065)},
        {2, AREA,  {40, 0, 19, 29},   DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10066)},
        {2, AREA,  {60, 0, 19, 29},   UP,        LEFT_CLICK_REPEAT, 0,      key(0x10067)},
        {1, END_GROUP},
        {1, AREA,  {85, 75, 30, 20},  HAND,      LEFT_CLICK,        0,      CB},
        {1, GROUP, {290, 60, 80, 30}, NO_CURSOR, 0,                 0xA714, {}},
        {2, AREA,  {0, 0, 19, 29},    DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10068)},
        {2, AREA,  {20, 0, 19, 29},   UP,        LEFT_CLICK_REPEAT, 0,      key(0x10069)},
        {2, AREA,  {40, 0, 19, 29},   DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x1006A)},
        {2, AREA,  {60, 0, 19, 29},   UP,        LEFT_CLICK_REPEAT, 0,      key(0x1006B)},
        {1, END_GROUP},
        {1, AREA,  {248, 90, 19, 19}, HAND,      LEFT_CLICK,        0,      key(0x10132)},
        {1, AREA,  {275, 75, 30, 20}, HAND,      LEFT_CLICK,        0,      CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(radio.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Frequency readouts

struct FrequencyCase {
    const char* name;
    double word;
    const char* text;
    // The element's stored value keeps the whole word: 0x2345 is kept as 9029, and 0x12345 keeps
    // its upper bits even though the text drops them.
    double value;
};

class Com1Nav1Frequency : public Com1Nav1, public testing::WithParamInterface<FrequencyCase> {};

// Every readout gets the same word, so any readout that formats differently from the others fails
// with its element index.
TEST_P(Com1Nav1Frequency, EveryReadoutFormatsTheSame) {
    const FrequencyCase& c = GetParam();
    set_all(c.word);
    host_.update();
    for (std::size_t i : kStrings) {
        EXPECT_EQ(text(i), c.text) << "element " << i;
        EXPECT_EQ(element(radio, i).value, c.value) << "element " << i;
    }
}

// The text puts a leading 1 before the four digits, so 0x2345 reads "123.45" and 0 reads "100.00";
// -1 is kept as the unsigned 4294967295, and since its digits are above 9 it shows the six-dash
// mark.
INSTANTIATE_TEST_SUITE_P(
    All, Com1Nav1Frequency,
    testing::Values(FrequencyCase{"com_123_45", 0x2345, "123.45", 9029},
                    FrequencyCase{"com_118_00", 0x1800, "118.00", 0x1800},
                    FrequencyCase{"nav_110_30", 0x1030, "110.30", 0x1030},
                    FrequencyCase{"zero", 0, "100.00", 0},
                    FrequencyCase{"all_nine", 0x9999, "199.99", 0x9999},
                    FrequencyCase{"upper_bits_ignored_in_text", 0x12345, "123.45", 0x12345},
                    // A digit above 9 gives a text longer than the field: the overflow mark.
                    FrequencyCase{"one_bad_digit", 0xA000, "------", 0xA000},
                    FrequencyCase{"all_bad_digits", 0xFFFF, "------", 0xFFFF},
                    FrequencyCase{"negative_word_unsigned", -1, "------", 4294967295.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each token gets a different word, so a readout reading another's token would show: 0x2200 on
// COM1 standby gives "122.00" and 0x1795 on NAV1 standby gives "117.95".
TEST_F(Com1Nav1, EachReadoutReadsItsOwnToken) {
    set(TOKEN_COM1_ACTIVE, 0x2345);
    set(TOKEN_COM1_STANDBY, 0x2200);
    set(TOKEN_NAV1_ACTIVE, 0x1030);
    set(TOKEN_NAV1_STANDBY, 0x1795);
    host_.update();
    EXPECT_EQ(text(kCom1Active), "123.45");
    EXPECT_EQ(text(kCom1Standby), "122.00");
    EXPECT_EQ(text(kNav1Active), "110.30");
    EXPECT_EQ(text(kNav1Standby), "117.95");
}

// Knob image 1 means power on. After power off the text is blank but the value still holds 9029
// (0x2345), so powering on restores "123.45" with no new token writes.
TEST_F(Com1Nav1, PowerOffBlanksTheReadoutsAndKeepsTheirValues) {
    set_all(0x2345);
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 1);
    EXPECT_EQ(click(kPowerOff).result, 0);
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 0);
    for (std::size_t i : kStrings) {
        EXPECT_EQ(text(i), "") << "element " << i;
        EXPECT_EQ(element(radio, i).value, 9029) << "element " << i;
    }
    click(kPowerOff);  // a second click on the same half changes nothing
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 0);
    EXPECT_EQ(click(kPowerOn).result, 0);
    // A second on-click leaves the knob on, like the repeated off-click above.
    click(kPowerOn);
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 1);
    for (std::size_t i : kStrings) EXPECT_EQ(text(i), "123.45") << "element " << i;
    // Neither power click queued a key event; the knob changes only gauge state.
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

// lit is the expected readout text with each unlit character replaced by a space.
struct HighlightCase {
    const char* name;
    std::size_t element;
    std::int32_t selection;
    const char* lit;
};

class Com1Nav1Highlight : public Com1Nav1, public testing::WithParamInterface<HighlightCase> {};

TEST_P(Com1Nav1Highlight, FollowsTheKeyboardSelection) {
    const HighlightCase& c = GetParam();
    set_all(0x2345);
    // The selection is set before the update that computes the highlight; host_.selection() passes
    // the same value to the helper.
    host_.set_selection(c.selection);
    host_.update();
    EXPECT_EQ(gauge_test::highlighted(element(radio, c.element), host_.selection()), c.lit);
}

// A selection that belongs to another readout's ranges, such as 4 on COM1 standby or 7 on NAV1
// standby, lights nothing here, and selection 0 lights nothing anywhere.
INSTANTIATE_TEST_SUITE_P(
    All, Com1Nav1Highlight,
    testing::Values(HighlightCase{"com1_active_mhz", kCom1Active, 4, "123   "},
                    HighlightCase{"com1_active_khz", kCom1Active, 5, "    45"},
                    HighlightCase{"com1_active_other", kCom1Active, 1, "      "},
                    HighlightCase{"com1_standby_both", kCom1Standby, 1, "123 45"},
                    HighlightCase{"com1_standby_other", kCom1Standby, 4, "      "},
                    HighlightCase{"nav1_active_mhz", kNav1Active, 6, "123   "},
                    HighlightCase{"nav1_active_khz", kNav1Active, 7, "    45"},
                    HighlightCase{"nav1_standby_both", kNav1Standby, 1, "123 45"},
                    HighlightCase{"nav1_standby_other", kNav1Standby, 7, "      "},
                    HighlightCase{"no_selection", kCom1Active, 0, "      "}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Transfer buttons

TEST_F(Com1Nav1, BothTransferButtonsShowPressedForTheFirstFiveTicks) {
    // With no click at all, both buttons show image 1 on the first five updates, so a press is
    // already running from the start.
    for (int tick = 0; tick < 5; ++tick) {
        host_.update();
        ASSERT_EQ(image(kCom1Button), 1) << "tick " << tick;
        ASSERT_EQ(image(kNav1Button), 1) << "tick " << tick;
    }
    // The sixth update releases both buttons, 50 more ticks never bring the pressed image back,
    // and this start-up press sends no key event.
    host_.update();
    EXPECT_EQ(image(kCom1Button), 0);
    EXPECT_EQ(image(kNav1Button), 0);
    host_.update(50);
    EXPECT_EQ(image(kCom1Button), 0);
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

struct TransferCase {
    const char* name;
    std::size_t button;
    std::pair<int, int> at;
    std::uint32_t event;
};

class Com1Nav1Transfer : public Com1Nav1, public testing::WithParamInterface<TransferCase> {
  protected:
    void SetUp() override { host_.update(20); }  // the start-up press is over
};

// The click sends its single key event, with value 1, before any update; the button then shows
// pressed on five updates (e = 0 to 4) and released on the sixth, while the other button stays
// released.
TEST_P(Com1Nav1Transfer, ClickSendsTheEventAndShowsPressedForFiveTicks) {
    const TransferCase& c = GetParam();
    const auto record = click(c.at);
    EXPECT_TRUE(record.hit);
    EXPECT_EQ(record.result, 0);
    const auto events = host_.take_events().key_events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, c.event);
    EXPECT_EQ(events[0].value, 1u);
    for (int e = 0; e <= 4; ++e) {
        host_.update();
        ASSERT_EQ(image(c.button), 1) << "e = " << e;
    }
    host_.update();
    EXPECT_EQ(image(c.button), 0);
    EXPECT_EQ(image(c.button == kCom1Button ? kNav1Button : kCom1Button), 0);
}

// A second click two ticks into a press sends a second event and releases the button at the next
// update, rather than starting the count again.
TEST_P(Com1Nav1Transfer, SecondClickWhilePressedSendsAgainAndReleases) {
    const TransferCase& c = GetParam();
    click(c.at);
    host_.update(2);
    click(c.at);
    host_.update();
    EXPECT_EQ(image(c.button), 0);
    const auto events = host_.take_events().key_events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].id, c.event);
    EXPECT_EQ(events[1].value, 1u);
}

TEST_P(Com1Nav1Transfer, ElapsedCountWrapsAfter127Ticks) {
    const TransferCase& c = GetParam();
    // Setting TICK18 directly lets the test jump hundreds of ticks without calling update for each
    // one.
    host_.variables().set(TICK18, 1000);
    click(c.at);
    host_.update();  // pressed from tick 1000
    const std::pair<double, int> steps[] = {
        {1200, 1},  // e = -56: still pressed
        {1259, 1},  // e = 3 after the wrap
        {1261, 0},  // e = 5
    };
    // Counting from 1000, 200 ticks read back as 200 - 256 = -56, 259 as 3 and 261 as 5, so only
    // the last step is past the five-tick window.
    for (auto [t, shown] : steps) {
        host_.variables().set(TICK18, t);
        host_.update();
        EXPECT_EQ(image(c.button), shown) << "tick " << t;
    }
}

// Each case pairs a button's element index with a point in its hand area and the key event that
// area's callback sends.
INSTANTIATE_TEST_SUITE_P(All, Com1Nav1Transfer,
                         testing::Values(TransferCase{"com1", kCom1Button, kCom1Transfer, 0x10344},
                                         TransferCase{"nav1", kNav1Button, kNav1Transfer, 0x10390}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Knobs and key areas

TEST_F(Com1Nav1, IdentKnobFollowsNav1Audio) {
    // The image follows TOKEN_NAV1_AUDIO in both directions, so the knob does not latch on.
    for (double on : {1.0, 0.0, 1.0}) {
        set(TOKEN_NAV1_AUDIO, on);
        host_.update();
        EXPECT_EQ(image(kIdentKnob), on);
    }
}

class Com1Nav1Areas : public Com1Nav1, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(Com1Nav1Areas, SendTheirKeyEvent) {
    gauge_test::expect_key_area(host_, radio, GetParam());
}

// The points probe the group edges: (110,60) is the COM group origin, and (148,88) is 38,28 into
// it, the last point of the area from relative x 20 with width 19.
INSTANTIATE_TEST_SUITE_P(
    All, Com1Nav1Areas,
    testing::Values(
        gauge_test::KeyArea{"com_whole_down", 110, 60, 0x10064, CURSOR_DOWNARROW, true, 0xA701},
        gauge_test::KeyArea{"com_whole_up", 148, 88, 0x10065, CURSOR_UPARROW, true, 0xA701},
        gauge_test::KeyArea{"com_fraction_down", 155, 70, 0x10066, CURSOR_DOWNARROW, true, 0xA701},
        gauge_test::KeyArea{"com_fraction_up", 188, 70, 0x10067, CURSOR_UPARROW, true, 0xA701},
        gauge_test::KeyArea{"nav_whole_down", 290, 60, 0x10068, CURSOR_DOWNARROW, true, 0xA714},
        gauge_test::KeyArea{"nav_whole_up", 315, 70, 0x10069, CURSOR_UPARROW, true, 0xA714},
        gauge_test::KeyArea{"nav_fraction_down", 335, 70, 0x1006A, CURSOR_DOWNARROW, true, 0xA714},
        gauge_test::KeyArea{"nav_fraction_up", 368, 88, 0x1006B, CURSOR_UPARROW, true, 0xA714},
        gauge_test::KeyArea{"nav1_ident", 255, 100, 0x10132, CURSOR_HAND, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The four callback areas carry no key event of their own (event_id 0), and each fires on a single
// left click.
TEST_F(Com1Nav1, CallbackAreasHaveTheirCursors) {
    const std::tuple<std::pair<int, int>, CURSOR_TYPE> areas[] = {
        {{43, 83}, CURSOR_DOWNARROW},
        {{58, 122}, CURSOR_UPARROW},
        {{85, 94}, CURSOR_HAND},
        {{275, 94}, CURSOR_HAND},
    };
    for (const auto& [at, cursor] : areas) {
        const auto hit = host_.hit_test(radio, at.first, at.second);
        ASSERT_TRUE(hit) << at.first << "," << at.second;
        EXPECT_EQ(hit->area->cursor, cursor);
        EXPECT_EQ(hit->area->mouse_flags, MOUSE_LEFTSINGLE);
        EXPECT_EQ(hit->area->event_id, 0u);
    }
    // (10,10) lies outside every area of the mouse table.
    EXPECT_FALSE(host_.click(radio, 10, 10).hit);
    EXPECT_FALSE(host_.click(radio, 57, 100).hit);  // between the power knob's halves
}

// ---------------------------------------------------------------------------------------------
// Failures and instances

TEST_F(Com1Nav1, ElectricalFailureHidesTheReadoutsOnly) {
    // Each electrical key is raised and then cleared on its own; buttons and knobs have no failure
    // list, so only the readouts disappear.
    set_all(0x2345);
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS}) {
        host_.set_failed(key, true);
        host_.update();
        for (std::size_t i : kStrings) EXPECT_TRUE(element(radio, i).hidden()) << i;
        for (std::size_t i : {kCom1Button, kNav1Button, kPowerKnob, kIdentKnob})
            EXPECT_FALSE(element(radio, i).hidden()) << i;
        host_.set_failed(key, false);
    }
    // These gauge failures have action NONE, so the readouts stay drawn and keep their text.
    host_.set_failed(FAIL_GAUGE_COMMUNICATIONS, true);
    host_.set_failed(FAIL_GAUGE_NAVIGATION_VOR1, true);
    host_.update();
    for (std::size_t i : kStrings) {
        EXPECT_FALSE(element(radio, i).hidden()) << i;
        EXPECT_EQ(text(i), "123.45") << i;
    }
}

// Powering off through one placement blanks the other, and powering on through the copy restores
// the first, so both instances share one power state.
TEST_F(Com1Nav1, TwoCopiesShareThePowerSwitch) {
    host::Gauge& copy = host_.place(module_, "RadioCom1Nav1", "copy");
    set_all(0x2345);
    click(kPowerOff);
    host_.update();
    EXPECT_EQ(element(copy, kCom1Active).text.data(), std::string());
    host_.click(copy, kPowerOn.first, kPowerOn.second);
    host_.update();
    EXPECT_EQ(text(kCom1Active), "123.45");
}

}  // namespace
