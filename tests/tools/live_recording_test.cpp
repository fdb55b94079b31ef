// The live page's recording: the lines it writes for each action, the updates between them, the
// forms of a press, the values and names as the script reads them back, and its cap.
#include "live_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "numbers.h"

namespace {

using panelrun::Recording;

Recording::Start start() {
    return {.panel_file = "/panels/panel.ini",
            .module_dirs = {},
            .resources = {},
            .light = render::Light::Day,
            .script_file = {},
            .script_lines = {},
            .script_unread = {}};
}

// The script's lines after its "# On the page:" line.
std::vector<std::string> page(const Recording& recording) {
    const std::string script = recording.script(std::chrono::system_clock::now());
    const std::string mark = "# On the page:\n";
    std::istringstream in(script.substr(script.find(mark) + mark.size()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A press over an area with these mouse flags (none: over no area).
struct Area {
    MOUSERECT rect{};
    host::Host::Press press;
    explicit Area(std::optional<std::uint32_t> flags) {
        if (!flags) return;
        rect.mouse_flags = *flags;
        press.hit = host::MouseHit{&rect, {0, 0}};
    }
};

struct PressCase {
    const char* name;
    std::optional<std::uint32_t> flags;
    const char* alias;
    PIXPOINT at;
    std::vector<PIXPOINT> holds;
    std::vector<std::string> lines;
};
const PressCase kPressCases[] = {
    {"held_still_over_a_repeating_area",
     MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT,
     "com1",
     {5, 5},
     std::vector<PIXPOINT>(10, {5, 5}),
     {"click com1 5 5 hold 10 person"}},
    {"held_still_over_an_area_without_repeat",
     MOUSE_LEFTSINGLE,
     "com1",
     {5, 5},
     std::vector<PIXPOINT>(3, {5, 5}),
     {"click com1 5 5 hold 3"}},
    {"released_at_once_over_no_area", std::nullopt, "com1", {5, 5}, {}, {"click com1 5 5"}},
    {"moved_over_an_area_without_drags",
     MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT,
     "com1",
     {5, 5},
     {{6, 6}, {7, 7}},
     {"click com1 5 5 hold 2 person"}},
    {"alias_with_a_blank", MOUSE_LEFTSINGLE, "my radio", {5, 5}, {}, {"click \"my radio\" 5 5"}},
    {"alias_no_script_can_name",
     MOUSE_LEFTSINGLE,
     "say \"hi\"",
     {5, 5},
     std::vector<PIXPOINT>(2, {5, 5}),
     {"# a press on a gauge whose alias no script can name", "update 2"}},
    {"straight_drag",
     MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG,
     "knobs",
     {10, 180},
     {{10, 170}, {11, 160}, {12, 150}},
     {"drag knobs 10 180 12 150 3"}},
    {"drag_that_stopped_on_the_way",
     MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG | MOUSE_DOWN_REPEAT,
     "knobs",
     {10, 180},
     {{10, 170}, {10, 170}, {10, 150}},
     {"press knobs 10 180 person", "move 10 170", "hold 2", "move 10 150", "hold 1", "release"}},
    {"drag_off_the_straight_line",
     MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG,
     "knobs",
     {10, 180},
     {{10, 170}, {12, 150}},
     {"press knobs 10 180", "move 10 170", "hold 1", "move 12 150", "hold 1", "release"}},
    {"drag_held_still_first",
     MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG,
     "knobs",
     {10, 180},
     {{10, 180}, {10, 170}},
     {"press knobs 10 180", "hold 1", "move 10 170", "hold 1", "release"}},
};

class RecordedPress : public testing::TestWithParam<PressCase> {};

// Each press in the most readable form that replays it: the forms' equivalence to the live press
// is tested with the script's commands (held_press_test.cpp).
TEST_P(RecordedPress, IsWrittenInTheFormThatReplaysIt) {
    const PressCase& c = GetParam();
    Recording recording(start());
    const Area area(c.flags);
    recording.press(c.alias, c.at, area.press);
    for (const PIXPOINT p : c.holds) recording.hold(p);
    recording.release();
    EXPECT_EQ(page(recording), c.lines);
    EXPECT_EQ(recording.actions(), 1u);
    EXPECT_EQ(recording.updates(), c.holds.size());
}

INSTANTIATE_TEST_SUITE_P(All, RecordedPress, testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind of action in the order it came, with the updates between them as `update` lines;
// an action while a press is held splits the press into its lines; a press held when the script
// is fetched is written unreleased, and the updates since the last action come last.
TEST(Recording, KeepsTheActionsInOrderWithTheUpdatesBetweenThem) {
    Recording recording(start());
    const Area repeating(MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT), none(std::nullopt);
    recording.update();
    recording.update();
    recording.variable("set", "74", 2500);
    recording.press("com1", {5, 5}, repeating.press);
    recording.hold({5, 5});
    recording.failure("GAUGE_TRANSPONDER", true);
    recording.hold({5, 5});
    recording.hold({5, 5});
    recording.release();
    recording.window(1, false);
    recording.light(render::Light::Night);
    recording.model(false);
    recording.model(true);
    recording.failure("GAUGE_TRANSPONDER", false);
    recording.update();
    recording.press("alt", {1, 1}, none.press);
    recording.hold({1, 1});
    recording.hold({1, 1});
    EXPECT_EQ(page(recording), (std::vector<std::string>{
                                   "update 2",
                                   "set 74 2500",
                                   "press com1 5 5 person",
                                   "hold 1",
                                   "fail GAUGE_TRANSPONDER",
                                   "hold 2",
                                   "release",
                                   "window 1 close",
                                   "light night",
                                   "sim off",
                                   "sim resume",
                                   "repair GAUGE_TRANSPONDER",
                                   "update 1",
                                   "# the press still held:",
                                   "press alt 1 1",
                                   "hold 2",
                               }));
    EXPECT_EQ(recording.actions(), 9u);
    EXPECT_EQ(recording.updates(), 8u);
    recording.release();
    recording.update();
    const std::vector<std::string> after = page(recording);
    EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()),
              (std::vector<std::string>{"click alt 1 1 hold 2", "update 1"}));
}

// Values come back as the same double through the script's VALUE; names with blanks or '#' are
// quoted, and one no script can hold says so in a comment instead of a line that would fail.
TEST(Recording, WritesValuesAndNamesAsTheScriptReadsThemBack) {
    const double values[] = {1.5, -0.0,     0.1 + 0.2, 1e300, 5e-324, -2600.78,
                             NAN, INFINITY, -INFINITY, 8192,  1e21,   0x1p-60};
    for (const double value : values) {
        Recording recording(start());
        recording.variable("named", "x", value);
        const std::string line = page(recording).at(0);
        ASSERT_EQ(line.rfind("named x ", 0), 0u) << line;
        const double back = host::parse_value(line.substr(8));
        if (std::isnan(value))
            EXPECT_TRUE(std::isnan(back)) << line;
        else
            EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << line;
    }
    Recording recording(start());
    recording.variable("simvar", "PLANE ALTITUDE", 10);
    recording.variable("named", "a#b", 1);
    recording.variable("named", "say \"hi\"", 1);
    const std::vector<std::string> lines = page(recording);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "simvar \"PLANE ALTITUDE\" 10");
    EXPECT_EQ(lines[1], "named \"a#b\" 1");
    EXPECT_EQ(lines[2].rfind("# ", 0), 0u) << lines[2];
}

// Past its cap the recording keeps nothing more but the count of updates, and says where it was
// cut; a press held while the pointer keeps moving is bounded by the same cap.
TEST(Recording, IsCutAtItsCapAndSaysWhere) {
    Recording recording(start(), 200);
    for (int i = 0; i < 40; ++i) {
        recording.update();
        recording.variable("set", "74", i);
    }
    EXPECT_TRUE(recording.cut());
    EXPECT_LE(recording.bytes(), 200u);
    const std::uint64_t actions = recording.actions();
    EXPECT_LT(actions, 40u);
    recording.window(1, true);
    recording.update();
    EXPECT_EQ(recording.actions(), actions);
    EXPECT_EQ(recording.updates(), 41u);
    const std::string script = recording.script(std::chrono::system_clock::now());
    EXPECT_EQ(script.find("window 1 open"), std::string::npos);
    EXPECT_NE(
        script.find("# The recording was cut at update " + std::to_string(actions + 1) +
                    ", after " + std::to_string(actions) + " actions: it keeps at most 200 bytes"),
        std::string::npos)
        << script;

    Recording dragging(start(), 1000);
    const Area drag(MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG);
    dragging.press("knobs", {0, 0}, drag.press);
    for (int i = 1; i <= 1000 && !dragging.cut(); ++i) dragging.hold({i % 7, i});
    EXPECT_TRUE(dragging.cut());
    EXPECT_LE(dragging.bytes(), 1000u);
}

// The script starts with what serve did: its light, the model on and its script, whose drawings
// are not drawn again; the header names the panel and how to replay it.
TEST(Recording, StartsWithWhatServeDid) {
    Recording::Start what = start();
    what.light = render::Light::Night;
    what.module_dirs = {"/mods"};
    what.script_file = "/panels/values.panel";
    what.script_lines = {"set 74 2600", "  panel /tmp/out.png", "render a.png alt", "light day"};
    Recording recording(what);
    const std::string script = recording.script(std::chrono::system_clock::now());
    EXPECT_NE(script.find("#   panelrun render --panel /panels/panel.ini --modules /mods "
                          "--script recording.panel -o out.png\n"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("\nlight night\nsim on\n\n# serve's script, /panels/values.panel:\n"
                          "set 74 2600\n# drawn by serve:   panel /tmp/out.png\n"
                          "# drawn by serve: render a.png alt\nlight day\n\n# On the page:\n"),
              std::string::npos)
        << script;
}

}  // namespace
