// "hsi" of Tarvic0, driven through the substitute host.
#include <cmath>
#include <string>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Each token is written through set() and read by the element callbacks. The numbers match the
// variables column of the element table, except where a callback reads a token that is not listed
// there, as 43, 44, 831 and 848 are.
constexpr std::uint32_t TOKEN_LATERAL_DEVIATION = 40;
constexpr std::uint32_t TOKEN_TO_FROM = 43;
constexpr std::uint32_t TOKEN_GLIDESLOPE_RECEIVED = 44;
constexpr std::uint32_t TOKEN_SELECTED_COURSE = 45;
constexpr std::uint32_t TOKEN_HEADING = 84;
constexpr std::uint32_t TOKEN_RIGHT_KNOB = 107;
constexpr std::uint32_t TOKEN_SOURCE_NAV_TEST = 831;
constexpr std::uint32_t TOKEN_NAV_SOURCE = 848;
constexpr std::uint32_t TOKEN_VERTICAL_DEVIATION = 850;
constexpr std::uint32_t TOKEN_COURSE = 854;
constexpr std::uint32_t TOKEN_RIM_MARKER = 855;

// Pre-order element indexes.
constexpr std::size_t BEZEL = 0;
constexpr std::size_t CARD = 1;
constexpr std::size_t RIM_MARKER = 2;
constexpr std::size_t COURSE_ARROW = 3;
constexpr std::size_t FROM_ARROW = 4;
constexpr std::size_t TO_ARROW = 5;
constexpr std::size_t DEVIATION_BAR = 6;
constexpr std::size_t GLIDESLOPE_POINTER = 7;
// An icon element: an image_index of -1 means hidden, and 0 means its one image is drawn.
constexpr std::size_t GLIDESLOPE_FLAG = 8;
constexpr std::size_t RIGHT_KNOB = 9;
constexpr std::size_t LEFT_KNOB = 10;
constexpr std::size_t NAV_FLAG = 11;
constexpr std::size_t COURSE_READOUT = 12;
// The last index is 13, so the gauge has 14 elements, which is the length every FailureCase
// actions vector must have.
constexpr std::size_t RIGHT_READOUT = 13;

// The point lies inside the lower click area, whose y range is 140 to 239. A left click there
// flips the readout switch.
constexpr int LOWER_X = 150, LOWER_Y = 180;

// Each parameterised case is named after its name field, so every case struct used with this must
// have a name member that converts to std::string.
template <typename T>
std::string case_name(const testing::TestParamInfo<T>& info) {
    return info.param.name;
}

class Hsi : public gauge_test::HostTest {
  protected:
    host::Gauge& hsi = place("Tarvic0", "hsi");
    // The index follows the pre-order constants above; the element states come from the host after
    // the last update.
    const host::ElementState& at(std::size_t i) { return element(hsi, i); }
    std::string text(std::size_t i) { return at(i).text.data(); }
    // value_or(-1) turns a click that produced no result into -1, so a missed click can never pass
    // for the switch's previous value of 0.
    BOOL switch_readouts() { return host_.click(hsi, LOWER_X, LOWER_Y).result.value_or(-1); }
};

// ---------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------

