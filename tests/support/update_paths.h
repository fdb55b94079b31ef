// The ways a steady-state update of the whole aircraft can go, for allocation counts and timings:
// every gauge of every module placed once, and one thing that differs per path (variables set or
// missing, failed lookups, failed systems, windows opening and closing, held presses, the
// simulation model on).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "model.h"
#include "tree_walk.h"
#include "whole_aircraft.h"

namespace update_paths {

// One aircraft on one path: the host with its gauges, and what the path keeps between steps.
struct Rig {
    host::Host host;
    sim::Model model;
    std::vector<host::Host::Press> presses;
    std::vector<PIXPOINT> points;  // where each press is held
    std::uint64_t steps = 0;
};

struct Path {
    const char* name;
    bool variables_set;     // the demo flight's variables, before prepare
    void (*prepare)(Rig&);  // once, after the gauges are placed
    void (*step)(Rig&);     // one steady-state update and what comes with it
};

inline void update(Rig& r) {
    r.host.update();
    ++r.steps;
}

// A lookup of every kind that fails, as a gauge's code could make at each update.
inline void failed_lookups(Rig& r) {
    host::Host::CallScope scope(r.host);
    PANELS& p = *host::Host::services();
    const std::int32_t id = p.check_named_variable("a variable nobody created");
    (void)p.get_named_variable_typed_value(id, p.get_units_enum("furlongs per fortnight"));
    p.set_named_variable_value(id, 1);
    double value = 0;
    (void)p.execute_calculator_code("(A:A VARIABLE NOBODY SET, number)", &value, nullptr, nullptr);
    (void)p.execute_calculator_code("(L:not an expression the host evaluates)", &value, nullptr,
                                    nullptr);
    update(r);
}

// Every system failed.
inline void fail_everything(Rig& r) {
    for (std::uint32_t key = 1; key <= 64; ++key)
        r.host.set_failed(static_cast<FAILURE_KEY>(key), true);
}

// Windows opened, closed and toggled through the services, as window gauges do.
inline void windows(Rig& r) {
    {
        host::Host::CallScope scope(r.host);
        PANELS& p = *host::Host::services();
        for (const std::uint32_t ident : {10u, 20u, 25u, 55u, 1003u}) {
            p.panel_window_toggle(ident);
            if (r.steps % 2 == 0)
                p.panel_window_open_ident(ident + 1);
            else
                p.panel_window_close_ident(ident + 1);
        }
    }
    update(r);
}

// A press held on every gauge that has an area repeating or taking drags: at its first such
// area's top-left corner.
inline void press_everywhere(Rig& r) {
    for (const auto& g : r.host.gauges()) {
        std::optional<PIXPOINT> at;
        walk_mouse_tree(g->header().mouse_rect, [&](const MouseVisit& v) {
            if (!at && v.rect->rect_type == MOUSE_RECT_CHILD &&
                (v.rect->mouse_flags & (MOUSE_DOWN_REPEAT | MOUSE_LEFTDRAG)) != 0)
                at = v.origin;
        });
        if (!at) continue;
        r.presses.push_back(r.host.press(*g, at->x, at->y));
        r.points.push_back(*at);
    }
}

// One update with every press held: still, or moved a pixel down and back in turn.
inline void hold(Rig& r) {
    update(r);
    for (std::size_t i = 0; i < r.presses.size(); ++i)
        r.host.hold(r.presses[i], r.points[i].x, r.points[i].y + static_cast<int>(r.steps % 2));
}

inline void nothing(Rig&) {}

inline void model_on(Rig& r) {
    r.model.attach(r.host);
}

inline constexpr Path kPaths[] = {
    {"every_variable_set", true, nothing, update},
    {"nothing_set", false, nothing, update},
    {"failed_lookups", false, nothing, failed_lookups},
    {"failures_set", true, fail_everything, update},
    {"windows_opening_and_closing", true, nothing, windows},
    {"held_presses", true, press_everywhere, hold},
    {"model_on", true, model_on, update},
    {"model_on_without_script", false, model_on, update},
};

// The aircraft on a path, prepared.
inline std::unique_ptr<Rig> make_rig(const Path& path, const std::filesystem::path& gauge_dir,
                                     const std::filesystem::path& demo_script) {
    auto r = std::make_unique<Rig>();
    whole_aircraft::place_every_gauge(r->host, gauge_dir);
    if (path.variables_set) whole_aircraft::set_variables(r->host, demo_script);
    path.prepare(*r);
    return r;
}

}  // namespace update_paths
