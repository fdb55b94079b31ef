// "PanelC", the engine control panel of Solmen4: three knobs that slide with their tokens and
// send one key event per drag report, and four key-event spots on the right.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "gauge_renderer.h"
#include "gauge_tables.h"
#include "gauge_test.h"
#include "render_support.h"
#include "resource_store.h"

namespace {

using namespace gauge_test::table;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class PanelC : public gauge_test::HostTest {
  protected:
    host::Gauge& panel = place("Solmen4", "PanelC");

    std::vector<host::KeyEvent> key_events() { return host_.take_events().key_events.list(); }
};

TEST_F(PanelC, Records) {
    EXPECT_EQ(panel.header().size_x_mm, 508u);
    EXPECT_EQ(panel.header().gauge_callback, nullptr);
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 272, {0, 0},     {0, 0}, T,     none, {},         NO_CB, {}},
        {1, SLIDER, 278, {327, 253}, {0, 0}, T | E, none, {130, 130}, NO_CB, Slider{-0.001953244, -0.001770128}},
        {2, SLIDER, 276, {192, 261}, {0, 0}, T | E, none, {129, 129}, NO_CB, Slider{-0.001037661, -0.002075322}},
        {3, SLIDER, 274, {57, 271},  {0, 0}, T | E, none, {128, 128}, NO_CB, Slider{-0.000915583, -0.002441555}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP,     {0, 0, 0, 0},        NO_CURSOR, 0,               0,      {}},
        {1, GROUP,     {0, 180, 380, 170},  NO_CURSOR, 0,               0xAB20, {}},
        {2, AREA,      {30, 50, 110, 124},  HAND,      LEFT_CLICK_DRAG, 0,      CB},
        {2, AREA,      {160, 50, 120, 124}, HAND,      LEFT_CLICK_DRAG, 0,      CB},
        {2, AREA,      {280, 50, 160, 124}, HAND,      LEFT_CLICK_DRAG, 0,      CB},
        {1, END_GROUP},
        {1, GROUP,     {410, 0, 61, 171},   NO_CURSOR, 0,               0xAB7D, {}},
        {2, AREA,      {5, 25, 60, 30},     HAND,      LEFT_CLICK,      0,      key(0x1003B)},
        {2, AREA,      {5, 60, 60, 30},     HAND,      LEFT_CLICK,      0,      key(0x1003D)},
        {2, AREA,      {5, 80, 60, 30},     HAND,      LEFT_CLICK,      0,      key(0x1003F)},
        {2, AREA,      {5, 140, 60, 30},    HAND,      LEFT_CLICK,      0,      key(0x10043)},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(panel, elements);
    gauge_test::expect_mouse_tree(panel.header(), mouse);
}

// ---------------------------------------------------------------------------------------------
// Sliding: each knob moves up and to the left by its token times its scales.

enum Knob { kRed = 1, kBlue = 2, kBlack = 3 };  // element index, tree pre-order
constexpr std::uint32_t token_of(Knob k) {
    constexpr std::uint32_t tokens[] = {0, 130, 129, 128};
    return tokens[k];
}

struct Offset {
    const char* name;
    Knob knob;
    double token;
    double x, y;  // pixels from the knob's position; left and up are negative
};

// clang-format off
constexpr Offset kOffsets[] = {
    {"red_at_0",         kRed,   0,      0,    0},
    {"blue_at_0",        kBlue,  0,      0,    0},
    {"black_at_0",       kBlack, 0,      0,    0},
    {"black_at_8192",    kBlack, 8192,   -7.5, -20},
    {"red_at_16383",     kRed,   16383,  -32,  -29},
    {"blue_at_16383",    kBlue,  16383,  -17,  -34},
    {"black_at_16383",   kBlack, 16383,  -15,  -40},
    {"red_at_minus",     kRed,   -16383, 32,   29},   // a negative token moves it the other way
    {"black_at_nan",     kBlack, kNaN,   0,    0},    // nothing to move by
    {"red_at_huge",      kRed,   1e300,  -1e6, -1e6}, // the host's limit, far off the picture
    {"blue_at_infinity", kBlue,  kInfinity, -1e6, -1e6},
    {"black_at_minus_huge", kBlack, -1e300, 1e6, 1e6},
};
// clang-format on

class KnobOffsets : public PanelC, public testing::WithParamInterface<Offset> {};

