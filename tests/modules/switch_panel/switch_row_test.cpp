// Solmen4's switch row: the plain switches (a picture that follows one token, a click that sends
// one key event), the cover plate "SWnop", and the push buttons "SWpanel0" and "SWpanel1", whose
// state the module keeps.
#include <array>
#include <limits>
#include <string>
#include <utility>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------------------------
// Plain switches: a transparent frame, a two-image icon over one token, one key-event area.

struct PlainSwitch {
    const char* name;
    std::uint32_t size_mm;
    std::int32_t frame;
    std::int32_t first_image;  // token 0; the next id shows token 1
    std::uint32_t token;
    std::int32_t w, h;  // of the frame, the images and the area alike
    std::uint32_t event;
    std::uint32_t help;
};

// clang-format off
constexpr PlainSwitch kSwitches[] = {
    // name,          size, frame, image, token, w,   h,   event,   help
    {"SWland",        30,   337,   374,   14,    115, 292, 0x100D7, 0xAB3E},
    {"SWnav",         30,   337,   369,   619,   115, 292, 0x1034B, 0xAB3F},
    {"SWstrobe",      30,   337,   338,   11,    115, 292, 0x10018, 0xAB42},
    {"SWpitotheat",   30,   337,   385,   13,    115, 292, 0x10142, 0xAB57},
    {"SWavionics",    20,   337,   353,   740,   115, 292, 0x102F5, 0xAB0F},
    {"SWmaster",      30,   337,   342,   364,   115, 292, 0x10346, 0xAB4B},
    {"SWfuelp",       15,   337,   358,   367,   115, 292, 0x102BD, 0xAB67},
    {"SWpanellight",  70,   304,   305,   10,    100, 100, 0x100D6, 0xAB40},
};
// clang-format on

class PlainSwitches : public gauge_test::HostTest, public testing::WithParamInterface<PlainSwitch> {
  protected:
    const PlainSwitch& c = GetParam();
    host::Gauge& sw = place("Solmen4", c.name);
    int image() { return element(sw, 1).image_index; }
};

TEST_P(PlainSwitches, Records) {
    EXPECT_EQ(sw.header().size_x_mm, c.size_mm);
    EXPECT_EQ(sw.header().gauge_callback, nullptr);
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, c.frame,       {0, 0}, {0, 0}, T,     none, {},        NO_CB, {}},
        {1, ICON,   c.first_image, {0, 0}, {0, 0}, T | E, none, {c.token}, NO_CB, Icon{2}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,          c.help, {}},
        {1, AREA,  {0, 0, c.w, c.h}, HAND,      LEFT_CLICK, 0,      key(c.event)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(sw, elements);
    gauge_test::expect_mouse_tree(sw.header(), mouse);
}

// A click anywhere on the switch sends its event once, whatever the switch shows, and never moves
// the picture itself: only the token does.
TEST_P(PlainSwitches, ClickSendsItsEventOnceAndMovesNothing) {
    for (double token : {0.0, 1.0}) {
        set(c.token, token);
        host_.update();
        const int shown = image();
        for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, c.h - 1}}) {
            SCOPED_TRACE(testing::Message() << "token " << token << " at " << x << "," << y);
            gauge_test::expect_key_area(host_, sw, {c.name, x, y, c.event, HAND, false, c.help});
            host_.update();
            EXPECT_EQ(image(), shown);
        }
    }
    EXPECT_FALSE(host_.click(sw, c.w, 0).hit);
    EXPECT_FALSE(host_.click(sw, 0, c.h).hit);
}

