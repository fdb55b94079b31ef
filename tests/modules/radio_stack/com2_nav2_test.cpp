// "RadioCom2Nav2" of RadioTarvic, driven through the substitute host.
#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// These match the variables column of the element table: 27 for the NAV2 drums, 870 for the COM2
// drums and 878 for the volume knob.
constexpr std::uint32_t TOKEN_NAV2 = 27, TOKEN_COM2 = 870, TOKEN_NAV2_AUDIO = 878;

// Pre-order element indexes: the drum chain runs NAV2 d0, d1, d2, d3, COM2 d0, d1, d2, d3.
constexpr std::size_t kNav2Channel = 1, kCom2Channel = 2, kPowerKnob = 3, kFirstDrum = 4,
                      kVolumeKnob = 12;
// Eight drums take indexes 4 to 11, which puts the volume knob at 12.
constexpr std::size_t kDrums = 8;

// Off at x 90 lies in the area from x 81 with width 25, and on at x 115 lies in the one from x
// 107.
constexpr std::pair<int, int> kPowerOff{90, 250}, kPowerOn{115, 250};

class Com2Nav2 : public gauge_test::HostTest {
  protected:
    host::Gauge& radio = place("RadioTarvic", "RadioCom2Nav2");

    int image(std::size_t i) { return element(radio, i).image_index; }
    // Maps a chain position onto its element: n 0 to 3 are the NAV2 drums and 4 to 7 the COM2
    // drums, each drum nested one level below the previous one.
    const host::ElementState& drum(std::size_t n) { return element(radio, kFirstDrum + n); }
    void click(std::pair<int, int> at) { host_.click(radio, at.first, at.second); }
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(Com2Nav2, ElementTreeMatchesItsTable) {
    const gauge_test::FailureList nav2 = {
        ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW, GAUGE_NAVIGATION_VOR2 / NONE};
    const gauge_test::FailureList com2 = {
        ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW, GAUGE_COMMUNICATIONS / NONE};
    const Icon two = {.images = 2};
    // Drums move through y positions 0 to 9, so ShowOneDigitEach expects y to stop at 9.
    const Moving drum = {.y = {0, 9}};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 294, {0, 0},     {0, 0}, T,         none, {},       NO_CB, {}},
        {1, ICON,   301, {373, 54},  {0, 0}, T | E,     none, {},       CB,    two},
        {1, ICON,   301, {97, 54},   {0, 0}, T | E,     none, {},       CB,    two},
        {1, ICON,   298, {75, 220},  {0, 0}, T | L,     none, {},       CB,    two},
        {1, MOVING, 305, {551, 62},  {0, 0}, T | E | B, nav2, {0, 27},  CB,    drum},
        {2, MOVING, 305, {517, 62},  {0, 0}, T | E | B, nav2, {0, 27},  CB,    drum},
        {3, MOVING, 305, {473, 62},  {0, 0}, T | E | B, nav2, {0, 27},  CB,    drum},
        {4, MOVING, 310, {393, 62},  {0, 0}, T | E | B, nav2, {0, 27},  CB,    drum},
        {5, MOVING, 305, {274, 62},  {0, 0}, T | E | B, com2, {0, 870}, CB,    drum},
        {6, MOVING, 305, {240, 62},  {0, 0}, T | E | B, com2, {0, 870}, CB,    drum},
        {7, MOVING, 305, {196, 62},  {0, 0}, T | E | B, com2, {0, 870}, CB,    drum},
        {8, MOVING, 310, {116, 62},  {0, 0}, T | E | B, com2, {0, 870}, CB,    drum},
        {1, ICON,   298, {380, 219}, {0, 0}, T | E,     none, {878},    CB,    two},
    };
    // clang-format on
    gauge_test::expect_element_tree(radio, rows);
    EXPECT_EQ(radio.header().size_x_mm, 400u);
    EXPECT_EQ(radio.header().gauge_callback, nullptr);
}

