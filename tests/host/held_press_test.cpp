// A press held across updates, as the live panel's mouse gives one (Host::press, hold, release),
// against the script's click and drag on the HostFixture's "Kinds" gauge: its repeat area sends
// 0x10100 at (0..20, 0..20); its drag area at (0..40, 150..190) sends 0x30000 + the point's
// relative y, with the mouse flags >> 20 as the value; its inner area at (110..130, 55..65)
// neither repeats nor drags.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gauge_test.h"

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

}  // namespace
