// "SWtrim": the elevator-trim rocker of the switch row (PUSH ON / ELEV TRIM), whose state belongs
// to the module and is kept in step with the named variable "var_perillatrim" (units "number":
// 0 off, 1 on) that another component of the aircraft registers.
//
// Shows:   image 390 (off) or 391 (on) after the switch state; any other state names no image.
// Clicks:  the whole switch flips the state at once (the click returns the state it had); the
//          next update writes the new state to the variable.
// Reads:   the variable at every update without a pending click; a value other than the one last
//          written or read becomes the state (truncated toward zero, low 8 bits as a signed byte),
//          with no write back.
// State:   the shown and synced states (8-bit), the value last exchanged with the variable, and
//          the ids of the latest lookups. They are shared by every placed instance.
#include "behaviours.h"
#include "element_rows.h"
#include "solmen4_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr const char* TRIM_VARIABLE = "var_perillatrim";
constexpr const char* TRIM_UNITS = "number";

std::int8_t trim_switch_state = 0;  // the position shown: 0 off, 1 on
std::int8_t synced_trim_state = 0;  // the position last exchanged with the variable
double known_trim_value = 0.0;      // the variable's value as last written or read
std::int32_t trim_variable_id = 0;  // from the latest lookup; 0 before any
std::int32_t trim_units_id = 0;     // from the latest lookup; 0 before any

// The gauge callback, at every PANEL_SERVICE_PRE_UPDATE: a pending click is written (with the id
// of the latest lookup) and nothing is read in that update; otherwise the ids are looked up
// afresh and an outside change of the variable is taken into both states. A NaN never equals
// the known value, so it is taken (as 0) at every update.
void FSAPI trim_switch_sync(GAUGEHDR*, std::int32_t service_id, void*) {
    if (service_id != PANEL_SERVICE_PRE_UPDATE) return;
    if (trim_switch_state != synced_trim_state) {
        synced_trim_state = trim_switch_state;
        known_trim_value = trim_switch_state;
        panels()->set_named_variable_value(trim_variable_id, known_trim_value);
        return;
    }
    trim_units_id = panels()->get_units_enum(TRIM_UNITS);
    trim_variable_id = panels()->check_named_variable(TRIM_VARIABLE);
    const double r = panels()->get_named_variable_typed_value(trim_variable_id, trim_units_id);
    if (r == known_trim_value) return;
    known_trim_value = r;
    synced_trim_state = wrap_to_i8(truncate_to_i32(r));
    trim_switch_state = synced_trim_state;
}

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
extern ELEMENT_ICON rocker;
ELEMENT_STATIC_IMAGE frame = static_image({337, {0, 0}, T, none}, elements<rocker>);
ELEMENT_ICON rocker = icon({390, {0, 0}, T | E, none, 0, static_icon<trim_switch_state>, 2});

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT rocker_mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_tooltip("Push on Elev Trim"),
        mouse_area(0, 0, 115, 292, HAND, LEFT_CLICK, flip_click_previous<trim_switch_state>),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(rocker_mouse, 115, 292));
// clang-format on

}  // namespace

GAUGEHDR gauge_trim_switch =
    gauge_header("SWtrim", elements<frame>, 30, rocker_mouse, trim_switch_sync);
