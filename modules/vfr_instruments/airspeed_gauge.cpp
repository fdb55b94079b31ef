// "Asi" of SolmenVFR: the airspeed indicator's rows in one chain (face, needle, readout on top),
// with a three-digit green readout of the airspeed in the upper left of the dial.
//
// Clicks:  the lower part of the dial (y 140..239) switches the readout on and off (returns 0).
// State:   the readout switch (8-bit, 0 = readout blank), shared by every instance of the gauge
//          in the module, never reset; the empty text the readout shows while it is off.
#include "airspeed.h"
#include "behaviours.h"
#include "solmenvfr_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

std::int8_t readout_switch = 0;  // 1 while the readout is shown
constexpr char empty_text[] = "";

// The airspeed (token 61), unclamped and truncated toward zero, with "%3d" while the switch is on;
// outside -99..999 the overflow mark. Returns the airspeed unchanged.
double FSAPI airspeed_readout(ELEMENT_STRING* element) {
    const double knots = var_float64(element->source_var[0].var_value);
    if (readout_on(element, readout_switch, empty_text))
        write_truncated(element->string, element->char_count, "%3d", knots);
    return knots;
}

extern ELEMENT_NEEDLE pointer;
extern ELEMENT_STRING readout;

// clang-format off
// Columns: string {position, flags, failures, tokens, callback, box, chars, colours, weight,
//                  highlights, special}
ELEMENT_STATIC_IMAGE face = static_image(airspeed_rows::face, elements<pointer>);
ELEMENT_NEEDLE pointer = needle(airspeed_rows::pointer, elements<readout>);
ELEMENT_STRING readout = string({{30, 20}, T | E | B, none, {TOKEN_AIRSPEED}, airspeed_readout,
    {90, 50}, 3, green_readout, FW_NORMAL});
// clang-format on

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB02),
    mouse_area(0, 140, 300, 100, HAND, LEFT_CLICK, flip_click<readout_switch>),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 302, 302));

}  // namespace

GAUGEHDR gauge_asi = gauge_header("Asi", elements<face>, 115, mouse);