// The channel areas are 45x170 at x 48 and 605; the two hand areas at y 335 send the same channel
// events by key.
TEST_F(Com2Nav2, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},        NO_CURSOR, 0,                 0,      {}},
        {1, AREA,  {81, 226, 25, 55},   DOWN,      LEFT_CLICK,        0,      CB},
        {1, AREA,  {107, 226, 25, 55},  UP,        LEFT_CLICK,        0,      CB},
        {1, AREA,  {48, 30, 45, 170},   HAND,      LEFT_CLICK,        0,      CB},
        {1, AREA,  {605, 30, 45, 170},  HAND,      LEFT_CLICK,        0,      CB},
        {1, AREA,  {85, 335, 30, 20},   HAND,      LEFT_CLICK,        0,      key(0x1038C)},
        {1, AREA,  {275, 335, 30, 20},  HAND,      LEFT_CLICK,        0,      key(0x10394)},
        {1, GROUP, {110, 100, 210, 80}, NO_CURSOR, 0,                 0xA712, {}},
        {2, AREA,  {5, 0, 50, 79},      DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10384)},
        {2, AREA,  {60, 0, 50, 79},     UP,        LEFT_CLICK_REPEAT, 0,      key(0x10385)},
        {2, AREA,  {120, 0, 35, 79},    DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10386)},
        {2, AREA,  {156, 0, 35, 79},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x10388)},
        {1, END_GROUP},
        {1, GROUP, {393, 100, 210, 80}, NO_CURSOR, 0,                 0xA716, {}},
        {2, AREA,  {5, 0, 50, 79},      DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x1006C)},
        {2, AREA,  {60, 0, 50, 79},     UP,        LEFT_CLICK_REPEAT, 0,      key(0x1006D)},
        {2, AREA,  {120, 0, 35, 79},    DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x1006E)},
        {2, AREA,  {156, 0, 35, 79},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x1006F)},
        {1, END_GROUP},
        {1, AREA,  {380, 219, 50, 50},  HAND,      LEFT_CLICK,        0,      key(0x10133)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(radio.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Drums

struct DrumCase {
    const char* name;
    double nav2, com2;
    // Digits come low nibble first: COM2 0x2345 gives 5, 4, 3, 2 on COM2 d0 to d3.
    std::array<int, kDrums> digits;  // NAV2 d0..d3, COM2 d0..d3
};

class Com2Nav2Drums : public Com2Nav2, public testing::WithParamInterface<DrumCase> {};

TEST_P(Com2Nav2Drums, ShowOneDigitEach) {
    const DrumCase& c = GetParam();
    set(TOKEN_NAV2, c.nav2);
    set(TOKEN_COM2, c.com2);
    host_.update();
    for (std::size_t n = 0; n < kDrums; ++n) {
        EXPECT_EQ(drum(n).value, c.digits[n]) << "drum " << n;
        // A nibble from 10 to 15 keeps its value but clamps y to 9; for example 0xFA0B gives
        // values 11, 0, 10, 15 and y 9, 0, 9, 9.
        EXPECT_EQ(drum(n).y, std::min(c.digits[n], 9)) << "drum " << n;
        EXPECT_FALSE(drum(n).hidden()) << "drum " << n;
    }
}

// 0x51795 and 0x13690 show the same digits as 0x1795 and 0x3690, because only the low four nibbles
// reach the drums.
INSTANTIATE_TEST_SUITE_P(
    All, Com2Nav2Drums,
    testing::Values(DrumCase{"com_123_45", 0, 0x2345, {0, 0, 0, 0, 5, 4, 3, 2}},
                    DrumCase{"nav_110_30", 0x1030, 0, {0, 3, 0, 1, 0, 0, 0, 0}},
                    DrumCase{"both", 0x1795, 0x3690, {5, 9, 7, 1, 0, 9, 6, 3}},
                    DrumCase{"upper_bits_ignored", 0x51795, 0x13690, {5, 9, 7, 1, 0, 9, 6, 3}},
                    DrumCase{"invalid_nibbles", 0xFA0B, 0xC000, {11, 0, 10, 15, 0, 0, 0, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

// The power click hides nothing until the next update. Words written while powered off are still
// decoded (0x3690 gives 0, 9, 6, 3), and IMAGE_HIDDEN is added to and removed from the drum flags.
TEST_F(Com2Nav2, PowerOffHidesAllDrumsAtTheNextUpdateAndKeepsTheirCallbacksRunning) {
    set(TOKEN_COM2, 0x2345);
    set(TOKEN_NAV2, 0x1030);
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 1);
    click(kPowerOff);
    for (std::size_t n = 0; n < kDrums; ++n) EXPECT_FALSE(drum(n).hidden()) << "drum " << n;
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 0);  // image 298
    set(TOKEN_COM2, 0x3690);
    host_.update();
    for (std::size_t n = 0; n < kDrums; ++n) {
        EXPECT_TRUE(drum(n).hidden()) << "drum " << n;
        EXPECT_EQ(drum(n).element->image_flags, T | E | B | IMAGE_HIDDEN) << "drum " << n;
    }
    EXPECT_EQ(drum(4).value, 0);  // COM2 d0 of the new word, computed while hidden
    EXPECT_EQ(drum(7).value, 3);
    for (std::size_t i : {kNav2Channel, kCom2Channel, kPowerKnob, kVolumeKnob})
        EXPECT_FALSE(element(radio, i).hidden()) << i;

    click(kPowerOff);  // again: nothing changes
    // Two clicks with a single update after them: the update sees the knob on, so the extra
    // off-click left nothing behind.
    click(kPowerOn);
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 1);
    for (std::size_t n = 0; n < kDrums; ++n) {
        EXPECT_FALSE(drum(n).hidden()) << "drum " << n;
        EXPECT_EQ(drum(n).element->image_flags, T | E | B) << "drum " << n;
    }
    EXPECT_EQ(drum(6).value, 6);
    // Power clicks go through callbacks only and queue no key event.
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

// ---------------------------------------------------------------------------------------------
// Memory channels

struct ChannelCase {
    const char* name;
    std::size_t indicator;
    // A point inside the callback area whose click flips the indicator.
    std::pair<int, int> column;
    // A point inside the key area below the face that sends the same event.
    std::pair<int, int> below_face;
    std::uint32_t event;
};

class Com2Nav2Channel : public Com2Nav2, public testing::WithParamInterface<ChannelCase> {};

// Each click sends one event with value 1 and flips the indicator 1, 0, 1, while the other
// channel's indicator stays at 0.
TEST_P(Com2Nav2Channel, EachClickOnTheKeyColumnSendsTheEventAndFlipsTheIndicator) {
    const ChannelCase& c = GetParam();
    host_.update();
    EXPECT_EQ(image(c.indicator), 0);  // image 301
    for (int expected : {1, 0, 1}) {
        const auto record = host_.click(radio, c.column.first, c.column.second);
        EXPECT_EQ(record.result, 0);
        host_.update();
        EXPECT_EQ(image(c.indicator), expected);
        const auto events = host_.take_events().key_events;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].id, c.event);
        EXPECT_EQ(events[0].value, 1u);
    }
    EXPECT_EQ(image(c.indicator == kCom2Channel ? kNav2Channel : kCom2Channel), 0);
}

// The key area sends the event directly, but only the callback area changes the indicator.
TEST_P(Com2Nav2Channel, AreaBelowTheFaceSendsTheEventButLeavesTheIndicator) {
    const ChannelCase& c = GetParam();
    const auto hit = host_.hit_test(radio, c.below_face.first, c.below_face.second);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->area->cursor, CURSOR_HAND);
    EXPECT_EQ(hit->area->mouse_flags, MOUSE_LEFTSINGLE);
    host_.click(radio, c.below_face.first, c.below_face.second);
    host_.update();
    EXPECT_EQ(image(c.indicator), 0);
    const auto events = host_.take_events().key_events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, c.event);
}

