#include "report.h"

#include "element_view.h"
#include "json.h"
#include "needle_geometry.h"

namespace host {

namespace {

const char* failure_name(FAILURE_ACTION action) {
    switch (action) {
        case FAIL_ACTION_NONE:
            return "none";
        case FAIL_ACTION_FREEZE:
            return "freeze";
        case FAIL_ACTION_ZERO:
            return "zero";
        case FAIL_ACTION_NO_DRAW:
            return "no_draw";
    }
    return "unknown";
}

}  // namespace

const char* to_string(WindowCallKind kind) {
    switch (kind) {
        case WindowCallKind::Toggle:
            return "toggle";
        case WindowCallKind::Open:
            return "open";
        case WindowCallKind::Close:
            return "close";
    }
    return "unknown";
}

std::string show_json(const Gauge& gauge, std::int32_t selection) {
    json::Value elements = json::Value::array();
    for (const ElementState& s : gauge.elements()) {
        const ELEMENT_HEADER& e = *s.element;
        json::Value& out = elements.emplace_back(json::Value{
            {"kind", element_kind_name(e.type) ? element_kind_name(e.type) : "unknown"},
            {"depth", s.depth},
            {"image", e.image_id},
            {"hidden", s.hidden()},
            {"failure", failure_name(s.failure)},
        });
        if (e.type == ELEMENT_TYPE_STATIC_IMAGE) continue;
        out["value"] = s.value;
        switch (e.type) {
            case ELEMENT_TYPE_NEEDLE:
                out["angle"] = normalize_degrees(s.angle);
                break;
            case ELEMENT_TYPE_STRING: {
                out["text"] = s.text.data();
                const auto range =
                    highlighted_characters(*reinterpret_cast<const ELEMENT_STRING*>(&e), selection);
                out["highlight"] =
                    range ? json::Value::array({range->first, range->second}) : json::Value();
                break;
            }
            case ELEMENT_TYPE_ICON:
                out["image_index"] = s.image_index;
                break;
            case ELEMENT_TYPE_SLIDER:
            case ELEMENT_TYPE_MOVING_IMAGE:
            case ELEMENT_TYPE_SPRITE:
                out["x"] = s.x;
                out["y"] = s.y;
                out["rotation"] = s.rotation;
                break;
            default:
                break;
        }
    }
    return json::write({
        {"module", gauge.module().name()},
        {"gauge", gauge.header().gauge_name},
        {"alias", gauge.alias()},
        {"elements", std::move(elements)},
    });
}

std::string events_json(const EventLog& log) {
    json::Value key_events = json::Value::array(), window_calls = json::Value::array(),
                named_writes = json::Value::array(), clicks = json::Value::array();
    for (const KeyEvent& k : log.key_events)
        key_events.push_back({{"id", json::hex(k.id)}, {"value", k.value}});
    for (const WindowCall& c : log.window_calls)
        window_calls.push_back(
            {{"call", to_string(c.call)}, {"ident", c.ident}, {"result", c.result}});
    for (const NamedWrite& w : log.named_writes)
        named_writes.push_back({{"id", w.id},
                                {"name", w.name.empty() ? json::Value() : json::Value(w.name)},
                                {"value", w.value}});
    for (const ClickRecord& c : log.clicks)
        clicks.push_back({{"gauge", c.alias},
                          {"x", c.x},
                          {"y", c.y},
                          {"hit", c.hit},
                          {"result", c.result ? json::Value(*c.result) : json::Value()}});
    return json::write({
        {"key_events", std::move(key_events)},
        {"window_calls", std::move(window_calls)},
        {"named_writes", std::move(named_writes)},
        {"clicks", std::move(clicks)},
        {"notes", log.notes},
    });
}

}  // namespace host
