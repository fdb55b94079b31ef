// The host's update pass allocates nothing in steady state, whatever path it takes: its own
// program, since it replaces the global operator new (allocation_counter.h).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "allocation_counter.h"
#include "host.h"
#include "script.h"
#include "update_paths.h"
#include "whole_aircraft.h"

namespace {

class SteadyStateAllocations : public testing::TestWithParam<update_paths::Path> {};

// Warmed up (every buffer, log ring and note record made), a hundred more steps allocate nothing.
TEST_P(SteadyStateAllocations, AHundredUpdatesOfTheWholeAircraftAllocateNothing) {
    const update_paths::Path& path = GetParam();
    auto rig = update_paths::make_rig(path, GAUGE_OUTPUT_DIR, DEMO_SCRIPT);
    ASSERT_EQ(rig->host.gauges().size(), 81u);
    if (path.prepare == update_paths::press_everywhere) {
        ASSERT_GE(rig->presses.size(), 10u);
    }
    for (int i = 0; i < 5; ++i) path.step(*rig);
    rig->host.take_events();
    for (int i = 0; i < 5; ++i) path.step(*rig);
    const std::size_t before = allocation_counter::count;
    for (int i = 0; i < 100; ++i) path.step(*rig);
    EXPECT_EQ(allocation_counter::count - before, 0u);
    if (path.name == std::string("every_variable_set")) {
        EXPECT_TRUE(rig->host.take_events().notes.empty());  // every variable asked for existed
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SteadyStateAllocations, testing::ValuesIn(update_paths::kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing set the gauges ask for a simulation variable and a named variable at every
// update: `events` shows each note once per gauge, with its count and ticks.
TEST(SteadyStateNotes, ARepeatedNoteIsPrintedOnceWithItsCount) {
    host::Host h;
    whole_aircraft::place_every_gauge(h, GAUGE_OUTPUT_DIR);
    host::ScriptRunner runner(h, {});
    std::ostringstream out;
    runner.run_line("update 1000", out);
    runner.run_line("events", out);
    runner.run_line("update 10", out);
    runner.run_line("events", out);
    std::istringstream lines(out.str());
    for (const auto& [count, first_tick, last_tick] :
         {std::tuple{1000, 0, 999}, std::tuple{10, 0, 1009}}) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_LT(line.size(), 4000u) << "a note per update: " << line;
        const auto notes = nlohmann::json::parse(line).at("notes");
        std::multiset<std::string> causes;
        for (const auto& note : notes) {
            ASSERT_TRUE(note.is_object())
                << "a note that came once in " << count << " updates: " << note;
            EXPECT_EQ(note.at("count"), count) << note;
            EXPECT_EQ(note.at("first_tick"), first_tick) << note;
            EXPECT_EQ(note.at("last_tick"), last_tick) << note;
            causes.insert(note.at("gauge").get<std::string>() + ": " +
                          note.at("note").get<std::string>());
        }
        EXPECT_EQ(
            causes,
            (std::multiset<std::string>{
                R"(Tarvic0/Amps: execute_calculator_code: simulation variable "Electrical total load amps" is not set)",
                "Solmen4/SWtrim: get_named_variable_typed_value: no named variable has id -1"}))
            << line;
    }
}

}  // namespace
