// A press held across updates, as the live panel's mouse gives one (Host::press, hold, release),
// against the script's click and drag on the HostFixture's "Kinds" gauge: its repeat area sends
// 0x10100 at (0..20, 0..20); its drag area at (0..40, 150..190) sends 0x30000 + the point's
// relative y, with the mouse flags >> 20 as the value; its inner area at (110..130, 55..65)
// neither repeats nor drags.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gauge_test.h"
#include "script.h"

namespace {

using gauge_test::fixture_path;

struct Kinds {
    host::Host host;
    host::Gauge& gauge = host.place(host.load(fixture_path("HostFixture")), "Kinds", "Kinds");

    // Key events as (id, value), and the click records, since the last call.
    std::pair<std::vector<std::pair<std::uint32_t, std::uint32_t>>, std::vector<std::string>>
    taken() {
        const host::EventLog log = host.take_events();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
        for (const host::KeyEvent& k : log.key_events) keys.emplace_back(k.id, k.value);
        std::vector<std::string> clicks;
        for (const host::ClickRecord& c : log.clicks)
            clicks.push_back(c.alias + " " + std::to_string(c.x) + "," + std::to_string(c.y) +
                             (c.hit ? " hit " : " missed ") +
                             (c.result ? std::to_string(*c.result) : "-"));
        return {keys, clicks};
    }
};

struct HeldCase {
    const char* name;
    int x, y, steps;
    std::size_t key_events;
};
constexpr HeldCase kHeldCases[] = {
    {"repeat_area", 5, 5, 3, 4},
    {"area_without_repeat", 115, 60, 3, 1},
    {"drag_area_pointer_still", 10, 180, 2, 1},
    {"no_area", 50, 100, 2, 0},
};

class HeldPress : public testing::TestWithParam<HeldCase> {};

// A press, then at each step an update and a hold at the same point, then the release: what
// click(x, y, hold steps) does, event for event.
TEST_P(HeldPress, IsTheScriptsClickHeld) {
    const HeldCase& c = GetParam();
    Kinds script, live;
    script.host.click(script.gauge, c.x, c.y, c.steps);
    host::Host::Press press = live.host.press(live.gauge, c.x, c.y);
    for (int step = 0; step < c.steps; ++step) {
        live.host.update(1);
        live.host.hold(press, c.x, c.y);
    }
    live.host.release(press);
    const auto taken = live.taken();
    EXPECT_EQ(taken.first.size(), c.key_events);
    EXPECT_EQ(taken, script.taken());
    EXPECT_EQ(live.host.variables().get(TICK18), script.host.variables().get(TICK18));
}

INSTANTIATE_TEST_SUITE_P(All, HeldPress, testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return info.param.name; });

// Over the drag area a hold reports a drag only where the pointer moved since the last report:
// the reports of a drag along the points it moved to.
TEST(HeldPressDrag, ReportsWhereThePointerMovedAsADragAlongThosePoints) {
    Kinds script, live;
    const PIXPOINT path[] = {{10, 180}, {10, 170}, {12, 150}};
    script.host.drag(script.gauge, path);
    host::Host::Press press = live.host.press(live.gauge, 10, 180);
    for (const PIXPOINT p :
         {PIXPOINT{10, 180}, PIXPOINT{10, 170}, PIXPOINT{10, 170}, PIXPOINT{12, 150}}) {
        live.host.update(1);
        live.host.hold(press, p.x, p.y);
    }
    live.host.release(press);
    const auto taken = live.taken();
    EXPECT_EQ(taken.first.size(), 3u);  // the press and two drag reports
    EXPECT_EQ(taken, script.taken());
}

// The pace of a held press's repeats over the repeat area, held still: the press acts, then
// none before `first` holds, then one every `every` holds.
struct PaceCase {
    const char* name;
    host::PressRepeat repeat;
    int holds;
    std::size_t key_events;
};
constexpr PaceCase kPaceCases[] = {
    {"person_before_first", host::kPersonRepeat, 6, 1},
    {"person_first", host::kPersonRepeat, 7, 2},
    {"person_between", host::kPersonRepeat, 9, 2},
    {"person_second", host::kPersonRepeat, 10, 3},
    {"person_one_second", host::kPersonRepeat, 18, 5},
    {"every_update", {}, 5, 6},
    {"every_zero_is_every_update", {.first = 2, .every = 0}, 4, 4},
};

class HeldPressPace : public testing::TestWithParam<PaceCase> {};

TEST_P(HeldPressPace, RepeatsAtItsPace) {
    const PaceCase& c = GetParam();
    Kinds live;
    host::Host::Press press = live.host.press(live.gauge, 5, 5, c.repeat);
    for (int hold = 0; hold < c.holds; ++hold) {
        live.host.update(1);
        live.host.hold(press, 5, 5);
    }
    live.host.release(press);
    const auto taken = live.taken();
    EXPECT_EQ(taken.first.size(), c.key_events);
    for (const auto& [id, value] : taken.first) EXPECT_EQ(id, 0x10100u);
}

INSTANTIATE_TEST_SUITE_P(All, HeldPressPace, testing::ValuesIn(kPaceCases),
                         [](const auto& info) { return info.param.name; });

