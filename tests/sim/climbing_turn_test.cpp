// A climbing turn flown by the model on the demo panel (examples/demo/climbing_turn.panel): at
// each of the script's `panel` lines the whole panel is compared with its reference,
// tests/golden/climbing_turn_*.png, so needles, drums and readouts move together and stay put.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_renderer.h"
#include "gauge_test.h"
#include "model.h"
#include "panel.h"
#include "render_support.h"
#include "resource_store.h"
#include "script.h"
#include "script_commands.h"
#include "tokens.h"

namespace {

using ClimbingTurn = gauge_test::HostTest;

TEST_F(ClimbingTurn, PanelMatchesItsReferenceAtEachMoment) {
    const std::filesystem::path demo = std::filesystem::path(TEST_SOURCE_DIR) / "../examples/demo";
    render::Panel panel(host_, render::read_panel_config(demo / "panel.ini"), {GAUGE_OUTPUT_DIR});
    if (const auto why = render_test::missing_art(host_)) FAIL() << *why;
    render::ResourceStore store(RESOURCES_DIR);
    render::GaugeRenderer renderer(store);
    host_.update();

    sim::Model model;
    sim::ScriptCommands commands(host_, model);
    host::ScriptRunner runner(host_, {});
    runner.add_extension(commands.extension());
    std::vector<std::string> moments;
    std::vector<double> altitudes, headings;
    runner.add_extension([&](const std::vector<std::string>& words, std::ostream&) {
        if (words[0] != "panel") return false;
        const std::string name = std::filesystem::path(words.at(1)).stem().string();
        moments.push_back(name);
        altitudes.push_back(model.true_altitude());
        headings.push_back(host_.variables().get(sim::token::kHeading));
        EXPECT_TRUE(render_test::matches_golden(panel.render(renderer, render::Light::Day), name));
        return true;
    });
    std::ifstream script(demo / "climbing_turn.panel");
    std::ostringstream out;
    runner.run(script, "climbing_turn.panel", out);

    ASSERT_EQ(moments, (std::vector<std::string>{"climbing_turn_start", "climbing_turn_20s",
                                                 "climbing_turn_60s"}));
    // Level at the start, then 700 ft/min and 3 degrees a second to the right: 20 s and 60 s in.
    EXPECT_NEAR(altitudes[0], 4500, 1);
    EXPECT_NEAR(altitudes[1], 4500 + 700 * 20 / 60. - 10, 5);
    EXPECT_NEAR(altitudes[2], 4500 + 700 - 10, 5);
    EXPECT_NEAR(headings[0], 270, 0.1);
    EXPECT_NEAR(headings[1], 270 + 60 - 3, 1);
    EXPECT_NEAR(headings[2], 270 + 180 - 3 - 360, 1);
}

}  // namespace
