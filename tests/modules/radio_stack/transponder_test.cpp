// "RadioTrans" of RadioTarvic, driven through the substitute host.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// The code token, which each digit drum lists as its second variable.
constexpr std::uint32_t TOKEN_CODE = 38;

// Pre-order element indexes.
constexpr std::size_t kDigitC0 = 1, kDigitC1 = 2, kDigitC2 = 3, kDigitC3 = 4, kLamp = 5, kKnob = 6;

// Points on the two halves of the mode knob.
constexpr int kDownX = 470, kUpX = 520, kKnobY = 90;

// Knob positions, equal to the knob icon's image index among its five images.
constexpr int OFF = 0, SBY = 1, ON = 2, ALT = 3, TEST = 4;

class Transponder : public gauge_test::HostTest {
  protected:
    host::Gauge& trans = place("RadioTarvic", "RadioTrans");

    int knob() { return element(trans, kKnob).image_index; }
    // The lamp counts as lit only while its image index is 0.
    bool lamp_lit() { return element(trans, kLamp).image_index == 0; }
    // Each call is a separate press, and each press moves the knob at most one step.
    void up(int times = 1) {
        for (int i = 0; i < times; ++i) host_.click(trans, kUpX, kKnobY);
    }
    void down(int times = 1) {
        for (int i = 0; i < times; ++i) host_.click(trans, kDownX, kKnobY);
    }
    // Writes the host's TICK18 directly so a test can jump in time; the lamp cycle and the length
    // of TEST both count ticks from their start.
    void tick(double t) { host_.variables().set(TICK18, t); }
    // Updates until the knob leaves TEST; the number of updates it showed TEST.
    int updates_in_test(int limit) {
        int n = 0;
        // The first update comes before the check, so n counts only the updates that showed TEST;
        // the limit ends the loop if TEST never leaves.
        for (host_.update(); knob() == TEST && n < limit; host_.update()) ++n;
        return n;
    }
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(Transponder, ElementTreeMatchesItsTable) {
    // Electrical failures freeze the digits and the lamp, and the transponder failure has no
    // action; the knob has no failures and keeps moving.
    const gauge_test::FailureList radio = {ELECTRICAL_PANELS / FREEZE, ELECTRICAL_AVIONICS / FREEZE,
                                           GAUGE_TRANSPONDER / NONE};
    const Moving digit = {.y = {0, 9}};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 272, {0, 0},    {0, 0}, T | E,     none,  {},      NO_CB, {}},
        {1, MOVING, 273, {376, 31}, {0, 0}, T | E,     radio, {0, 38}, CB,    digit},
        {2, MOVING, 273, {274, 31}, {0, 0}, T | E,     radio, {0, 38}, CB,    digit},
        {3, MOVING, 273, {170, 31}, {0, 0}, T | E,     radio, {0, 38}, CB,    digit},
        {4, MOVING, 273, {62, 31},  {0, 0}, T | E,     radio, {0, 38}, CB,    digit},
        {1, ICON,   275, {501, 19}, {0, 0}, T | E | B, radio, {},      CB,    Icon{.images = 1}},
        {1, ICON,   277, {456, 52}, {0, 0}, T | E,     none,  {},      CB,    Icon{.images = 5}},
    };
    // clang-format on
    gauge_test::expect_element_tree(trans, rows);
    EXPECT_EQ(trans.header().size_x_mm, 400u);
    EXPECT_EQ(trans.header().gauge_callback, nullptr);
}

