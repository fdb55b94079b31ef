/*
 * Builds the host's JSON reports from a gauge's element states and from the event log, using the
 * json module's Value and write. show_value makes one object per element, with fields shared by
 * all kinds plus extra fields chosen by element type. show_json and events_json each write one
 * JSON document. The event report turns each log's runs into objects that carry a count only when
 * repeated. It ends the notes with lines for entries the logs dropped.
 */
#include "report.h"

#include "element_view.h"
#include "failure_names.h"
#include "json.h"
#include "needle_geometry.h"

namespace host {

const char* to_string(WindowCallKind kind) {
    switch (kind) {
        case WindowCallKind::Toggle:
            return "toggle";
        case WindowCallKind::Open:
            return "open";
        case WindowCallKind::Close:
            return "close";
    }
    // Reached only for a value outside the three enumerators.
    return "unknown";
}

json::Value show_value(const Gauge& gauge, std::int32_t selection) {
    json::Value elements = json::Value::array();
    for (const ElementState& s : gauge.elements()) {
        const ELEMENT_HEADER& e = *s.element;
        // Static images stop at these five fields; every other kind adds its value and the fields
        // of its type below.
        json::Value& out = elements.emplace_back(json::Value{
            {"kind", element_kind_name(e.type) ? element_kind_name(e.type) : "unknown"},
            {"depth", s.depth},
            {"image", e.image_id},
            {"hidden", s.hidden()},
            {"failure", failure_action_name(s.failure)},
        });
        if (e.type == ELEMENT_TYPE_STATIC_IMAGE) continue;
        out["value"] = s.value;
        switch (e.type) {
            case ELEMENT_TYPE_NEEDLE:
                // The angle is reported after normalize_degrees, not as stored.
                out["angle"] = normalize_degrees(s.angle);
                break;
            case ELEMENT_TYPE_STRING: {
                out["text"] = s.text.data();
                // The element is read as ELEMENT_STRING because its type says it is one; with no
                // highlighted range under this selection the field is null.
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
    return {
        {"module", gauge.module().name()},
        {"gauge", gauge.header().gauge_name},
        {"alias", gauge.alias()},
        {"elements", std::move(elements)},
    };
}

std::string show_json(const Gauge& gauge, std::int32_t selection) {
    return json::write(show_value(gauge, selection));
}

std::vector<std::string> not_kept_lines(const EventLog& log) {
    std::vector<std::string> out;
    // Zero counts add no line, so a log that dropped nothing gives an empty list; 3 dropped clicks
    // give "3 earlier clicks not kept".
    const auto line = [&out](std::uint64_t n, const char* what) {
        if (n != 0) out.push_back(std::to_string(n) + " earlier " + what + " not kept");
    };
    line(log.key_events.not_kept(), "key events");
    line(log.window_calls.not_kept(), "window calls");
    line(log.named_writes.not_kept(), "named-variable writes");
    line(log.clicks.not_kept(), "clicks");
    // Notes keep their own dropped counter, and its line names the kMaxNotes limit.
    if (log.notes_not_kept != 0)
        out.push_back(std::to_string(log.notes_not_kept) + " notes of more than " +
                      std::to_string(kMaxNotes) + " causes not kept");
    return out;
}

namespace {

// The runs of a log as JSON objects, each with its count when it came more than once in a row.
template <class T, class Object>
json::Value runs_json(const LogEntries<T>& entries, Object object) {
    json::Value out = json::Value::array();
    for (const Run<T>& run : entries.runs()) {
        json::Value entry = object(run.entry);
        // A run of one leaves out count, so a single entry and a run differ only by that field.
        if (run.count > 1) entry["count"] = run.count;
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

std::string events_json(const EventLog& log) {
    json::Value key_events = runs_json(log.key_events, [](const KeyEvent& k) {
        return json::Value{{"id", json::hex(k.id)}, {"value", k.value}};
    });
    json::Value window_calls = runs_json(log.window_calls, [](const WindowCall& c) {
        return json::Value{{"call", to_string(c.call)}, {"ident", c.ident}, {"result", c.result}};
    });
    json::Value named_writes = runs_json(log.named_writes, [](const NamedWrite& w) {
        // An empty name, and below a missing click result, become JSON null rather than an empty
        // string or a number.
        return json::Value{{"id", w.id},
                           {"name", w.name.empty() ? json::Value() : json::Value(w.name)},
                           {"value", w.value}};
    });
    json::Value clicks = runs_json(log.clicks, [](const ClickRecord& c) {
        return json::Value{{"gauge", c.alias},
                           {"x", c.x},
                           {"y", c.y},
                           {"hit", c.hit},
                           {"result", c.result ? json::Value(*c.result) : json::Value()}};
    });
    // A note that came once since the last take is its text; one that repeated says how often,
    // for which gauge and between which ticks.
    json::Value notes = json::Value::array();
    for (const Note& n : log.notes) {
        if (n.count == 1) {
            notes.push_back(n.text);
            continue;
        }
        notes.push_back({{"note", n.text},
                         {"gauge", n.gauge.empty() ? json::Value() : json::Value(n.gauge)},
                         {"count", n.count},
                         {"first_tick", n.first_tick},
                         {"last_tick", n.last_tick}});
    }
    // The dropped-entry lines come last, after the kept notes, as plain strings like the single
    // notes.
    for (std::string& line : not_kept_lines(log)) notes.push_back(std::move(line));
    return json::write({
        {"key_events", std::move(key_events)},
        {"window_calls", std::move(window_calls)},
        {"named_writes", std::move(named_writes)},
        {"clicks", std::move(clicks)},
        {"notes", std::move(notes)},
    });
}

}  // namespace host
