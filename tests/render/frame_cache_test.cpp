// The renderer's caches against pictures drawn from scratch: gauges and a panel driven through
// many frames (values changing, windows opening and closing, day and night, the keyboard
// selection, a gauge placed twice so that its placements share their element records), each
// cached picture compared pixel for pixel with one a fresh renderer (and for the panel, a fresh
// host and panel brought to the same state) draws, and the last ones with their references
// under tests/golden/.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_renderer.h"
#include "gauge_test.h"
#include "panel.h"
#include "render_support.h"
#include "resource_store.h"
#include "script.h"

namespace {

using render::Light;

// One step: panel script lines, and "window IDENT 0|1" to close or open a panel window as a
// window call would; every frame of the step is drawn under `light`.
struct Step {
    std::vector<std::string> lines;
    Light light = Light::Day;
};

const Step kSteps[] = {
    {{"set 61 95", "set 390 2400", "set 74 4500", "set 84 270", "set 413 1659.67", "update"}},
    // One needle, then another, a knot and a few rpm at a time.
    {{"set 61 96", "update", "set 61 97", "update", "set 390 2410", "update"}},
    {{"update", "update"}},  // nothing changes
    {{"set 61 98", "update"}, Light::Night},
    {{"window 50 1", "update", "set 84 275", "update"}, Light::Night},
    {{"set 84 280", "update 3"}},
    // The COM1 standby frequency highlighted, then the active one.
    {{"set 23 0x2280", "set 617 0x1890", "select 1", "update", "select 4", "update"}},
    {{"window 65 0", "update", "set 61 120", "update 5"}},
    {{"click rpm 150 180", "update", "select 0", "update"}},
    {{"window 65 1", "set 413 1959.67", "update 10"}, Light::Night},
    {{"fail ELECTRICAL_PANELS", "update", "set 390 2200", "update"}},
    {{"repair ELECTRICAL_PANELS", "window 50 0", "update"}},
    {{"window 50 1", "set 61 60", "set 390 900", "update 20"}},
    {{"window 50 0", "window 50 1", "update"}, Light::Night},
};

void run_line(host::Host& host, host::ScriptRunner& runner, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "window") {
        std::uint32_t ident = 0;
        int open = 0;
        words >> ident >> open;
        host.set_window_open(ident, open != 0);
        return;
    }
    std::ostringstream out;
    runner.run_line(line, out);
}

// Pixel for pixel, naming the first pixel that differs and how many do.
testing::AssertionResult same_pixels(const render::Picture& actual,
                                     const render::Picture& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return testing::AssertionFailure()
               << actual.width() << " x " << actual.height() << " against " << expected.width()
               << " x " << expected.height();
    int differing = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) {
                first_x = x;
                first_y = y;
            }
    if (differing == 0) return testing::AssertionSuccess();
    char pixels[64];
    std::snprintf(pixels, sizeof pixels, "0x%08X against 0x%08X", actual.pixel(first_x, first_y),
                  expected.pixel(first_x, first_y));
    return testing::AssertionFailure() << differing << " pixels differ, the first at (" << first_x
                                       << ", " << first_y << "): " << pixels;
}

// --- A single gauge ------------------------------------------------------------------------

using GaugeFrameCache = gauge_test::HostTest;

// Each gauge twice: the first placement under each step's light, the second under the other,
// so that one cache holds two pictures of the same element records at once.
TEST_F(GaugeFrameCache, CachedFramesEqualFramesDrawnFromScratch) {
    struct Placed {
        const char* module;
        const char* gauge;
        const char* alias;
    };
    const Placed kGauges[] = {
        {"Tarvic0", "hsi", "hsi"},        {"Tarvic0", "Rpm", "rpm"},
        {"TarvicM", "Gyro", "gyro"},      {"Solmen7", "Egt", "egt"},
        {"SolmenVFR", "Asi", "asi"},      {"RadioTarvic", "RadioCom1Nav1", "com1"},
        {"Tarvic0", "hsi", "hsi_again"},  {"Tarvic0", "Rpm", "rpm_again"},
        {"TarvicM", "Gyro", "gyro_again"}};
    std::vector<host::Gauge*> gauges;
    std::map<std::string, host::Module*> modules;
    for (const Placed& p : kGauges) {
        host::Module*& module = modules[p.module];
        if (module == nullptr) module = &load(p.module);
        gauges.push_back(&host_.place(*module, p.gauge, p.alias));
        ASSERT_TRUE(render_test::art_present(*gauges.back()))
            << "a bitmap of " << p.module << " \"" << p.gauge
            << "\" is missing from resources/ (`cmake --build BUILD --target artwork` draws it)";
    }
    render::ResourceStore store(RESOURCES_DIR);
    render::GaugeRenderer cached(store);
    host::ScriptRunner runner(host_, {});
    host_.update();
    int frame = 0;
    for (const Step& step : kSteps)
        for (const std::string& line : step.lines) {
            run_line(host_, runner, line);
            ++frame;
            render::GaugeRenderer fresh(store);
            for (std::size_t i = 0; i < gauges.size(); ++i) {
                const bool again = std::string(kGauges[i].alias).ends_with("_again");
                const Light light = again == (step.light == Light::Day) ? Light::Night : Light::Day;
                const host::Gauge& g = *gauges[i];
                const render::Picture& picture = cached.render(g, host_.selection(), light).picture;
                EXPECT_TRUE(same_pixels(picture, fresh.render(g, host_.selection(), light).picture))
                    << g.alias() << " at frame " << frame << " (" << line << ")";
            }
        }
    EXPECT_TRUE(render_test::matches_golden(
        cached.render(*gauges[0], host_.selection(), Light::Night).picture, "frame_cache_hsi"));
}

