/*
 * Builds the JSON texts of the live page's workbench from a PanelSession, and changes failure
 * states. There are three texts: one gauge's inspector, the mouse areas of the open windows placed
 * on panel pixels, and the failure keys the placed gauges list. Each function reads the boxes of
 * session.panel and the current state of session.host (variables, failed systems, open windows),
 * so a result holds only for the moment of the call. Failure lists are read through
 * failure_records, which stops at the end record. add_inspect_routes binds four HTTP routes that
 * go through LivePanel rather than a session; bad parameters are thrown as std::invalid_argument
 * rather than answered there.
 */
#include "live_workbench.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "conversions.h"
#include "element_view.h"
#include "failure_names.h"
#include "help_ids.h"
#include "json.h"
#include "key_events.h"
#include "live_panel.h"
#include "live_protocol.h"
#include "mouse.h"
#include "report.h"
#include "token_names.h"
#include "tree_walk.h"

namespace panelrun {

namespace json = host::json;

namespace {

// Linear search by alias. The first box wins when two share an alias, and nullptr for none, which
// inspect_json turns into nullopt and the /inspect route into a 404.
const render::GaugeBox* find_box(const render::Panel& panel, const std::string& alias) {
    for (const render::GaugeBox& box : panel.boxes())
        if (box.gauge->alias() == alias) return &box;
    return nullptr;
}

// The records of an element's failure list before its end record (none for no list).
std::vector<FAILURE_RECORD> failure_records(const ELEMENT_HEADER& element) {
    std::vector<FAILURE_RECORD> out;
    // A list that failure_list_ended rejects is treated as no list, so the loop below never walks
    // past the records looking for an end that is not there.
    if (element.failure == nullptr || !failure_list_ended(element.failure)) return out;
    // The end record needs both FAIL_NONE and FAIL_ACTION_NONE; a record with only one of the two
    // is copied like any other.
    for (const FAILURE_RECORD* r = element.failure;
         !(r->key == FAIL_NONE && r->action == FAIL_ACTION_NONE); ++r)
        out.push_back(*r);
    return out;
}

json::Value key_name_json(FAILURE_KEY key) {
    const char* name = host::failure_key_name(key);
    // A key the name table lacks is written as its decimal number in a string, e.g. key 57 gives
    // "57", so it still shows.
    return name ? json::Value(name) : json::Value(std::to_string(key));
}

// The first panel pixel (along x when `across`, else along y) that the mouse routes to a gauge
// pixel at or past `g`: where an edge in gauge pixels lies on the panel. Found by asking the
// mapping the clicks go through, from an estimate of it.
int panel_edge(const render::GaugeBox& box, std::int64_t g, bool across) {
    const int start = across ? box.x : box.y;
    // At least 1, so a box of zero own size does not divide by zero in the estimate below.
    const int own = std::max(across ? box.own_width : box.own_height, 1);
    const int shown = across ? box.width : box.height;
    // An edge far beyond the gauge is drawn where four of its sizes away would be: the overlay
    // clips it all the same, and the estimate below stays well within the ints.
    g = std::clamp<std::int64_t>(g, -4 * std::int64_t{own}, 4 * std::int64_t{own});
    // The gauge coordinate that panel pixel p reaches through gauge_point, moving along one axis
    // while the other stays at the box's origin.
    const auto gauge_at = [&](int p) {
        const PIXPOINT point =
            render::Panel::gauge_point(box, across ? p : box.x, across ? box.y : p);
        return across ? point.x : point.y;
    };
    // Example: start 100, shown 200, own 100, g 30 gives p = 160. The two loops then step p until
    // gauge_at(p) is at or past g and gauge_at(p - 1) is not, whatever the estimate's error.
    int p = start + truncate_to_i32(std::floor(static_cast<double>(g) * shown / own));
    while (gauge_at(p) < g) ++p;
    while (gauge_at(p - 1) >= g) --p;
    return p;
}

json::Value area_json(const host::MouseArea& a) {
    const MOUSERECT& r = *a.area;
    const char* cursor = host::cursor_name(r.cursor);
    const bool callback = r.mouse_function.callback != nullptr;
    json::Value action = {{"event", json::Value()},
                          {"number", json::Value()},
                          {"name", json::Value()},
                          {"callback", callback}};
    std::string text;
    // The event fields stay null for event_id 0. A named event reads "NAME (hex, decimal)"; an
    // unnamed one reads "key event (...)".
    if (r.event_id != 0) {
        const char* name = sim::key_event_name(r.event_id);
        action["event"] = json::hex(r.event_id);
        action["number"] = r.event_id;
        action["name"] = name ? json::Value(name) : json::Value();
        text = std::string(name ? name : "key event") + " (" + json::hex(r.event_id) + ", " +
               std::to_string(r.event_id) + ")";
    }
    // With both an event and a callback the text joins them with "and"; with neither it becomes
    // "nothing".
    if (callback) text += text.empty() ? "module callback" : " and module callback";
    action["text"] = text.empty() ? "nothing" : text;
    json::Value flags = json::Value::array();
    for (std::string& name : host::mouse_flag_names(r.mouse_flags)) flags.push_back(name);
    const char* help_name = host::help_id_name(a.help.help_id);
    return {
        {"box", json::Value::array({a.origin.x, a.origin.y, a.w, a.h})},
        {"cursor", cursor ? json::Value(cursor) : json::Value()},
        {"action", std::move(action)},
        {"flags", std::move(flags)},
        {"help",
         {{"id", a.help.help_id ? json::Value(json::hex(a.help.help_id)) : json::Value()},
          {"name", help_name ? json::Value(help_name) : json::Value()},
          {"tooltip", a.help.tooltip.empty() ? json::Value() : json::Value(a.help.tooltip)}}},
        {"overlaps", a.overlaps},
        {"outside", a.outside},
    };
}

std::vector<host::MouseArea> areas_of(const render::GaugeBox& box) {
    // Built from the gauge header's mouse_rect tree at the box's own size, so every box is in
    // gauge pixels, not panel pixels.
    return host::mouse_areas(box.gauge->header().mouse_rect, box.own_width, box.own_height);
}

}  // namespace

std::optional<std::string> inspect_json(PanelSession& session, const std::string& alias) {
    const render::GaugeBox* box = find_box(session.panel, alias);
    if (box == nullptr) return std::nullopt;
    host::Host& host = session.host;
    const host::Gauge& gauge = *box->gauge;
    // The base object is show_value's view of the gauge under the host's selection. The loop adds
    // to out["elements"] by the gauge's element index.
    json::Value out = host::show_value(gauge, host.selection());
    json::Value& elements = out["elements"];
    // A set, so a key failed in several elements or records is listed once, in key order.
    std::set<FAILURE_KEY> failed;
    for (std::size_t i = 0; i < gauge.elements().size(); ++i) {
        const host::ElementState& state = gauge.elements()[i];
        ELEMENT_HEADER& e = *state.element;
        json::Value& element = elements[i];
        // Not an icon: its image_id. An icon: image_id plus its current index (id 40 at index 2
        // shows 42), or null when the index is negative.
        json::Value shown = e.image_id;
        if (e.type == ELEMENT_TYPE_ICON)
            shown =
                state.image_index < 0 ? json::Value() : json::Value(e.image_id + state.image_index);
        element["shown_image"] = std::move(shown);
        json::Value vars = json::Value::array();
        for (const MODULE_VAR* var : host::element_vars(e)) {
            // Variables with id 0 are left out. Each other one reads the host's current value, and
            // the label falls back to "token N" with empty units when the token has no name.
            if (var->id == 0) continue;
            const host::TokenName* name = host::token_name(var->id);
            vars.push_back(
                {{"key", "token:" + std::to_string(var->id)},
                 {"label", name ? std::string(name->name) : "token " + std::to_string(var->id)},
                 {"units", name ? name->units : ""},
                 {"value", host.variables().get(var->id)}});
        }
        element["vars"] = std::move(vars);
        json::Value list = json::Value::array();
        bool acted = false;
        for (const FAILURE_RECORD& r : failure_records(e)) {
            const bool now = host.failed(r.key);
            // Only the first record whose system is failed now and whose action is not
            // FAIL_ACTION_NONE is acting. Later failed records show failed but not acting.
            const bool acting = !acted && now && r.action != FAIL_ACTION_NONE;
            acted = acted || acting;
            if (now) failed.insert(r.key);
            list.push_back({{"key", key_name_json(r.key)},
                            {"action", host::failure_action_name(r.action)},
                            {"failed", now},
                            {"acting", acting}});
        }
        element["failure_list"] = std::move(list);
    }
    const render::WindowSection& window = session.panel.config().windows[box->window];
    out["box"] = {{"x", box->x},
                  {"y", box->y},
                  {"w", box->width},
                  {"h", box->height},
                  {"own_w", box->own_width},
                  {"own_h", box->own_height}};
    out["window"] = {
        {"index", box->window}, {"name", window.name}, {"open", host.window_open(window.ident)}};
    json::Value mouse = json::Value::array();
    for (const host::MouseArea& a : areas_of(*box)) mouse.push_back(area_json(a));
    out["mouse"] = std::move(mouse);
    json::Value failures = json::Value::array();
    for (const FAILURE_KEY key : failed) failures.push_back(key_name_json(key));
    out["failures"] = std::move(failures);
    return json::write(out);
}

std::string areas_json(PanelSession& session) {
    json::Value areas = json::Value::array();
    const render::PanelConfig& config = session.panel.config();
    for (const render::GaugeBox& box : session.panel.boxes()) {
        // Gauges of closed windows give no areas at all, so the overlay only shows what can be
        // clicked now.
        if (!session.host.window_open(config.windows[box.window].ident)) continue;
        for (const host::MouseArea& a : areas_of(box)) {
            json::Value area = area_json(a);
            // Each edge is mapped on its own through panel_edge, so the panel box follows the
            // click mapping even when scaling rounds. Gauge x 10 and w 20 span panel_edge(10) to
            // panel_edge(30).
            const int x0 = panel_edge(box, a.origin.x, true);
            const int y0 = panel_edge(box, a.origin.y, false);
            // The end edges are summed in 64 bits, so an origin plus size beyond int does not
            // overflow before panel_edge clamps it.
            const int x1 = panel_edge(box, std::int64_t{a.origin.x} + a.w, true);
            const int y1 = panel_edge(box, std::int64_t{a.origin.y} + a.h, false);
            area["gauge"] = box.gauge->alias();
            area["window"] = box.window;
            area["panel"] = json::Value::array({x0, y0, x1 - x0, y1 - y0});
            areas.push_back(std::move(area));
        }
    }
    return json::write({{"areas", std::move(areas)}});
}

std::string failures_json(PanelSession& session) {
    // For each named key, the aliases of the gauges whose elements list it. The set sorts the
    // aliases and drops an alias listed by several elements.
    std::map<FAILURE_KEY, std::set<std::string>> users;
    for (const render::GaugeBox& box : session.panel.boxes())
        for (const host::ElementState& state : box.gauge->elements())
            for (const FAILURE_RECORD& r : failure_records(*state.element))
                if (host::failure_key_name(r.key) != nullptr)
                    users[r.key].insert(box.gauge->alias());
    json::Value failures = json::Value::array(), known = json::Value::array();
    // One pass over the name table: every name goes into "known", and only keys some gauge lists
    // go into "failures", with the host's current state, in table order.
    for (const host::FailureName& f : host::kFailureNames) {
        known.push_back(f.name);
        const auto it = users.find(f.key);
        if (it == users.end()) continue;
        json::Value gauges = json::Value::array();
        for (const std::string& alias : it->second) gauges.push_back(alias);
        failures.push_back(
            {{"key", f.name}, {"failed", session.host.failed(f.key)}, {"gauges", gauges}});
    }
    return json::write({{"failures", std::move(failures)}, {"known", std::move(known)}});
}

std::string apply_failure(PanelSession& session, const std::string& key, bool failed) {
    const std::optional<FAILURE_KEY> found = host::find_failure_key(key);
    // For an unknown name the error lists every name of the table, comma-separated. The empty
    // string on success is what the /failure route reads as done.
    if (!found) {
        std::string known;
        for (const host::FailureName& f : host::kFailureNames)
            known += (known.empty() ? "" : ", ") + std::string(f.name);
        return "unknown failure key \"" + key + "\"; the keys are " + known;
    }
    session.host.set_failed(*found, failed);
    return {};
}

void add_inspect_routes(httplib::Server& server, LivePanel& live) {
    server.Get("/inspect", [&live](const httplib::Request& req, httplib::Response& res) {
        // A missing or empty gauge parameter is thrown, not answered here.
        if (!req.has_param("gauge") || req.get_param_value("gauge").empty())
            throw std::invalid_argument("give gauge=ALIAS");
        const std::string alias = req.get_param_value("gauge");
        if (std::optional<std::string> out = live.inspect(alias)) {
            reply(res, live, 200, std::move(*out), "application/json");
            return;
        }
        reply(res, live, 404, "no gauge \"" + alias + "\" on the panel\n", "text/plain");
    });

    server.Get("/areas", [&live](const httplib::Request&, httplib::Response& res) {
        reply(res, live, 200, live.areas(), "application/json");
    });

    server.Get("/failures", [&live](const httplib::Request&, httplib::Response& res) {
        reply(res, live, 200, live.failures(), "application/json");
    });

    server.Post("/failure", [&live](const httplib::Request& req, httplib::Response& res) {
        // Both parameters are required, and state accepts only fail or repair. An unknown key
        // comes back as the 400 text from set_failure; success is 204 with no body.
        if (!req.has_param("key") || !req.has_param("state"))
            throw std::invalid_argument("give key=NAME&state=fail|repair");
        const std::string state = req.get_param_value("state");
        if (state != "fail" && state != "repair")
            throw std::invalid_argument("state is fail or repair");
        const std::string error = live.set_failure(req.get_param_value("key"), state == "fail");
        if (!error.empty()) {
            reply(res, live, 400, error + "\n", "text/plain");
            return;
        }
        res.status = 204;
    });
}

}  // namespace panelrun
