// "Altimetro" of TarvicM: Tarvic0's altimeter without the pressure readout and without the dial
// areas; the hundreds pointer is the top of the chain.
//
// Clicks:  only the knob at the lower left, stepping the pressure setting down (left half, key
//          event 0x1015C) or up (right half, 0x1015B) while held.
#include "altimeter.h"
#include "tarvicm_gauge_headers.h"
#include "tree_walk.h"

namespace {
using namespace gauge_table;

extern ELEMENT_SPRITE pressure_card;
extern ELEMENT_NEEDLE ten_thousands, thousands, hundreds;

ELEMENT_STATIC_IMAGE face = static_image(altimeter_rows::face, elements<pressure_card>);
ELEMENT_SPRITE pressure_card = sprite(altimeter_rows::pressure_card, elements<ten_thousands>);
ELEMENT_NEEDLE ten_thousands = needle(altimeter_rows::ten_thousands_pointer, elements<thousands>);
ELEMENT_NEEDLE thousands = needle(altimeter_rows::thousands_pointer, elements<hundreds>);
ELEMENT_NEEDLE hundreds = needle(altimeter_rows::hundreds_pointer);

// Columns: mouse_group(x, y, w, h, help id)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB07),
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
