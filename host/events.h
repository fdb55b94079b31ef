// What the host logs of the modules' requests, for tests and the script's `events` command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gauge_model.h"

namespace host {

struct KeyEvent {
    std::uint32_t id;
    std::uint32_t value;
};

enum class WindowCallKind { Toggle, Open, Close };
const char* to_string(WindowCallKind kind);

struct WindowCall {
    WindowCallKind call;
    std::uint32_t ident;
    BOOL result;
};

struct NamedWrite {
    std::int32_t id;
    std::string name;  // empty when the id names no variable (the write was refused)
    double value;
};

// One call of an element-list service, with the root element it was given.
struct ElementListCall {
    const char* service;  // the service's name, eg: "element_list_update"
    const ELEMENT_HEADER* root;
};

struct ClickRecord {
    std::string alias;
    int x, y;
    bool hit;                    // an area took the click
    std::optional<BOOL> result;  // the mouse callback's result, when one was called
};

// Everything logged since the log was last taken.
struct EventLog {
    std::vector<KeyEvent> key_events;
    std::vector<WindowCall> window_calls;
    std::vector<NamedWrite> named_writes;
    std::vector<ClickRecord> clicks;
    std::vector<std::string> notes;  // requests the host does not model, refused ids, ...
};

}  // namespace host