// The token picks the image, whoever sets it; a value that names neither image shows none.
TEST_P(PlainSwitches, PictureFollowsTheToken) {
    struct Step {
        double token;
        int image;
    };
    const Step steps[] = {{0, 0},   {1, 1},  {0, 0},      {kNaN, -1},   {1, 1},
                          {-1, -1}, {2, -1}, {1e300, -1}, {-1e300, -1}, {0, 0}};
    for (const Step& s : steps) {
        set(c.token, s.token);
        host_.update();
        EXPECT_EQ(image(), s.image) << "token " << s.token;
    }
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

INSTANTIATE_TEST_SUITE_P(All, PlainSwitches, testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// "SWnop": a cover plate, one picture, no action.

class CoverPlate : public gauge_test::HostTest {
  protected:
    host::Gauge& plate = place("Solmen4", "SWnop");
};

TEST_F(CoverPlate, Records) {
    EXPECT_EQ(plate.header().size_x_mm, 30u);
    EXPECT_EQ(plate.header().gauge_callback, nullptr);
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 401, {0, 0}, {0, 0}, T, none, {}, NO_CB, {}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(plate, elements);
    gauge_test::expect_mouse_tree(plate.header(), mouse);
}

TEST_F(CoverPlate, TakesNoClickAndShowsNoHelp) {
    host_.update();
    for (auto [x, y] : {std::pair{0, 0}, {57, 146}, {114, 291}}) {
        EXPECT_FALSE(host_.click(plate, x, y, 2).hit) << x << "," << y;
        EXPECT_FALSE(host_.drag(plate, x, y, 0, 0, 2).hit) << x << "," << y;
        EXPECT_FALSE(host_.help_at(plate, x, y)) << x << "," << y;
    }
    const host::EventLog log = host_.take_events();
    EXPECT_TRUE(log.key_events.empty());
    EXPECT_TRUE(log.window_calls.empty());
    EXPECT_TRUE(log.named_writes.empty());
}

// ---------------------------------------------------------------------------------------------
// "SWpanel0" and "SWpanel1": push buttons whose picture only the module knows.

constexpr const char* kButtons[] = {"SWpanel0", "SWpanel1"};

class PanelButtonRecords : public gauge_test::HostTest,
                           public testing::WithParamInterface<const char*> {};

TEST_P(PanelButtonRecords, Records) {
    host::Gauge& button = place("Solmen4", GetParam());
    EXPECT_EQ(button.header().size_x_mm, 70u);
    EXPECT_EQ(button.header().gauge_callback, nullptr);
    // clang-format off
    const ElementRow elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 304, {0, 0}, {0, 0}, T,     none, {}, NO_CB, {}},
        {1, ICON,   305, {0, 0}, {0, 0}, T | E, none, {}, CB,    Icon{2}},
    };
    const MouseRow mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,          0, {}},
        {1, AREA,  {0, 0, 100, 100}, HAND,      LEFT_CLICK, 0, CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_element_tree(button, elements);
    gauge_test::expect_mouse_tree(button.header(), mouse);
}

INSTANTIATE_TEST_SUITE_P(All, PanelButtonRecords, testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param); });

// Both buttons and a second "SWpanel0" in one module: each click flips its own button's picture
// (image 0 shows 305, 1 shows 306) and returns 0; the two instances of "SWpanel0" show one state;
// nothing reaches the host.
class PanelButtons : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen4");
    host::Gauge& button0 = host_.place(module_, "SWpanel0", "SWpanel0");
    host::Gauge& button1 = host_.place(module_, "SWpanel1", "SWpanel1");
    host::Gauge& button0_again = host_.place(module_, "SWpanel0", "SWpanel0 again");

    std::array<int, 3> shown() {
        host_.update();
        return {element(button0, 1).image_index, element(button1, 1).image_index,
                element(button0_again, 1).image_index};
    }
};

TEST_F(PanelButtons, EachClickFlipsItsOwnButtonAndNothingElse) {
    using Shown = std::array<int, 3>;
    EXPECT_EQ(shown(), (Shown{0, 0, 0}));
    set(10, 1);  // the panel-light token belongs to "SWpanellight", not to these buttons
    EXPECT_EQ(shown(), (Shown{0, 0, 0}));

    struct Step {
        host::Gauge* clicked;
        int x, y;
        Shown after;
    };
    const Step steps[] = {
        {&button0, 50, 50, {1, 0, 1}},       {&button1, 0, 0, {1, 1, 1}},
        {&button0_again, 99, 99, {0, 1, 0}}, {&button1, 99, 0, {0, 0, 0}},
        {&button0, 0, 99, {1, 0, 1}},
    };
    for (const Step& s : steps) {
        const host::ClickRecord record = host_.click(*s.clicked, s.x, s.y);
        EXPECT_EQ(record.result, 0) << s.clicked->alias();
        EXPECT_EQ(shown(), s.after) << "after a click on " << s.clicked->alias();
    }
    EXPECT_FALSE(host_.click(button0, 100, 50).hit);
    EXPECT_FALSE(host_.click(button1, 50, 100).hit);
    EXPECT_EQ(shown(), (Shown{1, 0, 1}));

    const host::EventLog log = host_.take_events();
    EXPECT_TRUE(log.key_events.empty());
    EXPECT_TRUE(log.window_calls.empty());
    EXPECT_TRUE(log.named_writes.empty());
    EXPECT_FALSE(host_.help_at(button0, 50, 50));
}

}  // namespace