// A person's pace slows the repeats only: a drag still reports at every hold where the pointer
// moved, as the script's drag does.
TEST(HeldPressDrag, ReportsAtEveryMoveAtAPersonsPace) {
    Kinds script, live;
    const PIXPOINT path[] = {{10, 180}, {10, 178}, {10, 176}, {10, 174}, {10, 172}};
    script.host.drag(script.gauge, path);
    host::Host::Press press = live.host.press(live.gauge, 10, 180, host::kPersonRepeat);
    for (std::size_t i = 1; i < std::size(path); ++i) {
        live.host.update(1);
        live.host.hold(press, path[i].x, path[i].y);
    }
    live.host.release(press);
    const auto taken = live.taken();
    EXPECT_EQ(taken.first.size(), 5u);  // the press and four drag reports
    EXPECT_EQ(taken, script.taken());
}

// ---------------------------------------------------------------------------------------------
// The script's forms of a live press: `click ... person`, and `press`, `move`, `hold`, `release`

// Runs script lines on a host of its own.
struct ScriptedKinds : Kinds {
    host::ScriptRunner runner{host, {}};
    void run(const std::vector<std::string>& lines) {
        std::ostringstream out;
        for (const std::string& line : lines) runner.run_line(line, out);
    }
};

// A live press: at `at` with a pace, then one update and a hold at each point, then released
// (or not).
struct LivePress {
    PIXPOINT at;
    host::PressRepeat repeat;
    std::vector<PIXPOINT> holds;
    bool released = true;
};

struct ScriptPressCase {
    const char* name;
    std::vector<std::string> lines;
    LivePress live;
    std::size_t key_events;
};
const ScriptPressCase kScriptPressCases[] = {
    {"click_held_at_a_persons_pace",
     {"click Kinds 5 5 hold 10 person"},
     {{5, 5}, host::kPersonRepeat, std::vector<PIXPOINT>(10, {5, 5})},
     3},
    {"press_held_at_a_persons_pace",
     {"press Kinds 5 5 person", "hold 4", "hold 6", "release"},
     {{5, 5}, host::kPersonRepeat, std::vector<PIXPOINT>(10, {5, 5})},
     3},
    {"press_held_at_every_update",
     {"press Kinds 5 5", "hold 3", "release"},
     {{5, 5}, {}, std::vector<PIXPOINT>(3, {5, 5})},
     4},
    {"drag_that_stops_on_the_way",
     {"press Kinds 10 180 person", "move 10 170", "hold 2", "move 12 150", "hold", "release"},
     {{10, 180}, host::kPersonRepeat, {{10, 170}, {10, 170}, {12, 150}}},
     3},
    {"moved_over_an_area_without_drags",
     {"press Kinds 5 5 person", "move 8 8", "hold 7", "release"},
     {{5, 5}, host::kPersonRepeat, std::vector<PIXPOINT>(7, {8, 8})},
     2},
    {"still_held_at_the_end",
     {"press Kinds 5 5 person", "hold 7"},
     {{5, 5}, host::kPersonRepeat, std::vector<PIXPOINT>(7, {5, 5}), false},
     2},
};

class ScriptPress : public testing::TestWithParam<ScriptPressCase> {};

// Each form does what the live page's press does with the host, event for event and update for
// update: what makes a recording of the page replay exactly.
TEST_P(ScriptPress, IsTheLivePagesPress) {
    const ScriptPressCase& c = GetParam();
    ScriptedKinds script;
    Kinds live;
    script.run(c.lines);
    host::Host::Press press = live.host.press(live.gauge, c.live.at.x, c.live.at.y, c.live.repeat);
    for (const PIXPOINT p : c.live.holds) {
        live.host.update(1);
        live.host.hold(press, p.x, p.y);
    }
    if (c.live.released) live.host.release(press);
    const auto taken = live.taken();
    EXPECT_EQ(taken.first.size(), c.key_events);
    EXPECT_EQ(taken, script.taken());
    EXPECT_EQ(live.host.variables().get(TICK18), script.host.variables().get(TICK18));
}

INSTANTIATE_TEST_SUITE_P(All, ScriptPress, testing::ValuesIn(kScriptPressCases),
                         [](const auto& info) { return info.param.name; });

struct ScriptPressError {
    const char* name;
    std::vector<std::string> lines;  // the last one fails
    const char* message;
};
const ScriptPressError kScriptPressErrors[] = {
    {"hold_without_press", {"hold 2"}, "hold without a press held"},
    {"move_without_press", {"move 1 2"}, "move without a press held"},
    {"release_without_press",
     {"press Kinds 5 5", "release", "release"},
     "release without a press held"},
    {"second_press", {"press Kinds 5 5", "press Kinds 6 6"}, "release it first"},
    {"press_with_other_pace", {"press Kinds 5 5 slow"}, "usage: press ALIAS X Y [person]"},
    {"click_with_other_pace",
     {"click Kinds 5 5 hold 3 slow"},
     "usage: click ALIAS X Y [hold N] [person]"},
    {"hold_too_long", {"press Kinds 5 5", "hold 1000001"}, "from 0 to 1000000"},
    {"move_beyond_coordinates", {"press Kinds 5 5", "move 40000 0"}, "from -32768 to 32767"},
};

class ScriptPressErrors : public testing::TestWithParam<ScriptPressError> {};

TEST_P(ScriptPressErrors, NameWhatIsWrong) {
    const ScriptPressError& c = GetParam();
    ScriptedKinds script;
    script.run({c.lines.begin(), c.lines.end() - 1});
    try {
        script.run({c.lines.back()});
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(All, ScriptPressErrors, testing::ValuesIn(kScriptPressErrors),
                         [](const auto& info) { return info.param.name; });

}  // namespace
