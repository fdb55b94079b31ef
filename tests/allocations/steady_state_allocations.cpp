// The host's update pass allocates nothing once every variable the gauges read exists: its own
// program, since it replaces the global operator new (allocation_counter.h).
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "host.h"
#include "whole_aircraft.h"

namespace {

TEST(SteadyStateAllocations, UpdatingEveryGaugeOfTheAircraftAllocatesNothing) {
    host::Host h;
    whole_aircraft::place_every_gauge(h, GAUGE_OUTPUT_DIR);
    whole_aircraft::set_variables(h, DEMO_SCRIPT);
    ASSERT_EQ(h.gauges().size(), 81u);
    h.update(5);  // every string buffer, log and table at its size
    h.take_events();
    const std::size_t before = allocation_counter::count;
    h.update(100);
    EXPECT_EQ(allocation_counter::count - before, 0u);
    const host::EventLog events = h.take_events();
    EXPECT_TRUE(events.notes.empty());  // every variable the gauges asked for existed
}

}  // namespace
