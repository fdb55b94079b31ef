// Drawing times, each reported with its frames per second ("fps"):
//
//   gauge/MODULE!GAUGE/...   every gauge of every module, alone at its native size;
//   demo_panel/...           the demo panel (examples/demo/, 1780 x 900, its three windows open);
//   aircraft/...             the whole aircraft: every gauge of every module on one panel, each at
//                            its native size, laid out in rows in one open window.
//
// and for each:
//   full_redraw              day and night in turn, so that every element is drawn again (only
//                            the decoded bitmaps and fonts are reused);
//   unchanged                nothing changed since the last frame: the picture returned as it is;
//   one_needle               one needle variable moved and the host updated between frames; the
//                            frame alone is timed (the host update is not);
//   one_needle_with_update   the same, the host update timed with the frame;
//   full_redraw_vs_memcpy    a full redraw and a memcpy of a frame's bytes (width x height x 4)
//                            in turn, in thread CPU time: the milliseconds of each and the ratio.
//
// The one-needle frames also report "gauges_redrawn": how many gauge pictures a frame draws
// again (every gauge that reads the moved variable, and any that changes on every update).
//
// The gauges show the demo script's values (examples/demo/demo.panel; on the aircraft panel
// without the script's clicks, which name the demo's gauges).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "gauge_renderer.h"
#include "host.h"
#include "panel.h"
#include "resource_store.h"
#include "script.h"

