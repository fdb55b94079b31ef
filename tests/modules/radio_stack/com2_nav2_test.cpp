// "RadioCom2Nav2" of RadioTarvic, driven through the substitute host.
#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gauge_test.h"

namespace {

constexpr std::uint32_t TOKEN_NAV2 = 27, TOKEN_COM2 = 870, TOKEN_NAV2_AUDIO = 878;

// Pre-order element indexes: the drum chain runs NAV2 d0, d1, d2, d3, COM2 d0, d1, d2, d3.
constexpr std::size_t kNav2Channel = 1, kCom2Channel = 2, kPowerKnob = 3, kFirstDrum = 4,
                      kVolumeKnob = 12;
constexpr std::size_t kDrums = 8;

constexpr std::pair<int, int> kPowerOff{90, 250}, kPowerOn{115, 250};

constexpr std::uint32_t T = IMAGE_USE_TRANSPARENCY, E = IMAGE_USE_ERASE, B = IMAGE_USE_BRIGHT,
                        L = IMAGE_USE_LUMINOUS;

class Com2Nav2 : public gauge_test::HostTest {
  protected:
    host::Gauge& radio = place("RadioTarvic", "RadioCom2Nav2");

    int image(std::size_t i) { return element(radio, i).image_index; }
    const host::ElementState& drum(std::size_t n) { return element(radio, kFirstDrum + n); }
    void click(std::pair<int, int> at) { host_.click(radio, at.first, at.second); }
};

// ---------------------------------------------------------------------------------------------
// Layout

gauge_test::FailureList radio_failures(FAILURE_KEY own) {
    return {{FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_ACTION_NO_DRAW},
            {FAIL_SYSTEM_ELECTRICAL_AVIONICS, FAIL_ACTION_NO_DRAW},
            {own, FAIL_ACTION_NONE}};
}

struct Row {
    int depth;
    ELEMENT_TYPE type;
    int image;
    PIXPOINT position;
    std::uint32_t flags;
    FAILURE_KEY own_failure;  // FAIL_NONE: no failure list
    std::uint32_t token;
};

const Row kRows[] = {
    {0, ELEMENT_TYPE_STATIC_IMAGE, 294, {0, 0}, T, FAIL_NONE, 0},
    {1, ELEMENT_TYPE_ICON, 301, {373, 54}, T | E, FAIL_NONE, 0},
    {1, ELEMENT_TYPE_ICON, 301, {97, 54}, T | E, FAIL_NONE, 0},
    {1, ELEMENT_TYPE_ICON, 298, {75, 220}, T | L, FAIL_NONE, 0},
    {1, ELEMENT_TYPE_MOVING_IMAGE, 305, {551, 62}, T | E | B, FAIL_GAUGE_NAVIGATION_VOR2, 27},
    {2, ELEMENT_TYPE_MOVING_IMAGE, 305, {517, 62}, T | E | B, FAIL_GAUGE_NAVIGATION_VOR2, 27},
    {3, ELEMENT_TYPE_MOVING_IMAGE, 305, {473, 62}, T | E | B, FAIL_GAUGE_NAVIGATION_VOR2, 27},
    {4, ELEMENT_TYPE_MOVING_IMAGE, 310, {393, 62}, T | E | B, FAIL_GAUGE_NAVIGATION_VOR2, 27},
    {5, ELEMENT_TYPE_MOVING_IMAGE, 305, {274, 62}, T | E | B, FAIL_GAUGE_COMMUNICATIONS, 870},
    {6, ELEMENT_TYPE_MOVING_IMAGE, 305, {240, 62}, T | E | B, FAIL_GAUGE_COMMUNICATIONS, 870},
    {7, ELEMENT_TYPE_MOVING_IMAGE, 305, {196, 62}, T | E | B, FAIL_GAUGE_COMMUNICATIONS, 870},
    {8, ELEMENT_TYPE_MOVING_IMAGE, 310, {116, 62}, T | E | B, FAIL_GAUGE_COMMUNICATIONS, 870},
    {1, ELEMENT_TYPE_ICON, 298, {380, 219}, T | E, FAIL_NONE, 878},
};

TEST_F(Com2Nav2, ElementTreeMatchesItsTable) {
    ASSERT_EQ(radio.elements().size(), std::size(kRows));
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        const Row& row = kRows[i];
        const host::ElementState& s = element(radio, i);
        const ELEMENT_HEADER& e = *s.element;
        gauge_test::expect_header(s, row.depth, row.type, row.image, row.position, row.flags);
        EXPECT_EQ(gauge_test::failures_of(e), row.own_failure == FAIL_NONE
                                                  ? gauge_test::FailureList{}
                                                  : radio_failures(row.own_failure));
        if (row.type == ELEMENT_TYPE_ICON) {
            const auto& icon = reinterpret_cast<const ELEMENT_ICON&>(e);
            EXPECT_EQ(icon.source_var.id, row.token);
            EXPECT_EQ(icon.num_icons, 2u);
        } else if (row.type == ELEMENT_TYPE_MOVING_IMAGE) {
            const auto& m = reinterpret_cast<const ELEMENT_MOVING_IMAGE&>(e);
            EXPECT_EQ(m.source_var_y.id, row.token);
            EXPECT_EQ(m.source_var_x.id, 0u);
            EXPECT_EQ(m.update_x_cb, nullptr);
            EXPECT_EQ(m.min_x, 0);
            EXPECT_EQ(m.max_x, 0);
            EXPECT_EQ(m.min_y, 0);
            EXPECT_EQ(m.max_y, 9);
        }
    }
    EXPECT_EQ(radio.header().size_x_mm, 400u);
    EXPECT_EQ(radio.header().gauge_callback, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Drums

struct DrumCase {
    const char* name;
    double nav2, com2;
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
        EXPECT_EQ(drum(n).y, std::min(c.digits[n], 9)) << "drum " << n;
        EXPECT_FALSE(drum(n).hidden()) << "drum " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Com2Nav2Drums,
    testing::Values(DrumCase{"com_123_45", 0, 0x2345, {0, 0, 0, 0, 5, 4, 3, 2}},
                    DrumCase{"nav_110_30", 0x1030, 0, {0, 3, 0, 1, 0, 0, 0, 0}},
                    DrumCase{"both", 0x1795, 0x3690, {5, 9, 7, 1, 0, 9, 6, 3}},
                    DrumCase{"upper_bits_ignored", 0x51795, 0x13690, {5, 9, 7, 1, 0, 9, 6, 3}},
                    DrumCase{"invalid_nibbles", 0xFA0B, 0xC000, {11, 0, 10, 15, 0, 0, 0, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    click(kPowerOn);
    host_.update();
    EXPECT_EQ(image(kPowerKnob), 1);
    for (std::size_t n = 0; n < kDrums; ++n) {
        EXPECT_FALSE(drum(n).hidden()) << "drum " << n;
        EXPECT_EQ(drum(n).element->image_flags, T | E | B) << "drum " << n;
    }
    EXPECT_EQ(drum(6).value, 6);
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

// ---------------------------------------------------------------------------------------------
// Memory channels

struct ChannelCase {
    const char* name;
    std::size_t indicator;
    std::pair<int, int> column;
    std::pair<int, int> below_face;
    std::uint32_t event;
};

class Com2Nav2Channel : public Com2Nav2, public testing::WithParamInterface<ChannelCase> {};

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
    host_.set_failed(FAIL_GAUGE_COMMUNICATIONS, true);
    host_.set_failed(FAIL_GAUGE_NAVIGATION_VOR2, true);
    host_.update();
    for (std::size_t n = 0; n < kDrums; ++n) EXPECT_FALSE(drum(n).hidden()) << "drum " << n;
    EXPECT_EQ(drum(7).value, 2);
}

}  // namespace
