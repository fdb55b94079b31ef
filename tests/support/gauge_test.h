// Shared helpers for tests that drive modules through the substitute host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host.h"

namespace gauge_test {

// Path of a built gauge module, eg: module_path("Tarvic0").
// (Appended piece by piece: GCC 12 warns falsely of reading past a string in the 32-bit release
// build for the same sum written with +.)
inline std::string module_path(const std::string& name) {
    std::string out = GAUGE_OUTPUT_DIR;
    out.append("/").append(name).append(".gau");
    return out;
}

// Path of a test module built from tests/fixtures, eg: fixture_path("HostFixture").
inline std::string fixture_path(const std::string& name) {
    std::string out = FIXTURE_DIR;
    out.append("/").append(name).append(".gau");
    return out;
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

// The text with every character the host draws in the highlight colour kept and the others
// blanked, for the host's current keyboard selection.
inline std::string highlighted(const host::ElementState& s, std::int32_t selection) {
    const auto& string = reinterpret_cast<const ELEMENT_STRING&>(*s.element);
    std::string out = s.text.data();
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool lit = false;
        for (const HIGHLIGHT_RECORD* h = string.highlight_list;
             h != nullptr && (h->id != 0 || h->first != 0 || h->last != 0); ++h)
            lit = lit || (h->id == selection && static_cast<std::int32_t>(i) >= h->first &&
                          static_cast<std::int32_t>(i) <= h->last);
        if (!lit) out[i] = ' ';
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Modules

// One gauge header as a module's gauge list gives it: its name, default size and whether it has a
// gauge callback and a mouse tree.
struct HeaderRow {
    std::string name;
    std::uint32_t size_mm;
    bool callback = false;
    bool mouse = true;
};

// The module's Linkage record and its gauge list, in order, against the rows: every header of
// version 0x320 with no flags or user data, one root element, a static image.
inline void expect_linkage(host::Module& module, const std::vector<HeaderRow>& rows) {
    const GAUGESLINKAGE& linkage = module.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.flags, 0u);
    EXPECT_EQ(linkage.module_version, 0u);
    EXPECT_EQ(linkage.link_version, 0x900u);
    std::vector<std::string> names, expected_names;
    for (GAUGEHDR* header : module.gauges()) names.emplace_back(header->gauge_name);
    for (const HeaderRow& row : rows) expected_names.push_back(row.name);
    ASSERT_EQ(names, expected_names);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GAUGEHDR& header = *module.gauges()[i];
        const HeaderRow& row = rows[i];
        EXPECT_EQ(header.gauge_header_version, 0x320u) << row.name;
        EXPECT_EQ(header.size_x_mm, row.size_mm) << row.name;
        EXPECT_EQ(header.gauge_callback != nullptr, row.callback) << row.name;
        EXPECT_EQ(header.mouse_rect != nullptr, row.mouse) << row.name;
        EXPECT_EQ(header.flags, 0u) << row.name;
        EXPECT_EQ(header.user_data, nullptr) << row.name;
        ASSERT_NE(header.elements_list[0], nullptr) << row.name;
        EXPECT_EQ(header.elements_list[0]->type, ELEMENT_TYPE_STATIC_IMAGE) << row.name;
        EXPECT_EQ(header.elements_list[1], nullptr) << row.name;
    }
}

// The default routines every header carries act on the root element of the module's first
// gauge, whichever header they are reached through: places every gauge of `module`, updates, and
// calls two of each gauge's default routines.
inline void expect_default_routines_act_on_first_gauge(host::Host& host, host::Module& module) {
    const ELEMENT_HEADER* first_root = module.gauges().at(0)->elements_list[0];
    for (GAUGEHDR* header : module.gauges()) {
        host::Gauge& g = host.place(module, header->gauge_name, header->gauge_name);
        host.update();
        g.header().generate_routine(0);
        g.header().kill_routine();
        ASSERT_FALSE(host.element_list_calls().empty()) << header->gauge_name;
        for (const host::ElementListCall& call : host.element_list_calls())
            EXPECT_EQ(call.root, first_root) << header->gauge_name << ": " << call.service;
    }
}

// ---------------------------------------------------------------------------------------------
// Gauges carried by several modules

namespace module_suite_detail {
template <class Case>
struct Param {
    using type = std::tuple<const char*, Case>;
};
template <>
struct Param<void> {
    using type = const char*;
};
}  // namespace module_suite_detail

// A suite run against every module that carries one gauge. Its parameter is the module's name,
// or the module's name and one case of a table:
//
//   constexpr const char* kModules[] = {"Tarvic0"};
//   class Vsi : public gauge_test::ModuleSuite<> { ... place(module_name(), "Vsi") ... };
//   INSTANTIATE_TEST_SUITE_P(All, Vsi, testing::ValuesIn(kModules), gauge_test::module_case_name);
//
//   class VsiNeedle : public gauge_test::ModuleSuite<SpeedCase> { ... test_case().token ... };
//   INSTANTIATE_TEST_SUITE_P(All, VsiNeedle,
//                            gauge_test::for_modules(kModules, testing::Values(...)),
//                            gauge_test::module_case_name);
template <class Case = void>
class ModuleSuite
    : public HostTest,
      public testing::WithParamInterface<typename module_suite_detail::Param<Case>::type> {
  protected:
    static const char* module_name() {
        if constexpr (std::is_void_v<Case>) {
            return ModuleSuite::GetParam();
        } else {
            return std::get<0>(ModuleSuite::GetParam());
        }
    }

    // The case of the table this test runs.
    template <class C = Case>
    static const C& test_case() {
        return std::get<1>(ModuleSuite::GetParam());
    }
};

// The parameters of a module suite with a table of cases: every case in every module.
template <std::size_t N, class Cases>
auto for_modules(const char* const (&modules)[N], Cases cases) {
    return testing::Combine(testing::ValuesIn(modules), cases);
}

// Test names for module suites: the module's name, then the case's `name`.
struct ModuleCaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        if constexpr (std::is_same_v<P, const char*>) {
            return info.param;
        } else {
            return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
        }
    }
};
inline constexpr ModuleCaseName module_case_name;

// ---------------------------------------------------------------------------------------------
// Key areas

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
