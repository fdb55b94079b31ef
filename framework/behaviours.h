// Behaviour blocks: the small callbacks many gauges share, written once.
//
// Each is a function template instantiated per use (an ident, a static, a key event), so a
// mouse tree or an element row names it directly, eg: window_toggle_click<1007>, and it stays a
// plain function the host calls back. The statics a block acts on belong to the gauge that names
// them.
#pragma once

#include <cstdint>

#include "conversions.h"
#include "gauge_model.h"
#include "module_contract.h"
#include "text_output.h"

// ---------------------------------------------------------------------------------------------
// Panel windows
// ---------------------------------------------------------------------------------------------

enum class WindowAction : std::uint8_t { Toggle, Open, Close };

// One call of a window service.
struct WindowCall {
    WindowAction action;
    std::uint32_t ident;
};
constexpr WindowCall toggle_window(std::uint32_t ident) {
    return {WindowAction::Toggle, ident};
}
constexpr WindowCall open_window(std::uint32_t ident) {
    return {WindowAction::Open, ident};
}
constexpr WindowCall close_window(std::uint32_t ident) {
    return {WindowAction::Close, ident};
}

// Makes the call and returns the service's result.
inline BOOL call_window(WindowCall call) {
    switch (call.action) {
        case WindowAction::Open:
            return panels()->panel_window_open_ident(call.ident);
        case WindowAction::Close:
            return panels()->panel_window_close_ident(call.ident);
        case WindowAction::Toggle:
            break;
    }
    return panels()->panel_window_toggle(call.ident);
}

// Makes the calls in order without looking at the results between them; returns the result of
// the last one.
template <WindowCall... Calls>
BOOL call_windows() {
    BOOL result = FALSE;
    ((result = call_window(Calls)), ...);
    return result;
}

// Mouse callbacks: toggle one window, or make a sequence of window calls; each returns the
// result of its last call.
template <std::uint32_t Ident>
BOOL FSAPI window_toggle_click(PIXPOINT*, std::uint32_t) {
    return panels()->panel_window_toggle(Ident);
}
// Toggles one window and returns 0, whatever the service returns.
template <std::uint32_t Ident>
BOOL FSAPI window_toggle_click_ignoring_result(PIXPOINT*, std::uint32_t) {
    panels()->panel_window_toggle(Ident);
    return 0;
}
template <WindowCall... Calls>
BOOL FSAPI window_calls_click(PIXPOINT*, std::uint32_t) {
    return call_windows<Calls...>();
}

// ---------------------------------------------------------------------------------------------
// Gauge callbacks
// ---------------------------------------------------------------------------------------------

// A set-up made once while the module is loaded: at the first PANEL_SERVICE_PRE_INITIALIZE that
// any instance of the gauge receives while `Pending` holds 1, `SetUp` runs (its result, if any,
// is not looked at) and `Pending` becomes 0. Nothing sets it back, so a second instance or a
// later initialisation does nothing; every other service id is ignored.
template <auto& Pending, auto SetUp>
void FSAPI once_at_first_initialize(GAUGEHDR*, std::int32_t service_id, void*) {
    if (service_id != PANEL_SERVICE_PRE_INITIALIZE || Pending != 1) return;
    SetUp();
    Pending = 0;
}

// ---------------------------------------------------------------------------------------------
// Module statics
// ---------------------------------------------------------------------------------------------

// Sets a static to a value (a power knob's off and on halves); returns 0.
template <auto& Static, auto Value>
BOOL FSAPI set_static_click(PIXPOINT*, std::uint32_t) {
    Static = Value;
    return 0;
}

// Flips an 8-bit flag to 1 minus its value and sends a key event with value 1 (transfer buttons,
// memory keys); returns 0.
template <auto& Flag, std::uint32_t Key>
BOOL FSAPI flip_and_send_click(PIXPOINT*, std::uint32_t) {
    Flag = wrap_to_i8(1 - Flag);
    panels()->trigger_key_event(Key, 1);
    return 0;
}

// An 8-bit static flipped to 1 minus its value by a click (readout switches, module-held push
// buttons and rockers). Gauges differ in what the click returns: 0, or the value the static had
// before the click.
template <auto& Switch>
BOOL FSAPI flip_click(PIXPOINT*, std::uint32_t) {
    Switch = wrap_to_i8(1 - Switch);
    return 0;
}
template <auto& Switch>
BOOL FSAPI flip_click_previous(PIXPOINT*, std::uint32_t) {
    const std::int8_t previous = Switch;
    Switch = wrap_to_i8(1 - previous);
    return previous;
}

// An icon showing a static's value as its image index (a power knob's off and on pictures).
template <auto& Static>
double FSAPI static_icon(ELEMENT_ICON*) {
    return Static;
}

// A lamp or indicator lit by an on/off variable: the variable's value minus 1, so on (1) shows
// the lamp's image and off (0) shows nothing. A three-lamp row (0 none, 1..3 one lamp lit) works
// the same way.
inline double FSAPI lamp_icon(ELEMENT_ICON* element) {
    return var_float64(element->source_var.var_value) - 1.0;
}

// True while a readout's switch is on (1). While it is off the readout's text is the empty text,
// formatted with "%s", and the caller writes nothing more.
inline bool readout_on(ELEMENT_STRING* element, std::int8_t readout_switch,
                       const char* empty_text) {
    if (readout_switch == 1) return true;
    write_text(element->string, element->char_count, "%s", empty_text);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------------------------

// Sets or clears an element's hidden flag, leaving its other image flags as they are.
inline void set_hidden(ELEMENT_HEADER& element, bool hidden) {
    if (hidden) {
        element.image_flags |= IMAGE_HIDDEN;
    } else {
        element.image_flags &= ~IMAGE_HIDDEN;
    }
}

// ---------------------------------------------------------------------------------------------
// Key events
// ---------------------------------------------------------------------------------------------

// Sends a key event with a value, for a set-up (once_at_first_initialize) to make.
template <std::uint32_t Key, std::uint32_t Value>
void send_key_event() {
    panels()->trigger_key_event(Key, Value);
}

// Sends a key event with a value from a mouse callback (where the gauge's area calls the module
// rather than naming the event); returns 0.
template <std::uint32_t Key, std::uint32_t Value>
BOOL FSAPI key_event_click(PIXPOINT*, std::uint32_t) {
    send_key_event<Key, Value>();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Mouse drags
// ---------------------------------------------------------------------------------------------

// A drag-operated control: the press (the flags carry MOUSE_LEFTSINGLE) records the point's y and
// sends nothing; each drag report after it sends exactly one key event with value 0, `Up` when
// the pointer moved up since the previous report (a smaller y) and `Down` otherwise (moved down
// or only sideways), and records the new y. A report without a press compares with the y left
// by the latest press or report. Returns 0.
template <std::int32_t& LastY, std::uint32_t Up, std::uint32_t Down>
BOOL FSAPI drag_events_click(PIXPOINT* point, std::uint32_t flags) {
    if ((flags & MOUSE_LEFTSINGLE) != 0) {
        LastY = point->y;
        return 0;
    }
    panels()->trigger_key_event(point->y < LastY ? Up : Down, 0);
    LastY = point->y;
    return 0;
}