TEST_P(KnobOffsets, FollowTheToken) {
    const Offset& c = GetParam();
    set(token_of(c.knob), c.token);
    host_.update();
    const host::ElementState& knob = element(panel, c.knob);
    EXPECT_NEAR(knob.x, c.x, 0.01);
    EXPECT_NEAR(knob.y, c.y, 0.01);
    for (Knob other : {kRed, kBlue, kBlack}) {
        if (other == c.knob) continue;
        EXPECT_EQ(element(panel, other).x, 0) << "knob " << other;
        EXPECT_EQ(element(panel, other).y, 0) << "knob " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(All, KnobOffsets, testing::ValuesIn(kOffsets),
                         [](const auto& info) { return std::string(info.param.name); });

// Drawn with bitmaps of the test's own: whatever the tokens, the panel draws at its size, each
// knob where its offset puts it or off the picture.
class KnobPictures : public PanelC {
  protected:
    static constexpr render_test::Colour kRedKnob = 0xC00000, kBlueKnob = 0x0000C0,
                                         kBlackKnob = 0x303030;
    KnobPictures() {
        res_.fill("Solmen4", 272, 508, 355, render_test::kBlack);
        res_.fill("Solmen4", 278, 102, 100, kRedKnob);
        res_.fill("Solmen4", 276, 83, 92, kBlueKnob);
        res_.fill("Solmen4", 274, 79, 84, kBlackKnob);
    }
    const render::Picture& draw(double token) {
        for (Knob k : {kRed, kBlue, kBlack}) set(token_of(k), token);
        host_.update();
        return renderer_.render(panel, 0, render::Light::Day).picture;
    }

    render_test::TempResources res_;
    render::ResourceStore store_{res_.dir()};
    render::GaugeRenderer renderer_{store_};
};

TEST_F(KnobPictures, StayDrawableWhateverTheTokens) {
    struct Case {
        double token;
        bool at_rest;  // each knob's own colour shows at its position
    };
    const Case cases[] = {{0, true},          {kNaN, true},        {1e300, false}, {-1e300, false},
                          {kInfinity, false}, {-kInfinity, false}, {16383, true},  {-16383, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "token " << c.token);
        const render::Picture& picture = draw(c.token);
        EXPECT_EQ(picture.width(), 508);
        EXPECT_EQ(picture.height(), 355);
        // A point of each knob that it covers at 0 and at 16383 either way.
        const std::pair<std::pair<int, int>, render_test::Colour> knobs[] = {
            {{378, 300}, kRedKnob},
            {{233, 306}, kBlueKnob},
            {{96, 312}, kBlackKnob},
        };
        for (const auto& [at, colour] : knobs) {
            if (c.at_rest) {
                EXPECT_EQ(render_test::colour_at(picture, at.first, at.second), colour);
            } else {
                EXPECT_EQ(render_test::alpha_at(picture, at.first, at.second), 0);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Dragging: a press remembers the y, each drag report sends one event, up or not up.

struct KnobDrag {
    const char* name;
    PIXPOINT press;  // a point of the knob's area, in gauge pixels
    std::uint32_t up, down;
};

constexpr KnobDrag kDrags[] = {
    {"black", {80, 300}, 0x1003E, 0x10042},
    {"blue", {220, 300}, 0x100E9, 0x100EB},
    {"red", {350, 300}, 0x100EF, 0x100F1},
};

class KnobDrags : public PanelC, public testing::WithParamInterface<KnobDrag> {
  protected:
    const KnobDrag& c = GetParam();

    // The events sent, each checked to carry the value 0.
    std::vector<std::uint32_t> sent() {
        std::vector<std::uint32_t> ids;
        for (const host::KeyEvent& e : key_events()) {
            EXPECT_EQ(e.value, 0u) << gauge_test::table_detail::hex(e.id);
            ids.push_back(e.id);
        }
        return ids;
    }

    PIXPOINT at(int dx, int dy) const { return {c.press.x + dx, c.press.y + dy}; }

    // A drag report to the knob's area without a press, at gauge pixel `point`: what the host
    // hands the callback for a drag that did not begin there.
    void report(PIXPOINT point) {
        const auto hit = host_.hit_test(panel, c.press.x, c.press.y);
        ASSERT_TRUE(hit);
        PIXPOINT relative{point.x - hit->origin.x, point.y - hit->origin.y};
        host::Host::CallScope scope(host_);
        EXPECT_EQ(hit->area->mouse_function.callback(&relative, MOUSE_LEFTDRAG), 0);
    }

    using Ids = std::vector<std::uint32_t>;
};

TEST_P(KnobDrags, PressSendsNothing) {
    const host::ClickRecord record = host_.click(panel, c.press.x, c.press.y, 3);
    EXPECT_TRUE(record.hit);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(sent(), Ids{});
    EXPECT_EQ(host_.help_at(panel, c.press.x, c.press.y)->help_id, 0xAB20u);
}

// Up 1 pixel, up 20 more in one report, 5 down, then sideways: one event per report.
TEST_P(KnobDrags, EachReportSendsOneEvent) {
    const PIXPOINT path[] = {at(0, 0), at(0, -1), at(0, -21), at(0, -16), at(30, -16)};
    const host::ClickRecord record = host_.drag(panel, path);
    EXPECT_TRUE(record.hit);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(sent(), (Ids{c.up, c.up, c.down, c.down}));

    // The press of the next drag sets the y anew, wherever the last one ended.
    const PIXPOINT again[] = {at(0, 40), at(0, 39), at(-20, 39)};
    host_.drag(panel, again);
    EXPECT_EQ(sent(), (Ids{c.up, c.down}));
}

// A report that no press in the area went before compares with the latest y the knob saw: 0,
// the area's top edge, after loading.
TEST_P(KnobDrags, ReportWithoutAPressComparesWithTheLatestY) {
    const int top = host_.hit_test(panel, c.press.x, c.press.y)->origin.y;
    report({c.press.x, top - 1});
    report({c.press.x, top - 1});
    EXPECT_EQ(sent(), (Ids{c.up, c.down}));

    host_.drag(panel, c.press.x, c.press.y, c.press.x, c.press.y - 10, 1);
    EXPECT_EQ(sent(), Ids{c.up});
    report(at(0, -5));
    report(at(0, -6));
    EXPECT_EQ(sent(), (Ids{c.down, c.up}));
}

INSTANTIATE_TEST_SUITE_P(All, KnobDrags, testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

// Each knob keeps its own last y: a drag on the black knob leaves the blue one's at 0.
TEST_F(PanelC, KnobsKeepTheirOwnLastY) {
    host_.drag(panel, 80, 300, 80, 290, 1);  // black: relative y 70, then 60
    EXPECT_EQ(key_events().size(), 1u);
    const auto blue = host_.hit_test(panel, 220, 300);
    ASSERT_TRUE(blue);
    PIXPOINT relative{5, 5};  // below the blue knob's 0, above the black knob's 60
    host::Host::CallScope scope(host_);
    blue->area->mouse_function.callback(&relative, MOUSE_LEFTDRAG);
    const auto events = key_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 0x100EBu);
}

// The knob areas reach past their group's right and bottom edges and take the drag there.
TEST_F(PanelC, KnobAreasReachPastTheirGroup) {
    struct Case {
        int x, y;
        std::uint32_t up;
    };
    const Case cases[] = {{439, 300, 0x100EF}, {400, 353, 0x100EF}, {80, 353, 0x1003E}};
    for (const Case& c : cases) {
        const PIXPOINT path[] = {{c.x, c.y}, {c.x, c.y - 3}};
        EXPECT_TRUE(host_.drag(panel, path).hit) << c.x << "," << c.y;
        const auto events = key_events();
        ASSERT_EQ(events.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(events[0].id, c.up) << c.x << "," << c.y;
    }
}

// ---------------------------------------------------------------------------------------------
// The right-hand column: four key-event spots under the flap lever's help id. The second and
// third overlap at y 80..89, where the second, first in the list, takes the click; the spots
// reach 4 pixels past their group (x 471..474), which shows no help there.

class RightHandSpots : public PanelC, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(RightHandSpots, SendTheirEvents) {
    gauge_test::expect_key_area(host_, panel, GetParam());
}

// clang-format off
const gauge_test::KeyArea kSpots[] = {
    // name,              x,   y,   event,   cursor, repeat, help
    {"first",             415, 25,  0x1003B, HAND,   false,  0xAB7D},
    {"first_far_corner",  474, 54,  0x1003B, HAND,   false,  0},
    {"second",            440, 60,  0x1003D, HAND,   false,  0xAB7D},
    {"overlap_top",       440, 80,  0x1003D, HAND,   false,  0xAB7D},
    {"overlap_bottom",    440, 89,  0x1003D, HAND,   false,  0xAB7D},
    {"third",             440, 90,  0x1003F, HAND,   false,  0xAB7D},
    {"third_last_row",    440, 109, 0x1003F, HAND,   false,  0xAB7D},
    {"fourth",            440, 140, 0x10043, HAND,   false,  0xAB7D},
    {"fourth_past_group", 472, 169, 0x10043, HAND,   false,  0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(All, RightHandSpots, testing::ValuesIn(kSpots),
                         [](const auto& info) { return std::string(info.param.name); });

// Around the areas: between the knobs, above them, between and beside the spots, the corners.
TEST_F(PanelC, OutsideTheAreasNothingHappens) {
    const std::pair<int, int> points[] = {{0, 0},     {29, 300},  {150, 300}, {80, 229}, {200, 100},
                                          {440, 250}, {414, 30},  {475, 30},  {440, 24}, {440, 110},
                                          {440, 139}, {440, 170}, {507, 354}, {0, 354}};
    for (auto [x, y] : points) {
        EXPECT_FALSE(host_.click(panel, x, y, 2).hit) << x << "," << y;
        EXPECT_FALSE(host_.drag(panel, x, y, x, y - 10, 2).hit) << x << "," << y;
    }
    EXPECT_TRUE(key_events().empty());
}

}  // namespace
