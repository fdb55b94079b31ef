// Shared helpers for tests that drive modules through the substitute host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host.h"

namespace gauge_test {

// Path of a built gauge module, eg: module_path("Tarvic0").
inline std::string module_path(const std::string& name) {
    return std::string(GAUGE_OUTPUT_DIR) + "/" + name + ".gau";
}

// A host with one freshly loaded module and helpers to place gauges and read their elements.
class HostTest : public testing::Test {
  protected:
    host::Module& load(const std::string& name) { return host_.load(module_path(name)); }

    host::Gauge& place(const std::string& module, const std::string& gauge) {
        return host_.place(load(module), gauge, gauge);
    }

    // The element at pre-order index `i` after the last update.
    const host::ElementState& element(const host::Gauge& g, std::size_t i) const {
        return g.elements().at(i);
    }

    void set(std::uint32_t token, double value) { host_.variables().set(token, value); }

    host::Host host_;
};

}  // namespace gauge_test

namespace gauge_test {

// Path of a test module built from tests/fixtures, eg: fixture_path("HostFixture").
inline std::string fixture_path(const std::string& name) {
    return std::string(FIXTURE_DIR) + "/" + name + ".gau";
}

}  // namespace gauge_test

namespace gauge_test {

// An element's failure list as (key, action) pairs, without its end record.
using FailureList = std::vector<std::pair<FAILURE_KEY, FAILURE_ACTION>>;
inline FailureList failures_of(const ELEMENT_HEADER& e) {
    FailureList out;
    if (e.failure == nullptr) return out;
    for (const FAILURE_RECORD* r = e.failure; r->key != FAIL_NONE || r->action != 0; ++r) {
        EXPECT_EQ(r->reserved, 0u);
        out.emplace_back(r->key, r->action);
    }
    return out;
}

// A key-event area as the pilot meets it: the point (x, y) lies on an area with this cursor, a
// click held for two steps sends the event with value 0 once (three times when the area repeats),
// and the point shows the help id (0 for none).
struct KeyArea {
    const char* name;
    int x, y;
    std::uint32_t event;
    CURSOR_TYPE cursor;
    bool repeat;
    std::uint32_t help;
};

inline void expect_key_area(host::Host& host, host::Gauge& gauge, const KeyArea& c) {
    const auto hit = host.hit_test(gauge, c.x, c.y);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->area->cursor, c.cursor);
    EXPECT_EQ(hit->area->mouse_flags,
              MOUSE_LEFTSINGLE | (c.repeat ? MOUSE_DOWN_REPEAT : std::uint32_t{0}));
    host.click(gauge, c.x, c.y, 2);
    const auto events = host.take_events().key_events;
    ASSERT_EQ(events.size(), c.repeat ? 3u : 1u);
    for (const auto& e : events) {
        EXPECT_EQ(e.id, c.event);
        EXPECT_EQ(e.value, 0u);  // the host sends an area's key event with value 0
    }
    const auto help = host.help_at(gauge, c.x, c.y);
    EXPECT_EQ(help ? help->help_id : 0u, c.help);
}

}  // namespace gauge_test

namespace gauge_test {

// The common fields of one row of an element table: depth in the tree, kind, bitmap, position
// and image flags (no special-instrumentation flags).
inline void expect_header(const host::ElementState& state, int depth, ELEMENT_TYPE type, int image,
                          PIXPOINT position, std::uint32_t flags) {
    const ELEMENT_HEADER& e = *state.element;
    EXPECT_EQ(state.depth, depth);
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.image_id, image);
    EXPECT_EQ(e.position.x, position.x);
    EXPECT_EQ(e.position.y, position.y);
    EXPECT_EQ(e.image_flags, flags);
    EXPECT_EQ(e.aircraft_special_instrumentation, 0u);
}

}  // namespace gauge_test
