// "PanelFuel": the fuel selector placard (LEFT TANK, RIGHT TANK, OFF) with its handle, and an X
// close mark in the upper right corner.
//
// Shows:   the handle pointing at OFF, LEFT TANK or RIGHT TANK after the host's tank selector.
// Reads:   token 307, the fuel tank selector, as an unsigned 32-bit integer.
// Clicks:  the three arrows send the selector key events (left tank 0x101A5, OFF 0x101A3, right
//          tank 0x101A6); the close mark toggles panel window 40 (it opens the window again when
//          it is closed) and returns the host's result.
// State:   the start-up flag (8-bit, 1 until the left-tank event has been sent at the first
//          PRE_INITIALIZE of any instance, then 0 for as long as the module stays loaded).
#include "behaviours.h"
#include "element_rows.h"
#include "solmen3_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_FUEL_SELECTOR = 307;  // delivered as an integer

constexpr std::uint32_t KEY_FUEL_LEFT = 0x101A5;
constexpr std::uint32_t KEY_FUEL_OFF = 0x101A3;
constexpr std::uint32_t KEY_FUEL_RIGHT = 0x101A6;

constexpr std::uint32_t WINDOW_FUEL = 40;

// Handle images, as offsets from the first.
constexpr double HANDLE_OFF = 0;
constexpr double HANDLE_LEFT = 1;
constexpr double HANDLE_RIGHT = 2;

std::int8_t startup_pending = 1;  // 1 until the start-up key event has been sent

// OFF only for 0 and RIGHT TANK only for 3; every other selector value shows LEFT TANK.
double FSAPI fuel_selector_handle(ELEMENT_ICON* element) {
    const std::uint32_t selector = var_uint32(element->source_var.var_value);
    if (selector == 0) return HANDLE_OFF;
    if (selector == 3) return HANDLE_RIGHT;
    return HANDLE_LEFT;
}

extern ELEMENT_ICON handle;
// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE placard = static_image({256, {0, 0}, T, none}, elements<handle>);
ELEMENT_ICON handle = icon({322, {79, 78}, T | E, none, TOKEN_FUEL_SELECTOR,
    fuel_selector_handle, 3});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB2D),
        mouse_key_area(50, 50, 90, 90, HAND, LEFT_CLICK, KEY_FUEL_LEFT),
        mouse_key_area(50, 160, 90, 90, HAND, LEFT_CLICK, KEY_FUEL_OFF),
        mouse_key_area(160, 50, 90, 90, HAND, LEFT_CLICK, KEY_FUEL_RIGHT),
        mouse_area(270, 10, 25, 30, HAND, LEFT_CLICK, window_toggle_click<WINDOW_FUEL>),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 306, 290));

}  // namespace

GAUGEHDR gauge_panel_fuel =
    gauge_header("PanelFuel", elements<placard>, 500, mouse,
                 once_at_first_initialize<startup_pending, send_key_event<KEY_FUEL_LEFT, 1>>);
