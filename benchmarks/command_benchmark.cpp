// The render command on the demo panel, as a whole process and phase by phase:
//   process      `panelrun render --panel examples/demo/panel.ini --script examples/demo/demo.panel
//                -o OUT.png`, started and waited for;
//   load         the panel configuration read, the modules loaded, every gauge placed, the script
//                run (what the command does before it draws);
//   first_draw   the sizes checked and the panel drawn by a fresh renderer: every bitmap read from
//                its file and decoded, every gauge drawn and scaled to its panel size;
//   encode       the drawn panel written as a PNG file.
// Each phase starts from the state the one before leaves, set up outside the timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_renderer.h"
#include "host.h"
#include "panel.h"
#include "panel_config.h"
#include "resource_store.h"
#include "script.h"

extern char** environ;

namespace {

const std::filesystem::path kDemo = DEMO_DIR;

std::filesystem::path output_png() {
    return std::filesystem::temp_directory_path() /
           ("command_benchmark_" + std::to_string(getpid()) + ".png");
}

// A panel set up as the render command sets it up, its script run.
struct Loaded {
    host::Host host;
    std::unique_ptr<render::Panel> panel;

    Loaded() {
        panel =
            std::make_unique<render::Panel>(host, render::read_panel_config(kDemo / "panel.ini"),
                                            std::vector<std::filesystem::path>{GAUGE_OUTPUT_DIR});
        host.update(1);
        host::ScriptRunner runner(host, {});
        std::ifstream script(kDemo / "demo.panel");
        std::ostringstream out;
        runner.run(script, (kDemo / "demo.panel").string(), out);
    }
    ~Loaded() { panel.reset(); }  // before the host that holds its gauges
};

// A fresh renderer with nothing read and nothing drawn.
struct Renderer {
    render::ResourceStore store{RESOURCES_DIR};
    render::GaugeRenderer renderer{store};
};

void process(benchmark::State& state) {
    const std::string out = output_png().string();
    const std::string panel = (kDemo / "panel.ini").string();
    const std::string script = (kDemo / "demo.panel").string();
    std::vector<std::string> args{PANELRUN,   "render", "--panel", panel,
                                  "--script", script,   "-o",      out};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start panelrun");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("panelrun render failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove(out);
}

void load(benchmark::State& state) {
    for (auto _ : state) {
        auto loaded = std::make_unique<Loaded>();
        benchmark::DoNotOptimize(loaded.get());
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}

void first_draw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = std::make_unique<Loaded>();
        auto r = std::make_unique<Renderer>();
        state.ResumeTiming();
        loaded->panel->check_sizes(r->renderer);
        benchmark::DoNotOptimize(loaded->panel->render(r->renderer, render::Light::Day));
        state.PauseTiming();
        loaded.reset();
        r.reset();
        state.ResumeTiming();
    }
}

void encode(benchmark::State& state) {
    Loaded loaded;
    Renderer r;
    const render::Picture& picture = loaded.panel->render(r.renderer, render::Light::Day);
    const std::filesystem::path out = output_png();
    for (auto _ : state) picture.write_png(out);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
    std::filesystem::remove(out);
}

}  // namespace

BENCHMARK(process)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(load)->Unit(benchmark::kMillisecond);
BENCHMARK(first_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
