// Shared helpers for tests that drive modules through the substitute host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
