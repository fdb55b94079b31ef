// "RadioAudio" of RadioTarvic, driven through the substitute host.
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Variable 354 is the one the three-image marker icon, element 1, lists.
constexpr std::uint32_t TOKEN_MARKER = 354;

// Pre-order element indexes.
constexpr std::size_t kMarkerLamps = 1;

// The indicator bars in element order, with the token each shows.
struct Bar {
    std::size_t element;
    std::uint32_t token;
};
// Element order does not follow token order; for example, element 8 shows 881 and element 9 shows
// 876. The tests therefore walk this table instead of computing either number.
constexpr Bar kBars[] = {{2, 874}, {3, 875}, {4, 877}, {5, 878},
                         {6, 879}, {7, 880}, {8, 881}, {9, 876}};

class Audio : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("RadioTarvic");
    host::Gauge& audio = host_.place(module_, "RadioAudio", "audio");

    // An image of -1 is what the tests expect for a dark lamp or bar.
    int image(std::size_t i) { return element(audio, i).image_index; }
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(Audio, ElementTreeMatchesItsTable) {
    // Every icon lists both electrical failures with ZERO, which the failure test sees as -1 on
    // every lamp and bar.
    const gauge_test::FailureList z = {ELECTRICAL_PANELS / ZERO, ELECTRICAL_AVIONICS / ZERO};
    const Icon one = {.images = 1};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 282, {0, 0},    {0, 0}, T,         none, {},    NO_CB, {}},
        {1, ICON,   283, {3, 11},   {0, 0}, T | E | B, z,    {354}, CB,    Icon{.images = 3}},
        {1, ICON,   286, {148, 12}, {0, 0}, T | E | B, z,    {874}, CB,    one},
        {1, ICON,   286, {197, 12}, {0, 0}, T | E | B, z,    {875}, CB,    one},
        {1, ICON,   287, {315, 10}, {0, 0}, T | E | B, z,    {877}, CB,    one},
        {1, ICON,   287, {365, 10}, {0, 0}, T | E | B, z,    {878}, CB,    one},
        {1, ICON,   287, {416, 10}, {0, 0}, T | E | B, z,    {879}, CB,    one},
        {1, ICON,   287, {465, 10}, {0, 0}, T | E | B, z,    {880}, CB,    one},
        {1, ICON,   286, {94, 12},  {0, 0}, T | E | B, z,    {881}, CB,    one},
        {1, ICON,   286, {315, 53}, {0, 0}, T | E | B, z,    {876}, CB,    one},
    };
    // clang-format on
    gauge_test::expect_element_tree(audio, rows);
    EXPECT_EQ(audio.header().size_x_mm, 400u);
    EXPECT_EQ(audio.header().gauge_callback, nullptr);
}

// The three lamp groups carry only help ids and no area. The two keys with areas carry help ids
// too, and the six tooltip keys carry help id 0.
TEST_F(Audio, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP,   {0, 0, 0, 0},      NO_CURSOR, 0,          0,      {}},
        {1, GROUP,   {3, 11, 24, 25},   NO_CURSOR, 0,          0xAB49, {}},
        {1, END_GROUP},
        {1, GROUP,   {28, 11, 24, 25},  NO_CURSOR, 0,          0xAB47, {}},
        {1, END_GROUP},
        {1, GROUP,   {53, 11, 24, 25},  NO_CURSOR, 0,          0xAB48, {}},
        {1, END_GROUP},
        {1, GROUP,   {148, 12, 40, 30}, NO_CURSOR, 0,          0x324E, {}},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x1039F)},
        {1, END_GROUP},
        {1, GROUP,   {197, 12, 40, 30}, NO_CURSOR, 0,          0x324F, {}},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x103A0)},
        {1, END_GROUP},
        {1, GROUP,   {315, 10, 40, 30}, NO_CURSOR, 0,          0,      {}},
        {2, TOOLTIP, {},                NO_CURSOR, 0,          0,      tooltip("NAV1 SOUND TOGGLE")},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x10132)},
        {1, END_GROUP},
        {1, GROUP,   {365, 10, 40, 30}, NO_CURSOR, 0,          0,      {}},
        {2, TOOLTIP, {},                NO_CURSOR, 0,          0,      tooltip("NAV2 SOUND TOGGLE")},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x10133)},
        {1, END_GROUP},
        {1, GROUP,   {416, 10, 40, 30}, NO_CURSOR, 0,          0,      {}},
        {2, TOOLTIP, {},                NO_CURSOR, 0,          0,      tooltip("DME1 SOUND TOGGLE")},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x10134)},
        {1, END_GROUP},
        {1, GROUP,   {94, 12, 40, 30},  NO_CURSOR, 0,          0,      {}},
        {2, TOOLTIP, {},                NO_CURSOR, 0,          0,      tooltip("MARKER SOUND TOGGLE")},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x103AD)},
        {1, END_GROUP},
        {1, GROUP,   {465, 10, 40, 30}, NO_CURSOR, 0,          0,      {}},
        {2, TOOLTIP, {},                NO_CURSOR, 0,          0,      tooltip("ADF SOUND TOGGLE")},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x10136)},
        {1, END_GROUP},
        {1, GROUP,   {315, 53, 40, 30}, NO_CURSOR, 0,          0,      {}},
        {2, TOOLTIP, {},                NO_CURSOR, 0,          0,      tooltip("COM RECEIVE ALL TOGGLE")},
        {2, AREA,    {0, 0, 40, 30},    HAND,      LEFT_CLICK, 0,      key(0x103A1)},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(audio.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Lamps and bars

TEST_F(Audio, MarkerStateLightsOneLamp) {
    // 283 lights O, 284 M, 285 A.
    const std::pair<double, int> cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, -1}, {-1, -1}};
    // Values 1–3 select images 0–2. 0, 4 and -1 all give -1, so anything outside 1–3 leaves the
    // lamp dark.
    for (const auto& [marker, shown] : cases) {
        set(TOKEN_MARKER, marker);
        host_.update();
        EXPECT_EQ(image(kMarkerLamps), shown) << "marker " << marker;
    }
}

