#include "report.h"

#include <sstream>

#include "json.h"
#include "needle_geometry.h"

namespace host {

namespace {

const char* kind_name(ELEMENT_TYPE type) {
    switch (type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            return "static";
        case ELEMENT_TYPE_NEEDLE:
            return "needle";
        case ELEMENT_TYPE_STRING:
            return "string";
        case ELEMENT_TYPE_SLIDER:
            return "slider";
        case ELEMENT_TYPE_ICON:
            return "icon";
        case ELEMENT_TYPE_MOVING_IMAGE:
            return "moving";
        case ELEMENT_TYPE_SPRITE:
            return "sprite";
    }
    return "unknown";
}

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
    std::ostringstream out;
    out << "{\"module\":" << json::quote(gauge.module().name())
        << ",\"gauge\":" << json::quote(gauge.header().gauge_name)
        << ",\"alias\":" << json::quote(gauge.alias()) << ",\"elements\":[";
    bool first = true;
    for (const ElementState& s : gauge.elements()) {
        const ELEMENT_HEADER& e = *s.element;
        out << (first ? "" : ",") << "{\"kind\":\"" << kind_name(e.type) << "\""
            << ",\"depth\":" << s.depth << ",\"image\":" << e.image_id
            << ",\"hidden\":" << (s.hidden() ? "true" : "false") << ",\"failure\":\""
            << failure_name(s.failure) << "\"";
        first = false;
        if (e.type == ELEMENT_TYPE_STATIC_IMAGE) {
            out << "}";
            continue;
        }
        out << ",\"value\":" << json::number(s.value);
        switch (e.type) {
            case ELEMENT_TYPE_NEEDLE:
                out << ",\"angle\":" << json::number(normalize_degrees(s.angle));
                break;
            case ELEMENT_TYPE_STRING: {
                out << ",\"text\":" << json::quote(s.text.data()) << ",\"highlight\":";
                const auto range =
                    highlighted_characters(*reinterpret_cast<const ELEMENT_STRING*>(&e), selection);
                if (range)
                    out << "[" << range->first << "," << range->second << "]";
                else
                    out << "null";
                break;
            }
            case ELEMENT_TYPE_ICON:
                out << ",\"image_index\":" << s.image_index;
                break;
            case ELEMENT_TYPE_SLIDER:
            case ELEMENT_TYPE_MOVING_IMAGE:
            case ELEMENT_TYPE_SPRITE:
                out << ",\"x\":" << json::number(s.x) << ",\"y\":" << json::number(s.y)
                    << ",\"rotation\":" << json::number(s.rotation);
                break;
            default:
                break;
        }
        out << "}";
    }
    out << "]}";
    return out.str();
}

std::string events_json(const EventLog& log) {
    std::ostringstream out;
    out << "{\"key_events\":[";
    for (std::size_t i = 0; i < log.key_events.size(); ++i)
        out << (i ? "," : "") << "{\"id\":" << json::quote(json::hex(log.key_events[i].id))
            << ",\"value\":" << log.key_events[i].value << "}";
    out << "],\"window_calls\":[";
    for (std::size_t i = 0; i < log.window_calls.size(); ++i)
        out << (i ? "," : "") << "{\"call\":\"" << to_string(log.window_calls[i].call)
            << "\",\"ident\":" << log.window_calls[i].ident
            << ",\"result\":" << log.window_calls[i].result << "}";
    out << "],\"named_writes\":[";
    for (std::size_t i = 0; i < log.named_writes.size(); ++i) {
        const NamedWrite& w = log.named_writes[i];
        out << (i ? "," : "") << "{\"id\":" << w.id
            << ",\"name\":" << (w.name.empty() ? "null" : json::quote(w.name))
            << ",\"value\":" << json::number(w.value) << "}";
    }
    out << "],\"clicks\":[";
    for (std::size_t i = 0; i < log.clicks.size(); ++i) {
        const ClickRecord& c = log.clicks[i];
        out << (i ? "," : "") << "{\"gauge\":" << json::quote(c.alias) << ",\"x\":" << c.x
            << ",\"y\":" << c.y << ",\"hit\":" << (c.hit ? "true" : "false")
            << ",\"result\":" << (c.result ? std::to_string(*c.result) : "null") << "}";
    }
    out << "],\"notes\":[";
    for (std::size_t i = 0; i < log.notes.size(); ++i)
        out << (i ? "," : "") << json::quote(log.notes[i]);
    out << "]}";
    return out.str();
}

}  // namespace host