// The knob halves are 40 pixels wide at x 456 and 500, which leaves x 496..499 dead. The digit
// areas repeat while held, the leftmost (x 62) for c3 and the rightmost (x 376) for c0.
TEST_F(Transponder, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,                 0xA70A, {}},
        {1, AREA,  {456, 42, 40, 100}, DOWN,      LEFT_CLICK,        0,      CB},
        {1, AREA,  {500, 42, 40, 100}, UP,        LEFT_CLICK,        0,      CB},
        {1, AREA,  {62, 60, 46, 46},   UP,        LEFT_CLICK_REPEAT, 0,      key(0x10073)},
        {1, AREA,  {170, 60, 46, 46},  UP,        LEFT_CLICK_REPEAT, 0,      key(0x10074)},
        {1, AREA,  {274, 60, 46, 46},  UP,        LEFT_CLICK_REPEAT, 0,      key(0x10075)},
        {1, AREA,  {376, 60, 46, 46},  UP,        LEFT_CLICK_REPEAT, 0,      key(0x10076)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(trans.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Code digits

struct CodeCase {
    const char* name;
    double code;
    int c3, c2, c1, c0;
};

class TransponderCode : public Transponder, public testing::WithParamInterface<CodeCase> {};

// Each drum takes one 4-bit nibble of the code, so 0x4321 gives 4, 3, 2, 1. Bits above the low
// sixteen are dropped (0x123456 shows 3456), and nibbles above 9 pass through as 10..15 while the
// drawn cell stops at 9.
TEST_P(TransponderCode, ShowsOneDigitPerDrum) {
    const CodeCase& c = GetParam();
    set(TOKEN_CODE, c.code);
    host_.update();
    EXPECT_EQ(element(trans, kDigitC3).value, c.c3);
    EXPECT_EQ(element(trans, kDigitC2).value, c.c2);
    EXPECT_EQ(element(trans, kDigitC1).value, c.c1);
    EXPECT_EQ(element(trans, kDigitC0).value, c.c0);
    // The host shows the cell of the strip within the drum's range 0..9.
    EXPECT_EQ(element(trans, kDigitC3).y, std::min(c.c3, 9));
}

INSTANTIATE_TEST_SUITE_P(All, TransponderCode,
                         testing::Values(CodeCase{"vfr_7700", 0x7700, 7, 7, 0, 0},
                                         CodeCase{"code_1200", 0x1200, 1, 2, 0, 0},
                                         CodeCase{"all_zero", 0x0000, 0, 0, 0, 0},
                                         CodeCase{"all_nine", 0x9999, 9, 9, 9, 9},
                                         CodeCase{"distinct", 0x4321, 4, 3, 2, 1},
                                         CodeCase{"upper_bits_ignored", 0x123456, 3, 4, 5, 6},
                                         CodeCase{"invalid_nibbles", 0xFADB, 15, 10, 13, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// Digits follow the code in every mode from OFF to ALT; the loop stops before TEST.
TEST_F(Transponder, DigitsShowInEveryMode) {
    set(TOKEN_CODE, 0x7700);
    for (int mode = OFF; mode <= ALT; ++mode) {
        host_.update();
        EXPECT_EQ(knob(), mode);
        EXPECT_EQ(element(trans, kDigitC3).value, 7);
        up();
    }
}

// ---------------------------------------------------------------------------------------------
// Mode knob and reply lamp

TEST_F(Transponder, StartsOffWithTheLampDark) {
    host_.update();
    EXPECT_EQ(knob(), OFF);
    EXPECT_EQ(element(trans, kLamp).value, -1);
    EXPECT_FALSE(lamp_lit());
}

// As the later tests read it, each update advances the tick by one. TEST shows while the ticks
// since it was first seen run 0..23, turns to ALT at 24, and the lamp stays lit through the
// return.
TEST_F(Transponder, FourUpClicksReachTestWhichReturnsToAltAfter24Ticks) {
    up();
    host_.update();
    EXPECT_EQ(knob(), SBY);
    EXPECT_FALSE(lamp_lit());
    up();
    host_.update();
    EXPECT_EQ(knob(), ON);
    EXPECT_TRUE(lamp_lit());
    up();
    host_.update();
    EXPECT_EQ(knob(), ALT);
    up();
    for (int e = 0; e < 24; ++e) {
        host_.update();
        ASSERT_EQ(knob(), TEST) << "e = " << e;
        ASSERT_TRUE(lamp_lit()) << "e = " << e;
    }
    host_.update();  // e = 24
    EXPECT_EQ(knob(), ALT);
    EXPECT_TRUE(lamp_lit());
    // ALT starts a new cycle lit: 25 lit updates, then dark.
    for (int e = 0; e <= 24; ++e) {
        host_.update();
        ASSERT_TRUE(lamp_lit()) << "e = " << e;
    }
    host_.update();
    EXPECT_FALSE(lamp_lit());
}

// No update runs between the clicks, so TEST cannot return to ALT midway: six ups from OFF stop at
// TEST, and seven downs stop at OFF.
TEST_F(Transponder, KnobStopsAtBothEnds) {
    down();
    host_.update();
    EXPECT_EQ(knob(), OFF);
    up(6);
    host_.update();
    EXPECT_EQ(knob(), TEST);
    down(7);
    host_.update();
    EXPECT_EQ(knob(), OFF);
}

// Both knob halves return 0 and send no key events.
TEST_F(Transponder, MouseCallbacksReturnZero) {
    EXPECT_EQ(host_.click(trans, kUpX, kKnobY).result, 0);
    EXPECT_EQ(host_.click(trans, kDownX, kKnobY).result, 0);
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

// From the cycle start the lamp is lit for counts 0..24 and dark for 25..80, then the cycle
// repeats; 172 updates cover two full cycles and the start of a third.
TEST_F(Transponder, LampBlinksOn81TickCycleInOnAndAlt) {
    for (int mode : {ON, ALT}) {
        SCOPED_TRACE(mode);
        while (knob() != mode) {
            up();
            host_.update();
        }
        down(2);  // through SBY, which clears the cycle
        host_.update();
        up(2);
        for (int i = 0; i < 2 * 81 + 10; ++i) {
            host_.update();
            ASSERT_EQ(lamp_lit(), i % 81 <= 24) << "update " << i;
        }
    }
}

// Forty updates into ON the lamp is dark, SBY keeps it dark, and returning to ON restarts the
// cycle lit.
TEST_F(Transponder, LampIsDarkInSbyAndRestartsLitWhenOnAgain) {
    up(2);
    host_.update(40);  // well into the dark phase
    EXPECT_FALSE(lamp_lit());
    down();
    host_.update();
    EXPECT_FALSE(lamp_lit());
    up();
    host_.update();
    EXPECT_TRUE(lamp_lit());
}

// Counts the updates skip: the 8-bit count wraps.
TEST_F(Transponder, SkippedBlinkCountsWrapAndLightTheLampWhenNegative) {
    up(2);
    tick(1000);
    host_.update();  // the cycle starts at 1000
    EXPECT_TRUE(lamp_lit());
    struct Step {
        double t;
        bool lit;
    };
    // Worked counts: 1130 - 1000 = 130, reduced to -126, lights the lamp, while 1281 - 1000 = 281
    // minus 256 gives 25, the first dark count.
    const Step steps[] = {
        {1050, false},  // e = 50
        {1130, true},   // e = -126
        {1200, true},   // e = -56
        {1281, false},  // e = 25 after the wrap
        {1336, false},  // e = 80: dark, cycle cleared
        {1337, true},   // a new cycle begins lit
        {1361, true},   // e = 24
        {1362, false},  // e = 25
    };
    for (const Step& s : steps) {
        tick(s.t);
        host_.update();
        EXPECT_EQ(lamp_lit(), s.lit) << "tick " << s.t;
    }
}

// TEST ends only on an equal count, so a jump past 24 keeps TEST until the wrapped count lands on
// 24 again: 280 - 256 = 24.
TEST_F(Transponder, TestEndsOnlyAtTheExactCountOf24) {
    up(4);
    tick(500);
    host_.update();  // TEST first seen at 500
    const std::pair<double, int> steps[] = {
        {530, TEST},  // e = 30 skips the end
        {700, TEST},  // e = -56
        {780, ALT},   // e = 280, wrapped to 24
    };
    for (auto [t, mode] : steps) {
        tick(t);
        host_.update();
        EXPECT_EQ(knob(), mode) << "tick " << t;
    }
}

// Ten updates cover ticks 0..9 and ninety more cover 10..99. The start stays at 0, so TEST shows
// from tick 100 until the count wraps to 24 at tick 280, which is 180 updates.
TEST_F(Transponder, DownClickInTestKeepsTheOldTestStart) {
    up(4);
    host_.update(10);  // TEST first seen at tick 0
    down();
    host_.update(90);
    EXPECT_EQ(knob(), ALT);
    up();  // TEST again at tick 100, measured from tick 0
    EXPECT_EQ(updates_in_test(300), 256 + 24 - 100);
}

// An automatic return clears the start, so the next TEST measures from its own first update.
TEST_F(Transponder, TestAfterAnAutomaticReturnLastsTheFull24Ticks) {
    up(4);
    EXPECT_EQ(updates_in_test(300), 24);
    host_.update(5);
    up();
    EXPECT_EQ(updates_in_test(300), 24);
}

// ---------------------------------------------------------------------------------------------
// Mouse tree

struct KnobCase {
    const char* name;
    int x, y;
    std::uint32_t event;
};

class TransponderKnobs : public Transponder, public testing::WithParamInterface<KnobCase> {};

// A press plus three repeats gives four key events, each carrying the area's event.
TEST_P(TransponderKnobs, SendTheirKeyEventWhileHeld) {
    const KnobCase& c = GetParam();
    const auto hit = host_.hit_test(trans, c.x, c.y);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->area->cursor, CURSOR_UPARROW);
    EXPECT_EQ(hit->area->mouse_flags, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT);
    host_.click(trans, c.x, c.y, 3);
    const auto events = host_.take_events().key_events;
    ASSERT_EQ(events.size(), 4u);
    for (const auto& e : events) EXPECT_EQ(e.id, c.event);
}

// Points lie at corners as well as inside: (215, 105) is the bottom-right corner of the c2 area,
// which starts at (170, 60) and is 46 pixels square.
INSTANTIATE_TEST_SUITE_P(All, TransponderKnobs,
                         testing::Values(KnobCase{"c3", 62, 60, 0x10073},
                                         KnobCase{"c2", 215, 105, 0x10074},
                                         KnobCase{"c1", 290, 80, 0x10075},
                                         KnobCase{"c0", 421, 105, 0x10076}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the opposite corners (456, 42) and (539, 141). The halves lack the repeat flag, so a
// press held for five repeats moves the knob only one step.
TEST_F(Transponder, ModeHalvesHaveTheirCursorsAndNoRepeat) {
    const auto down_area = host_.hit_test(trans, 456, 42);
    const auto up_area = host_.hit_test(trans, 539, 141);
    ASSERT_TRUE(down_area && up_area);
    EXPECT_EQ(down_area->area->cursor, CURSOR_DOWNARROW);
    EXPECT_EQ(up_area->area->cursor, CURSOR_UPARROW);
    EXPECT_EQ(down_area->area->mouse_flags, MOUSE_LEFTSINGLE);
    host_.click(trans, kUpX, kKnobY, 5);  // held: one step only
    host_.update();
    EXPECT_EQ(knob(), SBY);
}

// (497, 90) lies in the gap between the knob halves and (62, 59) one row above the c3 area; the
// root group's help still answers at both.
TEST_F(Transponder, FaceOutsideTheKnobsTakesNoClickButShowsTheHelp) {
    for (auto [x, y] : {std::pair{10, 10}, {497, 90}, {300, 130}, {62, 59}}) {
        EXPECT_FALSE(host_.click(trans, x, y).hit) << x << "," << y;
        EXPECT_EQ(host_.help_at(trans, x, y)->help_id, 0xA70Au);
    }
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(Transponder, ElectricalFailureFreezesDigitsAndLampButNotTheKnob) {
    set(TOKEN_CODE, 0x1200);
    up(2);
    host_.update();
    EXPECT_TRUE(lamp_lit());
    // Under each failure the code changes and the knob reaches OFF, yet the digits keep 1 and 2
    // and the lamp stays lit. Clearing the failure shows 7 and a dark lamp, and the last steps
    // restore code 0x1200 and ON for the next key.
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS}) {
        host_.set_failed(key, true);
        set(TOKEN_CODE, 0x7700);
        down(2);
        host_.update(40);
        EXPECT_EQ(element(trans, kDigitC3).value, 1);
        EXPECT_EQ(element(trans, kDigitC2).value, 2);
        EXPECT_TRUE(lamp_lit());  // frozen lit
        EXPECT_EQ(knob(), OFF);
        host_.set_failed(key, false);
        host_.update();
        EXPECT_EQ(element(trans, kDigitC3).value, 7);
        EXPECT_FALSE(lamp_lit());
        set(TOKEN_CODE, 0x1200);
        up(2);
        host_.update();
    }
}

// The gauge failure's action is NONE, so the digits and the lamp update as usual.
TEST_F(Transponder, FailedTransponderGaugeChangesNothing) {
    host_.set_failed(FAIL_GAUGE_TRANSPONDER, true);
    set(TOKEN_CODE, 0x7700);
    up(2);
    host_.update();
    EXPECT_EQ(element(trans, kDigitC3).value, 7);
    EXPECT_EQ(element(trans, kDigitC3).failure, FAIL_ACTION_NONE);
    EXPECT_TRUE(lamp_lit());
}

}  // namespace
