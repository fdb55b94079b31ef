// The render command on the demo panel, as a whole process and phase by phase:
//   process      `panelrun render --panel examples/demo/panel.ini --script examples/demo/demo.panel
//                -o OUT.png`, started and waited for;
//   load         the panel configuration read, the modules loaded, every gauge placed, the script
//                run (what the command does before it draws);
//   first_draw   the sizes checked and the panel drawn by a fresh renderer: every bitmap read from
//                its file and decoded, every gauge drawn and scaled to its panel size;
//   encode       the drawn panel written as a PNG file.
// Each phase starts from the state the one before leaves, set up outside the timing.
//
// aircraft_cpu: the render command of the whole aircraft (examples/aircraft/, flight.panel) and,
// as its floor, `panelrun --help` (the executable started, its libraries loaded, nothing done),
// each started in turn; the CPU time of each process (user and system) in milliseconds and the
// command's over the floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

// Runs a process to its end, its standard output thrown away; its CPU time (user and system) in
// seconds, or a negative number when it could not be started or failed.
double process_cpu(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void process(benchmark::State& state) {
    const std::string out = output_png().string();
    const std::vector<std::string> args{PANELRUN,   "render",
                                        "--panel",  (kDemo / "panel.ini").string(),
                                        "--script", (kDemo / "demo.panel").string(),
                                        "-o",       out};
    for (auto _ : state) {
        if (process_cpu(args) < 0) {
            state.SkipWithError("panelrun render failed");
            break;
        }
    }
    std::filesystem::remove(out);
}

void aircraft_cpu(benchmark::State& state) {
    const std::filesystem::path aircraft = AIRCRAFT_DIR;
    const std::string out = output_png().string();
    double command = 0, floor = 0;
    for (auto _ : state) {
        const double c =
            process_cpu({PANELRUN, "render", "--panel", (aircraft / "panel.ini").string(),
                         "--script", (aircraft / "flight.panel").string(), "-o", out});
        const double f = process_cpu({PANELRUN, "--help"});
        if (c < 0 || f < 0) {
            state.SkipWithError("panelrun failed");
            break;
        }
        command += c;
        floor += f;
    }
    std::filesystem::remove(out);
    const double n = static_cast<double>(state.iterations());
    state.counters["command_cpu_ms"] = command / n * 1000;
    state.counters["floor_cpu_ms"] = floor / n * 1000;
    state.counters["command_over_floor"] = floor > 0 ? command / floor : 0;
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
BENCHMARK(aircraft_cpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(load)->Unit(benchmark::kMillisecond);
BENCHMARK(first_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
