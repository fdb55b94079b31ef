// Drawing times: every gauge of the demo panel at its native size and the whole demo panel, each
// as a full redraw (every element drawn again; only the decoded bitmaps and fonts are reused) and
// as a frame in which nothing changed (the cached picture, after comparing what every element
// shows).
//
// The gauges show the demo script's values (examples/demo/demo.panel).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "gauge_renderer.h"
#include "host.h"
#include "panel.h"
#include "resource_store.h"
#include "script.h"

namespace {

struct Demo {
    host::Host host;
    std::unique_ptr<render::Panel> panel;
    render::ResourceStore store{RESOURCES_DIR};
    render::GaugeRenderer renderer{store};
};

Demo& demo() {
    static Demo d;
    return d;
}

void set_up_demo() {
    const std::filesystem::path dir = DEMO_DIR;
    Demo& d = demo();
    d.panel = std::make_unique<render::Panel>(d.host, render::read_panel_config(dir / "panel.ini"),
                                              std::vector<std::filesystem::path>{GAUGE_OUTPUT_DIR});
    d.host.update();
    host::ScriptRunner runner(d.host, {});
    std::ifstream script(dir / "demo.panel");
    std::ostringstream out;
    runner.run(script, (dir / "demo.panel").string(), out);
    // Every bitmap decoded and every font made before timing starts.
    d.panel->render(d.renderer, render::Light::Night);
    d.panel->render(d.renderer, render::Light::Day);
}

// Day and night in turn: every frame differs from the last in every element, so every element is
// drawn again (into the picture of the frame before).
render::Light other(render::Light light) {
    return light == render::Light::Day ? render::Light::Night : render::Light::Day;
}

void gauge_full_redraw(benchmark::State& state, const host::Gauge* gauge) {
    Demo& d = demo();
    render::Light light = render::Light::Day;
    for (auto _ : state) {
        light = other(light);
        benchmark::DoNotOptimize(d.renderer.render(*gauge, d.host.selection(), light));
    }
}

void gauge_unchanged(benchmark::State& state, const host::Gauge* gauge) {
    Demo& d = demo();
    d.renderer.render(*gauge, d.host.selection(), render::Light::Day);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.renderer.render(*gauge, d.host.selection(), render::Light::Day));
}

void panel_full_redraw(benchmark::State& state) {
    Demo& d = demo();
    render::Light light = render::Light::Day;
    for (auto _ : state) {
        light = other(light);
        benchmark::DoNotOptimize(d.panel->render(d.renderer, light));
    }
}

void panel_unchanged(benchmark::State& state) {
    Demo& d = demo();
    d.panel->render(d.renderer, render::Light::Day);
    for (auto _ : state) benchmark::DoNotOptimize(d.panel->render(d.renderer, render::Light::Day));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        set_up_demo();
    } catch (const std::exception& e) {
        std::cerr << "render_benchmark: " << e.what() << '\n';
        return 2;
    }
    for (const auto& g : demo().host.gauges()) {
        const std::string name = g->module().name() + "!" + g->header().gauge_name;
        benchmark::RegisterBenchmark((name + "/full_redraw").c_str(), gauge_full_redraw, g.get());
        benchmark::RegisterBenchmark((name + "/unchanged").c_str(), gauge_unchanged, g.get());
    }
    benchmark::RegisterBenchmark("demo_panel/full_redraw", panel_full_redraw);
    benchmark::RegisterBenchmark("demo_panel/unchanged", panel_unchanged);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