// --- A panel -------------------------------------------------------------------------------

// Three windows over one another: the main panel (a gauge overlapping its neighbour, a scaled
// gauge, the tachometer placed twice), a window with a background bitmap that starts closed, and
// one that lies across the other two.
constexpr const char* kPanel =
    "[Main]\n"
    "ident = 0\n"
    "size = 700, 420\n"
    "background = 44, 48, 52\n"
    "gauge00 = SolmenVFR!Asi as asi, 10, 10, 200\n"
    "gauge01 = Tarvic0!Rpm as rpm, 180, 10, 200\n"
    "gauge02 = Tarvic0!Rpm as rpm_again, 390, 10\n"
    "gauge03 = RadioTarvic!RadioCom1Nav1 as com1, 10, 230, 440\n"
    "[Gyro]\n"
    "ident = 50\n"
    "size = 220, 240\n"
    "position = 700, 0\n"
    "background = wood.bmp\n"
    "open = no\n"
    "gauge00 = TarvicM!Gyro as gyro, 10, 10, 200\n"
    "[Exhaust]\n"
    "ident = 65\n"
    "size = 200, 200\n"
    "position = 600, 200\n"
    "background = 30, 32, 34\n"
    "gauge00 = Solmen7!Egt as egt, 10, 10, 160\n";

// A host with the panel set up in it, brought to a state by steps.
struct PanelScene {
    explicit PanelScene(const render::PanelConfig& config)
        : panel(host, config, {GAUGE_OUTPUT_DIR}), runner(host, {}) {
        host.update();
    }
    host::Host host;
    render::Panel panel;
    host::ScriptRunner runner;
};

TEST(PanelFrameCache, CachedPanelEqualsPanelDrawnFromScratch) {
    render_test::TempResources dir;
    // A background bitmap smaller than its window, stretched over it.
    render::RgbImage wood{.width = 55, .height = 60, .rgb = {}};
    for (int y = 0; y < wood.height; ++y)
        for (int x = 0; x < wood.width; ++x)
            wood.rgb.insert(wood.rgb.end(), {static_cast<std::uint8_t>(90 + 2 * x),
                                             static_cast<std::uint8_t>(60 + y),
                                             static_cast<std::uint8_t>(30 + (x ^ y) % 16)});
    render::write_bitmap(dir.dir() / "wood.bmp", wood, 24);
    std::ofstream(dir.dir() / "panel.ini") << kPanel;
    const render::PanelConfig config = render::read_panel_config(dir.dir() / "panel.ini");

    render::ResourceStore store(RESOURCES_DIR);
    render::GaugeRenderer renderer(store);
    PanelScene cached(config);
    if (const auto why = render_test::missing_art(cached.host)) FAIL() << *why;

    std::uint64_t drawn = 0;
    for (std::size_t s = 0; s < std::size(kSteps); ++s) {
        for (const std::string& line : kSteps[s].lines) {
            run_line(cached.host, cached.runner, line);
            cached.panel.render(renderer, kSteps[s].light);
        }
        // Asked again with nothing changed: the same picture, not drawn again.
        drawn = cached.panel.version();
        const render::Picture& picture = cached.panel.render(renderer, kSteps[s].light);
        EXPECT_EQ(cached.panel.version(), drawn) << "after step " << s;

        PanelScene scratch(config);
        for (std::size_t t = 0; t <= s; ++t)
            for (const std::string& line : kSteps[t].lines)
                run_line(scratch.host, scratch.runner, line);
        render::GaugeRenderer fresh(store);
        EXPECT_TRUE(same_pixels(picture, scratch.panel.render(fresh, kSteps[s].light)))
            << "after step " << s;
    }
    EXPECT_TRUE(render_test::matches_golden(
        cached.panel.render(renderer, kSteps[std::size(kSteps) - 1].light), "frame_cache_panel"));
}

}  // namespace
