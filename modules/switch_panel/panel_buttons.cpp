// "SWpanel0" and "SWpanel1": two round push buttons whose on/off state belongs to the module alone.
//
// Shows:   image 305 (off) or 306 (on) after the button's state.
// Clicks:  the whole button (100 x 100) flips its state; nothing is sent to the host.
// State:   one 8-bit state per button (0 off, 1 on) from loading on; every placed instance of a
//          button shows the same state, and the two buttons flip independently.
#include "behaviours.h"
#include "element_rows.h"
#include "solmen4_gauge_headers.h"

namespace {
using namespace gauge_table;

std::int8_t panel_button_0_state = 0;
std::int8_t panel_button_1_state = 0;

// The records of one button, over its state.
// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
template <std::int8_t& State>
ELEMENT_ICON button = icon({305, {0, 0}, T | E, none, 0, static_icon<State>, 2});
template <std::int8_t& State>
ELEMENT_STATIC_IMAGE frame = static_image({304, {0, 0}, T, none}, elements<button<State>>);

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
template <std::int8_t& State>
constexpr MOUSERECT button_mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_area(0, 0, 100, 100, HAND, LEFT_CLICK, flip_click<State>),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on

}  // namespace

GAUGEHDR gauge_panel_button_0 = gauge_header("SWpanel0", elements<frame<panel_button_0_state>>, 70,
                                             button_mouse<panel_button_0_state>);
GAUGEHDR gauge_panel_button_1 = gauge_header("SWpanel1", elements<frame<panel_button_1_state>>, 70,
                                             button_mouse<panel_button_1_state>);