TEST_F(Hsi, ElementTreeMatchesItsTable) {
    // Card and rim marker: both the gyro heading failure and the panel failure freeze them.
    const gauge_test::FailureList heading = {GAUGE_GYRO_HEADING / FREEZE,
                                             ELECTRICAL_PANELS / FREEZE};
    // The course elements also react to radio failures. A VOR1 or avionics failure zeroes their
    // value; it does not freeze it.
    const gauge_test::FailureList course = {GAUGE_GYRO_HEADING / FREEZE,
                                            GAUGE_NAVIGATION_VOR1 / ZERO,
                                            ELECTRICAL_PANELS / FREEZE, ELECTRICAL_AVIONICS / ZERO};
    // Unlike the course lists, the glideslope pointer is unaffected by the gyro heading failure.
    const gauge_test::FailureList gs = {GAUGE_NAVIGATION_VOR1 / ZERO, ELECTRICAL_PANELS / FREEZE,
                                        ELECTRICAL_AVIONICS / ZERO};
    // The readouts are only hidden, on a panel or avionics power loss.
    const gauge_test::FailureList readout = {ELECTRICAL_PANELS / NO_DRAW,
                                             ELECTRICAL_AVIONICS / NO_DRAW};
    const Needle angle = {.rows = 0, .rate_limit = 0};  // no table: the value is the angle
    // The sprite moves x by -0.632813 per unit of lateral deviation: 100 units gives x = -63.2813,
    // while y stays 0. rotation_scale -1 draws the course value as a negative rotation.
    const Sprite bar = {
        .texture = {1.5f, 1.5f}, .x_scale = -0.632813, .y_scale = 0, .rotation_scale = -1};
    // The pointer's y is its value times 50 pixels, so the clamped range of -1..1 spans -50..50.
    const Slider slide = {.x_scale = 1, .y_scale = 50};  // the glideslope pointer's
    // With SET_CUR_ICON the callback's value picks the image index directly, and -1 hides the
    // icon.
    const Icon flag = {.images = 1, .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON};
    // The second and third colours of both readouts.
    const COLORREF grey = RGB(100, 100, 100), dim = RGB(92, 92, 92);
    // Green is the course readout and yellow the right-knob readout; both are three-character
    // fields in a 90 by 50 box.
    const String green = {
        .box = {90, 50}, .chars = 3, .colours = {RGB(0, 255, 0), grey, dim}, .weight = FW_BOLD};
    const String yellow = {
        .box = {90, 50}, .chars = 3, .colours = {RGB(255, 255, 0), grey, dim}, .weight = FW_BOLD};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0,  STATIC, 368, {0, 0},     {0, 0},     T | E,      none,    {},           NO_CB, {}},
        {1,  NEEDLE, 377, {175, 180}, {131, 131}, T | E | BL, heading, {84},         CB,    angle},
        {2,  NEEDLE, 374, {175, 180}, {15, 130},  T | E | BL, heading, {855},        CB,    angle},
        {3,  NEEDLE, 376, {175, 180}, {87, 109},  T | E | BL, course,  {854},        CB,    angle},
        {4,  NEEDLE, 373, {175, 180}, {-20, 60},  T | E | BL, course,  {854},        CB,    angle},
        {5,  NEEDLE, 372, {175, 180}, {-20, 60},  T | E | BL, course,  {854},        CB,    angle},
        {6,  SPRITE, 385, {50, 62},   {175, 180}, T | E | BL, course,  {40, 0, 854}, CB,    bar},
        {7,  SLIDER, 375, {27, 176},  {0, 0},     T | E | BL, gs,      {0, 850},     CB,    slide},
        {8,  ICON,   390, {20, 129},  {0, 0},     T | E | BL, none,    {852},        CB,    flag},
        {9,  NEEDLE, 371, {310, 333}, {32, 32},   T | E | BL, none,    {107},        NO_CB, angle},
        {10, NEEDLE, 370, {47, 332},  {32, 32},   T | E | BL, none,    {45},         NO_CB, angle},
        {11, NEEDLE, 391, {175, 180}, {-20, 70},  T | E,      none,    {45},         CB,    angle},
        {12, STRING, -1,  {50, 10},   {0, 0},     T | E | B,  readout, {45},         CB,    green},
        {12, STRING, -1,  {220, 10},  {0, 0},     T | E | B,  readout, {107},        CB,    yellow},
    };
    // clang-format on
    gauge_test::expect_element_tree(hsi, rows);
}