// Each token is set back to 0 after its pass, so exactly one bar is lit at a time.
TEST_F(Audio, EachBarShowsItsOwnSource) {
    for (const Bar& lit : kBars) {
        set(lit.token, 1);
        host_.update();
        for (const Bar& b : kBars)
            EXPECT_EQ(image(b.element), b.token == lit.token ? 0 : -1)
                << "token " << lit.token << ", element " << b.element;
        set(lit.token, 0);
    }
}

TEST_F(Audio, ElectricalFailureDarkensLampsAndBars) {
    set(TOKEN_MARKER, 2);
    for (const Bar& b : kBars) set(b.token, 1);
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS}) {
        host_.set_failed(key, true);
        host_.update();
        // With either failure set, the marker lamp goes dark even though the marker token is 2.
        EXPECT_EQ(image(kMarkerLamps), -1);
        for (const Bar& b : kBars) EXPECT_EQ(image(b.element), -1) << b.element;
        host_.set_failed(key, false);
    }
    host_.update();
    // Once the failure is cleared, marker 2 again selects image 1 and every bar shows image 0.
    EXPECT_EQ(image(kMarkerLamps), 1);
    for (const Bar& b : kBars) EXPECT_EQ(image(b.element), 0) << b.element;
}

// ---------------------------------------------------------------------------------------------
// Keys and help

class AudioKeys : public Audio, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(AudioKeys, SendTheirToggleEvent) {
    gauge_test::expect_key_area(host_, audio, GetParam());
}

// The points are absolute and lie inside each key's 40×30 group. For example, com2's (236, 41) is
// the last pixel of the group at (197, 12).
INSTANTIATE_TEST_SUITE_P(
    All, AudioKeys,
    testing::Values(gauge_test::KeyArea{"com1", 150, 20, 0x1039F, CURSOR_HAND, false, 0x324E},
                    gauge_test::KeyArea{"com2", 236, 41, 0x103A0, CURSOR_HAND, false, 0x324F},
                    gauge_test::KeyArea{"nav1", 330, 20, 0x10132, CURSOR_HAND, false, 0},
                    gauge_test::KeyArea{"nav2", 380, 20, 0x10133, CURSOR_HAND, false, 0},
                    gauge_test::KeyArea{"dme", 430, 20, 0x10134, CURSOR_HAND, false, 0},
                    gauge_test::KeyArea{"adf", 480, 20, 0x10136, CURSOR_HAND, false, 0},
                    gauge_test::KeyArea{"marker", 100, 20, 0x103AD, CURSOR_HAND, false, 0},
                    gauge_test::KeyArea{"receive_all", 330, 70, 0x103A1, CURSOR_HAND, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Audio, SixKeysShowTheirTooltipText) {
    const std::tuple<int, int, const char*> keys[] = {
        {330, 20, "NAV1 SOUND TOGGLE"}, {380, 20, "NAV2 SOUND TOGGLE"},
        {430, 20, "DME1 SOUND TOGGLE"}, {100, 20, "MARKER SOUND TOGGLE"},
        {480, 20, "ADF SOUND TOGGLE"},  {330, 70, "COM RECEIVE ALL TOGGLE"},
    };
    for (const auto& [x, y, text] : keys) {
        const auto help = host_.help_at(audio, x, y);
        ASSERT_TRUE(help) << text;
        EXPECT_EQ(help->tooltip, text);
        // Tooltip groups carry no help id.
        EXPECT_EQ(help->help_id, 0u) << text;
    }
}

TEST_F(Audio, LampsShowTheirHelpAndTakeNoClick) {
    const std::tuple<int, int, std::uint32_t> lamps[] = {
        {10, 20, 0xAB49}, {35, 20, 0xAB47}, {60, 20, 0xAB48}};
    for (const auto& [x, y, help_id] : lamps) {
        const auto help = host_.help_at(audio, x, y);
        ASSERT_TRUE(help);
        EXPECT_EQ(help->help_id, help_id);
        // Lamp groups have no area, so a click there misses and no key event is sent.
        EXPECT_FALSE(host_.click(audio, x, y).hit);
    }
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

TEST_F(Audio, Nav1BarFollowsTheRadiosIdentKnobAndSharesItsEvent) {
    host::Gauge& radio = host_.place(module_, "RadioCom1Nav1", "radio");
    // Each of these two clicks is expected to send one key event.
    host_.click(radio, 255, 100);  // the NAV1 ident knob
    host_.click(audio, 330, 20);   // the NAV1 key
    const auto events = host_.take_events().key_events;
    ASSERT_EQ(events.size(), 2u);
    // The radio's NAV1 ident knob and the audio NAV1 key send the same event.
    EXPECT_EQ(events[0].id, events[1].id);
    set(877, 1);  // the host switches NAV1 audio on
    host_.update();
    // Token 877 is the NAV1 bar, element 4, in kBars.
    EXPECT_EQ(image(4), 0);
    // The same token moves the radio's element 8 to image 1.
    EXPECT_EQ(element(radio, 8).image_index, 1);  // the ident knob pulled out
}

}  // namespace