namespace {

render::ResourceStore& store() {
    static render::ResourceStore s{RESOURCES_DIR};
    return s;
}

// A host with a panel set up in it, showing the demo script's values.
struct Scene {
    host::Host host;
    std::unique_ptr<render::Panel> panel;
    render::GaugeRenderer renderer{store()};
    double knots = 95;  // the airspeed the one-needle frames move
};

Scene& demo() {
    static Scene s;
    return s;
}

Scene& aircraft() {
    static Scene s;
    return s;
}

const std::filesystem::path kDemoDir = DEMO_DIR;
const std::filesystem::path kModuleDir = GAUGE_OUTPUT_DIR;

// Runs the demo script; `with_clicks` false leaves out its clicks.
void run_demo_script(host::Host& host, bool with_clicks) {
    host::ScriptRunner runner(host, {});
    std::ifstream script(kDemoDir / "demo.panel");
    std::ostringstream out;
    for (std::string line; std::getline(script, line);)
        if (with_clicks || line.rfind("click", 0) != 0) runner.run_line(line, out);
}

// Every bitmap decoded and every font made before timing starts.
void warm_up(Scene& s) {
    s.host.update();
    s.panel->render(s.renderer, render::Light::Night);
    s.panel->render(s.renderer, render::Light::Day);
}

void set_up_demo() {
    Scene& d = demo();
    d.panel =
        std::make_unique<render::Panel>(d.host, render::read_panel_config(kDemoDir / "panel.ini"),
                                        std::vector<std::filesystem::path>{kModuleDir});
    d.host.update();
    run_demo_script(d.host, true);
    warm_up(d);
}

std::vector<std::filesystem::path> module_files() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kModuleDir))
        if (entry.path().extension() == ".gau") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every gauge of every module, each at its own size (read from a host in which each is placed
// once), in rows across a panel 2,400 pixels wide.
render::PanelConfig aircraft_config() {
    constexpr int kPanelWidth = 2400, kGap = 4;
    render::WindowSection window{
        .name = "Aircraft", .ident = 0, .background_colour = render::Rgb{44, 48, 52}, .open = true};
    host::Host probe;
    render::GaugeRenderer sizes(store());
    int x = 0, y = 0, row_height = 0;
    std::int64_t gauge_pixels = 0;
    for (const auto& file : module_files()) {
        host::Module& module = probe.load(file);
        for (const GAUGEHDR* header : module.gauges()) {
            const std::string alias = module.name() + "_" + header->gauge_name;
            const auto [width, height] = sizes.size(probe.place(module, header->gauge_name, alias));
            if (x > 0 && x + width > kPanelWidth) {
                x = 0;
                y += row_height + kGap;
                row_height = 0;
            }
            window.gauges.push_back({.module = module.name(),
                                     .gauge = header->gauge_name,
                                     .alias = alias,
                                     .x = x,
                                     .y = y,
                                     .width = width});
            x += width + kGap;
            gauge_pixels += std::int64_t{width} * height;
            row_height = std::max(row_height, height);
        }
    }
    window.width = kPanelWidth;
    window.height = y + row_height;
    std::cerr << "aircraft panel: " << window.gauges.size() << " gauges, " << window.width << " x "
              << window.height << " pixels, the gauges " << gauge_pixels << " pixels\n";
    render::PanelConfig config{.file = "aircraft.ini"};
    config.windows.push_back(std::move(window));
    return config;
}

void set_up_aircraft() {
    Scene& a = aircraft();
    a.panel = std::make_unique<render::Panel>(a.host, aircraft_config(),
                                              std::vector<std::filesystem::path>{kModuleDir});
    a.host.update();
    run_demo_script(a.host, false);
    warm_up(a);
}

void count_fps(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Day and night in turn: every frame differs from the last in every element, so every element is
// drawn again (into the picture of the frame before).
render::Light other(render::Light light) {
    return light == render::Light::Day ? render::Light::Night : render::Light::Day;
}

void gauge_full_redraw(benchmark::State& state, const host::Gauge* gauge) {
    Scene& s = aircraft();
    render::Light light = render::Light::Day;
    for (auto _ : state) {
        light = other(light);
        benchmark::DoNotOptimize(s.renderer.render(*gauge, s.host.selection(), light));
    }
    count_fps(state);
}

void gauge_unchanged(benchmark::State& state, const host::Gauge* gauge) {
    Scene& s = aircraft();
    s.renderer.render(*gauge, s.host.selection(), render::Light::Day);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.renderer.render(*gauge, s.host.selection(), render::Light::Day));
    count_fps(state);
}

void panel_full_redraw(benchmark::State& state, Scene* s) {
    render::Light light = render::Light::Day;
    for (auto _ : state) {
        light = other(light);
        benchmark::DoNotOptimize(s->panel->render(s->renderer, light));
    }
    count_fps(state);
}

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void panel_full_redraw_vs_memcpy(benchmark::State& state, Scene* s) {
    render::Light light = render::Light::Day;
    const render::Picture& first = s->panel->render(s->renderer, light);
    const std::size_t bytes =
        static_cast<std::size_t>(first.width()) * static_cast<std::size_t>(first.height()) * 4;
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    double redraw = 0, copy = 0;
    for (auto _ : state) {
        light = other(light);
        const double t0 = thread_seconds();
        benchmark::DoNotOptimize(s->panel->render(s->renderer, light));
        const double t1 = thread_seconds();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        const double t2 = thread_seconds();
        redraw += t1 - t0;
        copy += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["redraw_ms"] = redraw / n * 1000;
    state.counters["memcpy_ms"] = copy / n * 1000;
    state.counters["frame_mb"] = static_cast<double>(bytes) / 1e6;
    state.counters["redraw_over_memcpy"] = copy > 0 ? redraw / copy : 0;
}

void panel_unchanged(benchmark::State& state, Scene* s) {
    s->panel->render(s->renderer, render::Light::Day);
    for (auto _ : state)
        benchmark::DoNotOptimize(s->panel->render(s->renderer, render::Light::Day));
    count_fps(state);
}

// The airspeed needle (token 61) moves by a knot each frame, back and forth.
constexpr std::uint32_t kAirspeed = 61;

void step_airspeed(Scene& s) {
    s.knots = s.knots == 95 ? 96 : 95;
    s.host.variables().set(kAirspeed, s.knots);
    s.host.update();
}

// How many gauges' pictures one airspeed step draws again.
int gauges_redrawn(Scene& s) {
    std::vector<std::uint64_t> before;
    for (const auto& g : s.host.gauges())
        before.push_back(s.renderer.render(*g, s.host.selection(), render::Light::Day).version);
    step_airspeed(s);
    int redrawn = 0;
    for (std::size_t i = 0; i < s.host.gauges().size(); ++i)
        redrawn += s.renderer.render(*s.host.gauges()[i], s.host.selection(), render::Light::Day)
                       .version != before[i];
    return redrawn;
}

void panel_one_needle(benchmark::State& state, Scene* s) {
    const int redrawn = gauges_redrawn(*s);
    s->panel->render(s->renderer, render::Light::Day);
    for (auto _ : state) {
        state.PauseTiming();
        step_airspeed(*s);
        s->host.take_events();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->panel->render(s->renderer, render::Light::Day));
    }
    count_fps(state);
    state.counters["gauges_redrawn"] = redrawn;
}

void panel_one_needle_with_update(benchmark::State& state, Scene* s) {
    const int redrawn = gauges_redrawn(*s);
    s->panel->render(s->renderer, render::Light::Day);
    for (auto _ : state) {
        step_airspeed(*s);
        benchmark::DoNotOptimize(s->panel->render(s->renderer, render::Light::Day));
        s->host.take_events();
    }
    count_fps(state);
    state.counters["gauges_redrawn"] = redrawn;
}

void register_panel(const std::string& name, Scene* s) {
    benchmark::RegisterBenchmark((name + "/full_redraw").c_str(), panel_full_redraw, s);
    benchmark::RegisterBenchmark((name + "/full_redraw_vs_memcpy").c_str(),
                                 panel_full_redraw_vs_memcpy, s);
    benchmark::RegisterBenchmark((name + "/unchanged").c_str(), panel_unchanged, s);
    benchmark::RegisterBenchmark((name + "/one_needle").c_str(), panel_one_needle, s);
    benchmark::RegisterBenchmark((name + "/one_needle_with_update").c_str(),
                                 panel_one_needle_with_update, s);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        set_up_demo();
        set_up_aircraft();
    } catch (const std::exception& e) {
        std::cerr << "render_benchmark: " << e.what() << '\n';
        return 2;
    }
    register_panel("aircraft", &aircraft());
    register_panel("demo_panel", &demo());
    for (const auto& g : aircraft().host.gauges()) {
        const std::string name = "gauge/" + g->module().name() + "!" + g->header().gauge_name;
        benchmark::RegisterBenchmark((name + "/full_redraw").c_str(), gauge_full_redraw, g.get());
        benchmark::RegisterBenchmark((name + "/unchanged").c_str(), gauge_unchanged, g.get());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
