// Timings of the host (Google Benchmark; not part of the tests):
//
// - update_pass: one host update of every gauge of every module placed once, with the demo
//   flight's variables, against the modules' own cost (the same callbacks the host calls, called
//   directly over the same records with the variables already resolved) and against as many
//   trivial callbacks called through function pointers (the floor). The services the modules
//   call during their own run (lookup_var, the calculator, named variables, the element-list
//   services) count as theirs: a module asks for that work, and any host answers it. One call
//   scope is open around the whole direct run, so that the services answer.
//   update_pass_side_by_side times the three in turn within each iteration (in thread CPU time)
//   and prints the nanoseconds per gauge update of each and the two ratios.
// - allocations: heap allocations per steady-state update of every gauge.
// - paths/NAME: one steady-state update of the whole aircraft on each update path
//   (update_paths.h: variables set or missing, failed lookups, failed systems, windows opening and
//   closing, held presses, the model on): heap allocations and nanoseconds per update.
// - missing_vs_present: the update pass with nothing set (the gauges' variables missing, a note
//   counted at each update) and with the demo flight's variables, side by side, and the ratio.
// - flat_memory/PATH: 1,555,200 updates (a day at 18 a second) on one path, with the resident
//   memory after the first minute (1,080 updates), after 10,000 and 1,000,000 updates and at the
//   end; the growth is the end's over the first minute's.
// - scale: the whole aircraft placed once (81 gauges) and a hundred times (8,100 gauges, each
//   gauge of each module placed a hundred times from one load), with the demo flight's
//   variables, updated in turn: nanoseconds per gauge update of each and the ratio.
// - placement/N: a script that places N gauges of one module (each by its own alias) and then
//   runs one command addressed by alias for each (help ALIAS 0 0); the counters are the cost
//   per gauge of each half.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "host.h"
#include "script.h"
#include "tree_walk.h"
#include "update_paths.h"
#include "whole_aircraft.h"