INSTANTIATE_TEST_SUITE_P(
    All, Com2Nav2Channel,
    testing::Values(ChannelCase{"com2", kCom2Channel, {48, 30}, {85, 335}, 0x1038C},
                    ChannelCase{"nav2", kNav2Channel, {649, 199}, {304, 354}, 0x10394}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Knobs and key areas

TEST_F(Com2Nav2, VolumeKnobFollowsNav2Audio) {
    // The image follows TOKEN_NAV2_AUDIO on every update, including back to 0.
    for (double on : {1.0, 0.0, 1.0}) {
        set(TOKEN_NAV2_AUDIO, on);
        host_.update();
        EXPECT_EQ(image(kVolumeKnob), on);
    }
}

class Com2Nav2Areas : public Com2Nav2, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(Com2Nav2Areas, SendTheirKeyEvent) {
    gauge_test::expect_key_area(host_, radio, GetParam());
}

// (219,178) is 109,78 into the COM2 group at (110,100), the last point of the area from relative x
// 60 with width 50.
INSTANTIATE_TEST_SUITE_P(
    All, Com2Nav2Areas,
    testing::Values(
        gauge_test::KeyArea{"com2_whole_down", 115, 100, 0x10384, CURSOR_DOWNARROW, true, 0xA712},
        gauge_test::KeyArea{"com2_whole_up", 219, 178, 0x10385, CURSOR_UPARROW, true, 0xA712},
        gauge_test::KeyArea{"com2_fraction_down", 230, 120, 0x10386, CURSOR_DOWNARROW, true,
                            0xA712},
        gauge_test::KeyArea{"com2_fraction_up", 300, 178, 0x10388, CURSOR_UPARROW, true, 0xA712},
        gauge_test::KeyArea{"nav2_whole_down", 398, 100, 0x1006C, CURSOR_DOWNARROW, true, 0xA716},
        gauge_test::KeyArea{"nav2_whole_up", 460, 120, 0x1006D, CURSOR_UPARROW, true, 0xA716},
        gauge_test::KeyArea{"nav2_fraction_down", 520, 120, 0x1006E, CURSOR_DOWNARROW, true,
                            0xA716},
        gauge_test::KeyArea{"nav2_fraction_up", 583, 178, 0x1006F, CURSOR_UPARROW, true, 0xA716},
        gauge_test::KeyArea{"nav2_volume", 429, 268, 0x10133, CURSOR_HAND, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// (131,280) and (92,199) are the last points of the 25x55 area at (107,226) and the 45x170 area at
// (48,30); the gap probes follow: (165,120) is 55 into the COM2 group, just past the first area's
// last column 54, and (301,120) is 191 in, one past the last area.
TEST_F(Com2Nav2, CallbackAreasHaveTheirCursorsAndReturnZero) {
    const std::tuple<std::pair<int, int>, CURSOR_TYPE> areas[] = {
        {{81, 226}, CURSOR_DOWNARROW},
        {{131, 280}, CURSOR_UPARROW},
        {{92, 199}, CURSOR_HAND},
        {{605, 30}, CURSOR_HAND},
    };
    for (const auto& [at, cursor] : areas) {
        const auto hit = host_.hit_test(radio, at.first, at.second);
        ASSERT_TRUE(hit) << at.first << "," << at.second;
        EXPECT_EQ(hit->area->cursor, cursor);
        EXPECT_EQ(hit->area->mouse_flags, MOUSE_LEFTSINGLE);
        EXPECT_EQ(hit->area->event_id, 0u);
        EXPECT_EQ(host_.click(radio, at.first, at.second).result, 0);
    }
    // Between the tuning areas and on the bare face nothing answers.
    for (auto [x, y] : {std::pair{165, 120}, {301, 120}, {20, 20}, {350, 290}})
        EXPECT_FALSE(host_.click(radio, x, y).hit) << x << "," << y;
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(Com2Nav2, ElectricalFailureStopsDrawingTheDrumsOnly) {
    set(TOKEN_COM2, 0x2345);
    // Each electrical key sets FAIL_ACTION_NO_DRAW on all eight drums; it is cleared before the
    // next key, so each failure is seen alone.
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS}) {
        host_.set_failed(key, true);
        host_.update();
        for (std::size_t n = 0; n < kDrums; ++n) {
            EXPECT_EQ(drum(n).failure, FAIL_ACTION_NO_DRAW) << "drum " << n;
            EXPECT_TRUE(drum(n).hidden()) << "drum " << n;
        }
        for (std::size_t i : {kNav2Channel, kCom2Channel, kPowerKnob, kVolumeKnob})
            EXPECT_FALSE(element(radio, i).hidden()) << i;
        host_.set_failed(key, false);
    }
    // With action NONE, the gauge failures leave the drums drawn, and COM2 d3 still shows the 2 of
    // 0x2345.
    host_.set_failed(FAIL_GAUGE_COMMUNICATIONS, true);
    host_.set_failed(FAIL_GAUGE_NAVIGATION_VOR2, true);
    host_.update();
    for (std::size_t n = 0; n < kDrums; ++n) EXPECT_FALSE(drum(n).hidden()) << "drum " << n;
    EXPECT_EQ(drum(7).value, 2);
}

}  // namespace