// A 0xAB36 help group spans the gauge and holds the two dial click areas: y 0..129 and y 140..239,
// with a ten-pixel gap between them. It also holds two 64-pixel knob groups, each split into
// 31-pixel halves at x 0..30 and 32..62, so column 31 belongs to neither.
TEST_F(Hsi, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,                 0xAB36, {}},
        {1, AREA,  {0, 0, 300, 130},   HAND,      LEFT_CLICK,        0,      CB},
        {1, AREA,  {0, 140, 300, 100}, HAND,      LEFT_CLICK,        0,      CB},
        {1, GROUP, {8, 280, 64, 64},   NO_CURSOR, 0,                 0xAB38, {}},
        {2, AREA,  {0, 0, 31, 64},     DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x1007E)},
        {2, AREA,  {32, 0, 31, 64},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x1007F)},
        {1, END_GROUP},
        {1, GROUP, {287, 280, 64, 64}, NO_CURSOR, 0,                 0xAB33, {}},
        {2, AREA,  {0, 0, 31, 64},     DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10158)},
        {2, AREA,  {32, 0, 31, 64},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x10157)},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(hsi.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Card and heading-relative needles
// ---------------------------------------------------------------------------------------------

struct CardCase {
    // Used as the generated test name.
    const char* name;
    // Written to token 84.
    double heading;
    // Expected value and angle of the card.
    double card;
};

class HsiCard : public Hsi, public testing::WithParamInterface<CardCase> {};

// The card reads 360 minus the heading, with no wrapping: 0 gives 360, 90 gives 270, 359.5 gives
// 0.5, and 400 gives -40.
TEST_P(HsiCard, TurnsOppositeToTheHeading) {
    set(TOKEN_HEADING, GetParam().heading);
    host_.update();
    EXPECT_EQ(at(CARD).value, GetParam().card);
    EXPECT_EQ(at(CARD).angle, GetParam().card);  // no table: the value is the angle
}

INSTANTIATE_TEST_SUITE_P(All, HsiCard,
                         testing::Values(CardCase{"north", 0, 360}, CardCase{"east", 90, 270},
                                         CardCase{"almost_north", 359.5, 0.5},
                                         CardCase{"unwrapped", 400, -40}),
                         case_name<CardCase>);

// Each heading-relative element with its own token: its value less the heading.
TEST_F(Hsi, CourseAssemblyTurnsWithTheCourseLessTheHeading) {
    set(TOKEN_HEADING, 90);
    // The course arrow, TO/FROM arrows and deviation bar read 854, the rim marker reads 855, and
    // the nav flag reads 45. With the heading at 90, each ends at 120 - 90 = 30.
    for (std::uint32_t token : {TOKEN_COURSE, TOKEN_RIM_MARKER, TOKEN_SELECTED_COURSE})
        set(token, 120);
    host_.update();
    for (std::size_t i : {RIM_MARKER, COURSE_ARROW, FROM_ARROW, TO_ARROW, NAV_FLAG}) {
        EXPECT_EQ(at(i).value, 30) << i;
        EXPECT_EQ(at(i).angle, 30) << i;
    }
    EXPECT_EQ(at(DEVIATION_BAR).value, 30);
    EXPECT_EQ(at(DEVIATION_BAR).rotation, -30);  // a sprite turns counterclockwise: scale -1
}

// 10 - 350 = -340 is kept as the value. Only the drawn angle, once normalised, lands on 20
// degrees.
TEST_F(Hsi, CourseAcrossNorthIsNotWrapped) {
    set(TOKEN_HEADING, 350);
    set(TOKEN_COURSE, 10);
    host_.update();
    EXPECT_EQ(at(COURSE_ARROW).value, -340);
    EXPECT_NEAR(host::normalize_degrees(at(COURSE_ARROW).angle), 20, 1e-9);
}

// 100 * -0.632813 = -63.2813. With no heading the bar is not rotated, and its y scale of 0 keeps y
// at 0.
TEST_F(Hsi, DeviationBarMovesAcrossTheCourseLine) {
    set(TOKEN_LATERAL_DEVIATION, 100);
    host_.update();
    EXPECT_NEAR(at(DEVIATION_BAR).x, -63.2813, 1e-9);
    EXPECT_EQ(at(DEVIATION_BAR).y, 0);
}

// The knob needles have no callback, so their angle is the raw token value.
TEST_F(Hsi, KnobFacesTurnWithTheirTokens) {
    set(TOKEN_SELECTED_COURSE, 45);
    set(TOKEN_RIGHT_KNOB, 270);
    host_.update();
    EXPECT_EQ(at(LEFT_KNOB).angle, 45);
    EXPECT_EQ(at(RIGHT_KNOB).angle, 270);
}

// ---------------------------------------------------------------------------------------------
// TO/FROM arrows and flags
// ---------------------------------------------------------------------------------------------

TEST_F(Hsi, ArrowsAndNavFlagAreDrawnUntilTheirCallbacksFirstRun) {
    // No update has run yet, so the hidden state is whatever the elements start with.
    for (std::size_t i : {FROM_ARROW, TO_ARROW, NAV_FLAG}) EXPECT_FALSE(at(i).hidden()) << i;
}

struct ToFromCase {
    const char* name;
    double to_from;
    bool to_shown, from_shown;
};

class HsiArrows : public Hsi, public testing::WithParamInterface<ToFromCase> {};

// Token 43 is the TO/FROM state: 1 shows only the TO arrow, 2 only the FROM arrow, and 0 or 3
// hides both.
TEST_P(HsiArrows, FollowTheToFromIndication) {
    // Start from the opposite picture so that every flag has to change.
    set(TOKEN_TO_FROM, GetParam().to_shown ? 2 : 1);
    // Shows the opposite arrow first. The second update then has to hide it, which proves the
    // arrows are re-evaluated on each update rather than only set.
    host_.update();
    set(TOKEN_TO_FROM, GetParam().to_from);
    host_.update();
    // hidden() is negated so the result compares with the "shown" fields.
    EXPECT_EQ(!at(TO_ARROW).hidden(), GetParam().to_shown);
    EXPECT_EQ(!at(FROM_ARROW).hidden(), GetParam().from_shown);
}

INSTANTIATE_TEST_SUITE_P(All, HsiArrows,
                         testing::Values(ToFromCase{"none", 0, false, false},
                                         ToFromCase{"to", 1, true, false},
                                         ToFromCase{"from", 2, false, true},
                                         ToFromCase{"unknown", 3, false, false}),
                         case_name<ToFromCase>);

struct NavFlagCase {
    const char* name;
    // The flag state set up by the first update, before the case's tokens are applied.
    bool shown_before;
    // Written to tokens 848, 43 and 831 in that order, before a single update.
    double source, to_from, nav_test;
    bool shown_after;
};

class HsiNavFlag : public Hsi, public testing::WithParamInterface<NavFlagCase> {};

// With source 0 the flag follows TO/FROM: 0 shows it, 1 or 2 hides it, and 3 leaves it unchanged.
// With source 1 TO/FROM is ignored: a negative token 831 shows the flag, and the listed zero and
// positive values leave it as it was.
TEST_P(HsiNavFlag, ShowsAndHidesFromTheIndications) {
    // Receiver source: no TO/FROM shows the flag, TO hides it.
    set(TOKEN_TO_FROM, GetParam().shown_before ? 0 : 1);
    host_.update();
    // An ASSERT, because the second half of the case means nothing unless the starting state was
    // reached.
    ASSERT_EQ(!at(NAV_FLAG).hidden(), GetParam().shown_before);

    set(TOKEN_NAV_SOURCE, GetParam().source);
    set(TOKEN_TO_FROM, GetParam().to_from);
    set(TOKEN_SOURCE_NAV_TEST, GetParam().nav_test);
    host_.update();
    EXPECT_EQ(!at(NAV_FLAG).hidden(), GetParam().shown_after);
}

INSTANTIATE_TEST_SUITE_P(
    All, HsiNavFlag,
    testing::Values(NavFlagCase{"receiver_no_indication_shows", false, 0, 0, 0, true},
                    NavFlagCase{"receiver_to_hides", true, 0, 1, 0, false},
                    NavFlagCase{"receiver_from_hides", true, 0, 2, 0, false},
                    NavFlagCase{"receiver_other_keeps_shown", true, 0, 3, 0, true},
                    NavFlagCase{"receiver_other_keeps_hidden", false, 0, 3, 0, false},
                    NavFlagCase{"receiver_ignores_token_831", true, 0, 1, -1, false},
                    NavFlagCase{"source_negative_shows", false, 1, 1, -1, true},
                    NavFlagCase{"source_zero_keeps_hidden", false, 1, 0, 0, false},
                    NavFlagCase{"source_positive_keeps_shown", true, 1, 1, 5, true},
                    NavFlagCase{"source_ignores_to_from", true, 1, 2, 0, true}),
    case_name<NavFlagCase>);

struct GlideslopeFlagCase {
    const char* name;
    double source, received;
    int image;  // -1: hidden
};

class HsiGlideslopeFlag : public Hsi, public testing::WithParamInterface<GlideslopeFlagCase> {};

// The flag hides, with image -1, only when source 848 is 0 and token 44 is 1. Source 1 keeps it at
// image 0 even with a glideslope received, and so does source 2 without one.
TEST_P(HsiGlideslopeFlag, HidesOnlyWhileTheReceiverHasAGlideslope) {
    set(TOKEN_NAV_SOURCE, GetParam().source);
    set(TOKEN_GLIDESLOPE_RECEIVED, GetParam().received);
    host_.update();
    EXPECT_EQ(at(GLIDESLOPE_FLAG).value, GetParam().image);
    // The callback's value is used as the image index, so both read the same number.
    EXPECT_EQ(at(GLIDESLOPE_FLAG).image_index, GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(All, HsiGlideslopeFlag,
                         testing::Values(GlideslopeFlagCase{"receiver_without_glideslope", 0, 0, 0},
                                         GlideslopeFlagCase{"receiver_with_glideslope", 0, 1, -1},
                                         GlideslopeFlagCase{"source_with_glideslope", 1, 1, 0},
                                         GlideslopeFlagCase{"source_without_glideslope", 2, 0, 0}),
                         case_name<GlideslopeFlagCase>);

struct GlideslopeCase {
    const char* name;
    double deviation;
    double value;
};

class HsiGlideslopePointer : public Hsi, public testing::WithParamInterface<GlideslopeCase> {};

// Token 850 is clamped to -1..1, and NaN lands on -1. The y offset is the value times 50. x stays
// 0 although the slider's x scale is 1, because its x variable is 0.
TEST_P(HsiGlideslopePointer, MovesFiftyPixelsPerUnitClamped) {
    set(TOKEN_VERTICAL_DEVIATION, GetParam().deviation);
    host_.update();
    EXPECT_EQ(at(GLIDESLOPE_POINTER).value, GetParam().value);
    EXPECT_EQ(at(GLIDESLOPE_POINTER).y, GetParam().value * 50);
    EXPECT_EQ(at(GLIDESLOPE_POINTER).x, 0);
}

INSTANTIATE_TEST_SUITE_P(All, HsiGlideslopePointer,
                         testing::Values(GlideslopeCase{"half", 0.5, 0.5},
                                         GlideslopeCase{"above", 2, 1},
                                         GlideslopeCase{"below", -3, -1},
                                         GlideslopeCase{"nan_ends_low", NAN, -1}),
                         case_name<GlideslopeCase>);

// ---------------------------------------------------------------------------------------------
// Readouts and clicks
// ---------------------------------------------------------------------------------------------

TEST_F(Hsi, ReadoutsSwitchTogetherAndTheClickReturnsThePreviousValue) {
    set(TOKEN_SELECTED_COURSE, 5);
    set(TOKEN_RIGHT_KNOB, 0);
    host_.update();
    EXPECT_EQ(text(COURSE_READOUT), "");
    EXPECT_EQ(text(RIGHT_READOUT), "");

    // The click returns the switch's previous value, so 0 here means it was off. Both readouts
    // share the one switch.
    EXPECT_EQ(switch_readouts(), 0);
    host_.update();
    // Values are right-aligned in the three-character field: 5 becomes "  5".
    EXPECT_EQ(text(COURSE_READOUT), "  5");
    EXPECT_EQ(text(RIGHT_READOUT), "  0");

    EXPECT_EQ(switch_readouts(), 1);
    host_.update();
    EXPECT_EQ(text(COURSE_READOUT), "");
    EXPECT_EQ(text(RIGHT_READOUT), "");
    EXPECT_TRUE(host_.take_events().window_calls.empty());
}

struct ReadoutCase {
    const char* name;
    double value;
    const char* text;
};

class HsiReadouts : public Hsi, public testing::WithParamInterface<ReadoutCase> {};

// Texts longer than the three-character field are replaced by dashes.
TEST_P(HsiReadouts, ShowTheTruncatedValue) {
    // Turns the readouts on first, so the texts below are drawn. Its return value is not checked
    // here.
    switch_readouts();
    set(TOKEN_SELECTED_COURSE, GetParam().value);
    set(TOKEN_RIGHT_KNOB, GetParam().value);
    host_.update();
    for (std::size_t i : {COURSE_READOUT, RIGHT_READOUT}) {
        // The text drops the fraction: 359.9 shows "359". Four characters such as 1000 or -100
        // show "---", and 4294967301 also shows dashes rather than the 5 it would leave if cut to
        // 32 bits.
        EXPECT_EQ(text(i), GetParam().text) << i;
        // The element value keeps the unrounded token value even when the text shows dashes.
        EXPECT_EQ(at(i).value, GetParam().value) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, HsiReadouts,
    testing::Values(ReadoutCase{"one_digit", 5, "  5"}, ReadoutCase{"zero", 0, "  0"},
                    ReadoutCase{"truncated", 359.9, "359"}, ReadoutCase{"widest", 999.9, "999"},
                    ReadoutCase{"too_wide", 1000, "---"}, ReadoutCase{"negative", -99, "-99"},
                    ReadoutCase{"too_wide_negative", -100, "---"},
                    ReadoutCase{"wraps_in_32_bits", 4294967301.0, "---"}),
    case_name<ReadoutCase>);

TEST_F(Hsi, UpperDialTogglesWindow1006AndReturnsTheHostResult) {
    // A click in the upper area (y 0..129) toggles window 1006 and returns whatever the window
    // service answered.
    EXPECT_EQ(host_.click(hsi, 150, 60).result, TRUE);
    EXPECT_TRUE(host_.window_open(1006));
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    // (299, 129) is the bottom-right pixel of the upper area; the click still hits it, and now
    // returns the replaced service's FALSE.
    EXPECT_EQ(host_.click(hsi, 299, 129).result, FALSE);
    const auto log = host_.take_events();
    // One Toggle call per click, both for 1006. The readout switch is not involved.
    ASSERT_EQ(log.window_calls.size(), 2u);
    for (const auto& call : log.window_calls) {
        EXPECT_EQ(call.ident, 1006u);
        EXPECT_EQ(call.call, host::WindowCallKind::Toggle);
    }
}

// In offsets from each knob group, x 39 and 318 are both column 31, between the halves. (300, 60)
// lies just right of the 300-wide dial area, and y 130..139 is the gap between the dial areas.
TEST_F(Hsi, GapsAnswerNoClick) {
    // The strip between the dial areas and the middle column of each knob.
    for (auto [x, y] : {std::pair{150, 130}, {150, 139}, {39, 300}, {318, 300}, {300, 60}}) {
        EXPECT_FALSE(host_.click(hsi, x, y).hit) << x << "," << y;
    }
    const auto log = host_.take_events();
    EXPECT_TRUE(log.window_calls.empty());
    EXPECT_TRUE(log.key_events.empty());
    // Help still answers in the gaps: the gauge-wide id in the dial gap, and each knob's group id
    // in its middle column.
    EXPECT_EQ(host_.help_at(hsi, 150, 135)->help_id, 0xAB36u);
    EXPECT_EQ(host_.help_at(hsi, 39, 300)->help_id, 0xAB38u);
    EXPECT_EQ(host_.help_at(hsi, 318, 300)->help_id, 0xAB33u);
}

class HsiKnob : public Hsi, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(HsiKnob, RepeatsItsKeyEventWhileHeld) {
    gauge_test::expect_key_area(host_, hsi, GetParam());
}

// Left knob group at (8, 280), right knob group at (287, 280); halves x 0..30 and 32..62.
constexpr std::uint32_t COURSE_HELP = 0xAB38, RIGHT_HELP = 0xAB33;
// Edge cases hit the last pixel of a half: 38 - 8 = 30 and 343 - 280 = 63 for course down.
// course_up at 40 - 8 = 32 is the first pixel of the up half.
INSTANTIATE_TEST_SUITE_P(
    All, HsiKnob,
    testing::Values(gauge_test::KeyArea{"course_down", 8, 280, 0x1007E, DOWN, true, COURSE_HELP},
                    gauge_test::KeyArea{"course_down_edge", 38, 343, 0x1007E, DOWN, true,
                                        COURSE_HELP},
                    gauge_test::KeyArea{"course_up", 40, 280, 0x1007F, UP, true, COURSE_HELP},
                    gauge_test::KeyArea{"course_up_edge", 70, 343, 0x1007F, UP, true, COURSE_HELP},
                    gauge_test::KeyArea{"right_down", 287, 300, 0x10158, DOWN, true, RIGHT_HELP},
                    gauge_test::KeyArea{"right_up", 319, 300, 0x10157, UP, true, RIGHT_HELP},
                    gauge_test::KeyArea{"right_up_edge", 349, 343, 0x10157, UP, true, RIGHT_HELP}),
    case_name<gauge_test::KeyArea>);

// ---------------------------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    FAILURE_KEY key;
    // Action per element, in pre-order from the bezel to the right readout.
    std::vector<FAILURE_ACTION> actions;
};

// Single letters keep each 14-entry row of the failure table on one line.
constexpr FAILURE_ACTION N = FAIL_ACTION_NONE;
constexpr FAILURE_ACTION F = FAIL_ACTION_FREEZE;
constexpr FAILURE_ACTION Z = FAIL_ACTION_ZERO;
// NO_DRAW is used only on the readouts.
constexpr FAILURE_ACTION X = FAIL_ACTION_NO_DRAW;

class HsiFailures : public Hsi, public testing::WithParamInterface<FailureCase> {};

// The first update lets every callback run before the failure is set. The ASSERT stops the loop
// from indexing past a short element list.
TEST_P(HsiFailures, ActOnTheListedElements) {
    host_.update();
    host_.set_failed(GetParam().key, true);
    host_.update();
    ASSERT_EQ(hsi.elements().size(), GetParam().actions.size());
    for (std::size_t i = 0; i < GetParam().actions.size(); ++i)
        EXPECT_EQ(at(i).failure, GetParam().actions[i]) << "element " << i;
}

//                    bezel card rim course from to bar gs-ptr gs-flag knobs nav readouts
INSTANTIATE_TEST_SUITE_P(
    All, HsiFailures,
    testing::Values(
        FailureCase{
            "gyro_heading", FAIL_GAUGE_GYRO_HEADING, {N, F, F, F, F, F, F, N, N, N, N, N, N, N}},
        FailureCase{"vor1", FAIL_GAUGE_NAVIGATION_VOR1, {N, N, N, Z, Z, Z, Z, Z, N, N, N, N, N, N}},
        FailureCase{
            "panels", FAIL_SYSTEM_ELECTRICAL_PANELS, {N, F, F, F, F, F, F, F, N, N, N, N, X, X}},
        FailureCase{"avionics",
                    FAIL_SYSTEM_ELECTRICAL_AVIONICS,
                    {N, N, N, Z, Z, Z, Z, Z, N, N, N, N, X, X}}),
    case_name<FailureCase>);

// The VOR1 failure zeroes the course arrow even though token 854 holds 120, and the glideslope
// pointer drops from 25 pixels to 0. The bezel has no failure records, so it stays drawn.
TEST_F(Hsi, CourseArrowShowsItsZeroValueOnAVor1Failure) {
    set(TOKEN_COURSE, 120);
    set(TOKEN_VERTICAL_DEVIATION, 0.5);
    host_.update();
    host_.set_failed(FAIL_GAUGE_NAVIGATION_VOR1, true);
    host_.update();
    EXPECT_EQ(at(COURSE_ARROW).value, 0);  // heading 0
    EXPECT_EQ(at(GLIDESLOPE_POINTER).y, 0);
    EXPECT_FALSE(at(BEZEL).hidden());
}

}  // namespace