namespace {

// The time this thread ran: the machine may be shared, and a thread waiting for its turn is not
// working.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

struct Aircraft {
    host::Host host;
    std::size_t gauges = 0;
    std::size_t callbacks = 0;  // callbacks the host calls in one update of every gauge
};

Aircraft& aircraft() {
    static Aircraft a;
    static const bool ready = [] {
        whole_aircraft::place_every_gauge(a.host, GAUGE_OUTPUT_DIR);
        whole_aircraft::set_variables(a.host, DEMO_SCRIPT);
        a.host.update(3);
        a.host.take_events();
        a.gauges = a.host.gauges().size();
        return true;
    }();
    (void)ready;
    return a;
}

// --- The modules' own cost ---------------------------------------------------------------------

// Calls an element's update callbacks in the host's order; returns how many it called.
std::size_t call_element(ELEMENT_HEADER* e) {
    std::size_t calls = 0;
    const auto call = [&calls](auto* element, auto callback) {
        if (callback == nullptr) return;
        benchmark::DoNotOptimize(callback(element));
        ++calls;
    };
    switch (e->type) {
        case ELEMENT_TYPE_NEEDLE: {
            auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
            call(n, n->update_cb);
            break;
        }
        case ELEMENT_TYPE_STRING: {
            auto* s = reinterpret_cast<ELEMENT_STRING*>(e);
            call(s, s->update_cb);  // into the host's buffer of the last update
            break;
        }
        case ELEMENT_TYPE_SLIDER: {
            auto* s = reinterpret_cast<ELEMENT_SLIDER*>(e);
            call(s, s->update_x_cb);
            call(s, s->update_y_cb);
            break;
        }
        case ELEMENT_TYPE_ICON: {
            auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
            call(i, i->update_cb);
            break;
        }
        case ELEMENT_TYPE_MOVING_IMAGE: {
            auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
            call(m, m->update_x_cb);
            call(m, m->update_y_cb);
            break;
        }
        case ELEMENT_TYPE_SPRITE: {
            auto* s = reinterpret_cast<ELEMENT_SPRITE*>(e);
            call(s, s->update_x_cb);
            call(s, s->update_y_cb);
            call(s, s->update_0_cb);
            break;
        }
        default:
            break;
    }
    return calls;
}

// The host's calls of one update pass without the host: the gauge callback with PRE_UPDATE, the
// update routine, every element's callbacks in pre-order and the draw routine.
struct DirectGauge {
    GAUGEHDR* header;
    std::vector<ELEMENT_HEADER*> elements;
};

std::vector<DirectGauge> direct_gauges(const host::Host& h) {
    std::vector<DirectGauge> out;
    for (const auto& g : h.gauges()) {
        DirectGauge d{&g->header(), {}};
        for (const host::ElementState& s : g->elements()) d.elements.push_back(s.element);
        out.push_back(std::move(d));
    }
    return out;
}

std::size_t direct_pass(const std::vector<DirectGauge>& gauges) {
    std::size_t calls = 0;
    for (const DirectGauge& g : gauges) {
        GAUGEHDR& header = *g.header;
        if (header.gauge_callback) {
            header.gauge_callback(&header, PANEL_SERVICE_PRE_UPDATE, nullptr);
            ++calls;
        }
        if (header.update_routine) {
            header.update_routine();
            ++calls;
        }
        for (ELEMENT_HEADER* e : g.elements) calls += call_element(e);
        if (header.draw_routine) {
            header.draw_routine();
            ++calls;
        }
    }
    return calls;
}

// --- The floor ---------------------------------------------------------------------------------

[[gnu::noinline]] double trivial(void* element) {
    benchmark::DoNotOptimize(element);
    return 0;
}

struct Floor {
    std::vector<double (*)(void*)> callbacks;
    int dummy = 0;
};

Floor make_floor(std::size_t calls) {
    Floor f;
    f.callbacks.assign(calls, trivial);
    benchmark::DoNotOptimize(f.callbacks.data());
    return f;
}

void floor_pass(Floor& f) {
    for (auto* callback : f.callbacks) benchmark::DoNotOptimize(callback(&f.dummy));
}

// --- Update pass -------------------------------------------------------------------------------

// Reports the benchmark's time per gauge update as "ns_per_gauge_update".
void report_per_gauge_update(benchmark::State& state, std::size_t gauges) {
    state.counters["ns_per_gauge_update"] =
        benchmark::Counter(static_cast<double>(state.iterations() * gauges),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The callbacks one direct pass calls, counted by making one.
std::size_t direct_calls(host::Host& h, const std::vector<DirectGauge>& gauges) {
    host::Host::CallScope scope(h);
    return direct_pass(gauges);
}

void update_pass_host(benchmark::State& state) {
    Aircraft& a = aircraft();
    for (auto _ : state) a.host.update();
    report_per_gauge_update(state, a.gauges);
}

void update_pass_modules(benchmark::State& state) {
    Aircraft& a = aircraft();
    const auto gauges = direct_gauges(a.host);
    host::Host::CallScope scope(a.host);
    for (auto _ : state) benchmark::DoNotOptimize(direct_pass(gauges));
    report_per_gauge_update(state, a.gauges);
}

void update_pass_floor(benchmark::State& state) {
    Aircraft& a = aircraft();
    const auto gauges = direct_gauges(a.host);
    const std::size_t calls = direct_calls(a.host, gauges);
    Floor f = make_floor(calls);
    for (auto _ : state) floor_pass(f);
    state.counters["callbacks"] = static_cast<double>(calls);
    report_per_gauge_update(state, a.gauges);
}

// The three in turn, so that they are measured under the same load.
void update_pass_side_by_side(benchmark::State& state) {
    Aircraft& a = aircraft();
    const auto gauges = direct_gauges(a.host);
    const std::size_t calls = direct_calls(a.host, gauges);
    Floor f = make_floor(calls);
    constexpr int kPasses = 100;  // the clock read (a system call) lost among them
    Clock::duration host_time{}, modules_time{}, floor_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.host.update(kPasses);
        const auto t1 = Clock::now();
        {
            host::Host::CallScope scope(a.host);
            for (int i = 0; i < kPasses; ++i) benchmark::DoNotOptimize(direct_pass(gauges));
        }
        const auto t2 = Clock::now();
        for (int i = 0; i < kPasses; ++i) floor_pass(f);
        const auto t3 = Clock::now();
        host_time += t1 - t0;
        modules_time += t2 - t1;
        floor_time += t3 - t2;
    }
    const double updates = static_cast<double>(state.iterations()) * kPasses * a.gauges;
    const auto per_update = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / updates;
    };
    state.counters["host_ns"] = per_update(host_time);
    state.counters["modules_ns"] = per_update(modules_time);
    state.counters["floor_ns"] = per_update(floor_time);
    state.counters["host_over_modules"] = per_update(host_time) / per_update(modules_time);
    state.counters["host_over_floor"] = per_update(host_time) / per_update(floor_time);
    state.counters["gauges"] = static_cast<double>(a.gauges);
    std::size_t elements = 0;
    for (const DirectGauge& g : gauges) elements += g.elements.size();
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["callbacks"] = static_cast<double>(calls);
}

// --- Allocations -------------------------------------------------------------------------------

void allocations(benchmark::State& state) {
    Aircraft& a = aircraft();
    a.host.update(3);
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = allocation_counter::count;
        a.host.update();
        allocated += allocation_counter::count - before;
    }
    state.counters["allocations_per_update"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    a.host.take_events();
}

// --- Update paths ------------------------------------------------------------------------------

void paths(benchmark::State& state) {
    const update_paths::Path& path = update_paths::kPaths[state.range(0)];
    state.SetLabel(path.name);
    auto rig = update_paths::make_rig(path, GAUGE_OUTPUT_DIR, DEMO_SCRIPT);
    for (int i = 0; i < 10; ++i) path.step(*rig);
    rig->host.take_events();
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = allocation_counter::count;
        path.step(*rig);
        allocated += allocation_counter::count - before;
    }
    state.counters["allocations_per_update"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void missing_vs_present(benchmark::State& state) {
    auto present = update_paths::make_rig(update_paths::kPaths[0], GAUGE_OUTPUT_DIR, DEMO_SCRIPT);
    auto missing = update_paths::make_rig(update_paths::kPaths[1], GAUGE_OUTPUT_DIR, DEMO_SCRIPT);
    present->host.update(10);
    missing->host.update(10);
    constexpr int kPasses = 100;
    Clock::duration present_time{}, missing_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        present->host.update(kPasses);
        const auto t1 = Clock::now();
        missing->host.update(kPasses);
        const auto t2 = Clock::now();
        present_time += t1 - t0;
        missing_time += t2 - t1;
    }
    const double updates = static_cast<double>(state.iterations()) * kPasses *
                           static_cast<double>(present->host.gauges().size());
    const auto per_update = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / updates;
    };
    state.counters["present_ns_per_gauge"] = per_update(present_time);
    state.counters["missing_ns_per_gauge"] = per_update(missing_time);
    state.counters["missing_over_present"] = per_update(missing_time) / per_update(present_time);
}

