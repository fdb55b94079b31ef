// "GearPos": the landing-gear lever, a white wheel-shaped knob on a transparent frame.
//
// Shows:   the knob high while the lever is up, low while it is down.
// Reads:   token 331, the gear lever position (greater than 0: down).
// Clicks:  the upper part sends 0x1021F (up-arrow cursor), the lower part 0x10220 (down-arrow
//          cursor); the rows between and below them and the two rightmost columns take no click.
// State:   none.
#include "element_rows.h"
#include "solmen3_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_GEAR_LEVER = 331;

constexpr std::uint32_t KEY_GEAR_UP = 0x1021F;
constexpr std::uint32_t KEY_GEAR_DOWN = 0x10220;

// Knob images, as offsets from the first.
constexpr double KNOB_UP = 0;
constexpr double KNOB_DOWN = 1;

// Down for any position above 0; 0, negative values and NaN show the knob up.
double FSAPI gear_lever_knob(ELEMENT_ICON* element) {
    return var_float64(element->source_var.var_value) > 0 ? KNOB_DOWN : KNOB_UP;
}

extern ELEMENT_ICON knob;
// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE frame = static_image({384, {0, 0}, T, none}, elements<knob>);
ELEMENT_ICON knob = icon({386, {0, 0}, T | E, none, TOKEN_GEAR_LEVER, gear_lever_knob, 2});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB30),
        mouse_key_area(0, 2, 65, 50, UP, LEFT_CLICK, KEY_GEAR_UP),
        mouse_key_area(0, 55, 65, 50, DOWN, LEFT_CLICK, KEY_GEAR_DOWN),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 67, 123));

}  // namespace

GAUGEHDR gauge_gear_pos = gauge_header("GearPos", elements<frame>, 80, mouse);
