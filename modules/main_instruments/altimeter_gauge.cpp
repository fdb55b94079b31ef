// "Altimetro" of Tarvic0: the altimeter's rows in one chain (face, pressure card, ten-thousands,
// thousands and hundreds pointers, readout on top).
//
// Clicks:  upper dial (y 0..119) toggles panel window 1003; lower dial (y 130..229) flips the
//          readout switch (returns 0); the knob at the lower left steps the pressure setting
//          down (left half, key event 0x1015C) or up (right half, 0x1015B) while held.
#include "altimeter.h"
#include "behaviours.h"
#include "tarvic0_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t WINDOW_ALTIMETER = 1003;

extern ELEMENT_SPRITE pressure_card;
extern ELEMENT_NEEDLE ten_thousands, thousands, hundreds;
extern ELEMENT_STRING readout;

ELEMENT_STATIC_IMAGE face = static_image(altimeter_rows::face, elements<pressure_card>);
ELEMENT_SPRITE pressure_card = sprite(altimeter_rows::pressure_card, elements<ten_thousands>);
ELEMENT_NEEDLE ten_thousands = needle(altimeter_rows::ten_thousands_pointer, elements<thousands>);
ELEMENT_NEEDLE thousands = needle(altimeter_rows::thousands_pointer, elements<hundreds>);
ELEMENT_NEEDLE hundreds = needle(altimeter_rows::hundreds_pointer, elements<readout>);
ELEMENT_STRING readout = string(altimeter_rows::pressure_readout);

// The two dial areas leave the strip y 120..129 without a click.
// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB07),
    mouse_area(0, 0, 300, 120, HAND, LEFT_CLICK, window_toggle_click<WINDOW_ALTIMETER>),
    altimeter_rows::readout_switch_area,
    altimeter_rows::knob_group,  // pressure-setting knob
    altimeter_rows::knob_down,
    altimeter_rows::knob_up,
    mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 307, 311));

}  // namespace

GAUGEHDR gauge_altimeter = gauge_header("Altimetro", elements<face>, 115, mouse);