// The process's resident memory in KiB.
double resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

void flat_memory(benchmark::State& state) {
    const update_paths::Path& path = update_paths::kPaths[state.range(0)];
    state.SetLabel(path.name);
    constexpr int kMinute = 18 * 60, kDay = 18 * 60 * 60 * 24;
    for (auto _ : state) {
        auto rig = update_paths::make_rig(path, GAUGE_OUTPUT_DIR, DEMO_SCRIPT);
        double minute = 0, ten_thousand = 0, million = 0;
        for (int i = 1; i <= kDay; ++i) {
            path.step(*rig);
            if (i == kMinute) minute = resident_kib();
            if (i == 10'000) ten_thousand = resident_kib();
            if (i == 1'000'000) million = resident_kib();
        }
        const double end = resident_kib();
        state.counters["rss_first_minute_kib"] = minute;
        state.counters["rss_10k_kib"] = ten_thousand;
        state.counters["rss_1m_kib"] = million;
        state.counters["rss_end_kib"] = end;
        state.counters["growth_kib"] = end - minute;
        state.counters["growth_1m_over_10k_kib"] = million - ten_thousand;
    }
}

// The whole aircraft with every gauge placed `copies` times.
std::unique_ptr<host::Host> aircraft_copies(int copies) {
    auto h = std::make_unique<host::Host>();
    for (const char* name : whole_aircraft::kModules) {
        host::Module& module =
            h->load(std::filesystem::path(GAUGE_OUTPUT_DIR) / (std::string(name) + ".gau"));
        for (int copy = 0; copy < copies; ++copy)
            for (const GAUGEHDR* g : module.gauges())
                h->place(module, g->gauge_name,
                         std::string(name) + "/" + g->gauge_name + "#" + std::to_string(copy));
    }
    whole_aircraft::set_variables(*h, DEMO_SCRIPT);
    h->update(3);
    h->take_events();
    return h;
}

void scale(benchmark::State& state) {
    auto small = aircraft_copies(1);
    auto large = aircraft_copies(100);
    Clock::duration small_time{}, large_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        small->update(100);
        const auto t1 = Clock::now();
        large->update(1);
        const auto t2 = Clock::now();
        small_time += t1 - t0;
        large_time += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double small_ns = std::chrono::duration<double, std::nano>(small_time).count() /
                            (n * 100 * static_cast<double>(small->gauges().size()));
    const double large_ns = std::chrono::duration<double, std::nano>(large_time).count() /
                            (n * static_cast<double>(large->gauges().size()));
    state.counters["gauges_small"] = static_cast<double>(small->gauges().size());
    state.counters["gauges_large"] = static_cast<double>(large->gauges().size());
    state.counters["small_ns_per_gauge"] = small_ns;
    state.counters["large_ns_per_gauge"] = large_ns;
    state.counters["large_over_small"] = large_ns / small_ns;
}

std::int64_t path_index(const char* name) {
    for (std::size_t i = 0; i < std::size(update_paths::kPaths); ++i)
        if (std::string(update_paths::kPaths[i].name) == name) return static_cast<std::int64_t>(i);
    return 0;
}

// --- Placement and addressing ------------------------------------------------------------------

void placement(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    // The gauges of one module in turn, each as its own alias; then one command for each alias.
    std::vector<std::string> gauge_names;
    {
        host::Host h;
        for (const GAUGEHDR* g : h.load(GAUGE_OUTPUT_DIR "/Tarvic0.gau").gauges())
            gauge_names.emplace_back(g->gauge_name);
    }
    std::vector<std::string> places, commands;
    for (std::size_t i = 0; i < n; ++i) {
        std::string alias = "g";  // appended to: GCC 12 warns wrongly on "g" + std::string
        alias += std::to_string(i);
        places.push_back("place " + gauge_names[i % gauge_names.size()] + " as " + alias);
        commands.push_back("help " + alias + " 0 0");
    }
    std::ostream discard(nullptr);
    Clock::duration place_time{}, command_time{};
    for (auto _ : state) {
        auto h = std::make_unique<host::Host>();
        host::ScriptRunner runner(*h, {GAUGE_OUTPUT_DIR});
        runner.run_line("load Tarvic0.gau", discard);
        // Each gauge placed once before timing: the first touch of a freshly loaded module's
        // pages is the load's cost, not the placement's.
        for (const std::string& name : gauge_names)
            runner.run_line("place " + name + " as warm_" + name, discard);
        const auto t0 = Clock::now();
        for (const std::string& line : places) runner.run_line(line, discard);
        const auto t1 = Clock::now();
        for (const std::string& line : commands) runner.run_line(line, discard);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        place_time += t1 - t0;
        command_time += t2 - t1;
        h.reset();  // not timed: the gauges' kill routines
    }
    const double gauges = static_cast<double>(state.iterations()) * static_cast<double>(n);
    state.counters["place_ns_per_gauge"] =
        std::chrono::duration<double, std::nano>(place_time).count() / gauges;
    state.counters["command_ns_per_gauge"] =
        std::chrono::duration<double, std::nano>(command_time).count() / gauges;
}

}  // namespace

BENCHMARK(update_pass_host);
BENCHMARK(update_pass_modules);
BENCHMARK(update_pass_floor);
BENCHMARK(update_pass_side_by_side);
BENCHMARK(allocations);
BENCHMARK(paths)->DenseRange(0, std::size(update_paths::kPaths) - 1);
BENCHMARK(missing_vs_present);
BENCHMARK(scale);
BENCHMARK(flat_memory)
    ->Arg(path_index("model_on"))
    ->Arg(path_index("nothing_set"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(placement)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();

BENCHMARK_MAIN();
