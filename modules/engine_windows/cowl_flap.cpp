// "CowlFlap": the push-pull cowl flap knob (COWL FLAPS PULL OPEN), shown pushed in, partly pulled
// or pulled fully out.
//
// Reads:   token 395, the cowl flap position (0 closed to 1 fully open).
// Clicks:  the top of the knob sends 0x102C3, the knob face 0x102C4; once per click each.
// State:   none.
#include <cmath>

#include "solmen2_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_COWL_FLAP = 395;
constexpr std::uint32_t KEY_COWL_FLAP_UP = 0x102C3;
constexpr std::uint32_t KEY_COWL_FLAP_DOWN = 0x102C4;

// Fully open (exactly 1) shows the knob pulled out (2); closed shows it pushed in (0), for either
// zero and for a value that is not a number; anything else shows it partly pulled (1).
double FSAPI cowl_flap_knob(ELEMENT_ICON* element) {
    const double v = var_float64(element->source_var.var_value);
    if (v == 1.0) return 2;
    if (v == 0 || std::isnan(v)) return 0;
    return 1;
}

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
extern ELEMENT_ICON knob;
ELEMENT_STATIC_IMAGE panel = static_image({272, {0, 0}, T, none}, elements<knob>);
ELEMENT_ICON knob = icon({274, {0, 0}, T | E, none, TOKEN_COWL_FLAP, cowl_flap_knob, 3,
    ICON_SWITCH_TYPE_SET_CUR_ICON});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB19),
    mouse_key_area(0, 0, 70, 30, UP, LEFT_CLICK, KEY_COWL_FLAP_UP),
    mouse_key_area(0, 70, 70, 50, DOWN, LEFT_CLICK, KEY_COWL_FLAP_DOWN),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 142, 185));

}  // namespace

GAUGEHDR gauge_cowl_flap = gauge_header("CowlFlap", elements<panel>, 142, mouse);
