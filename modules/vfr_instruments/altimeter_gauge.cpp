// "Altimetro" of SolmenVFR: Tarvic0's altimeter with its readout near the top of the dial, drawn
// whatever fails, and no window toggle over the upper part of the dial.
//
// Clicks:  lower dial (y 130..229) flips this module's readout switch (returns 0); the upper dial
//          answers no click; the knob at the lower left steps the pressure setting down (left
//          half, key event 0x1015C) or up (right half, 0x1015B) while held.
// State:   altimeter.cpp compiled into this module: its readout switch is SolmenVFR's own, apart
//          from Tarvic0's.
#include "altimeter.h"
#include "behaviours.h"
#include "solmenvfr_gauge_headers.h"

namespace {
using namespace gauge_table;

extern ELEMENT_SPRITE pressure_card;
extern ELEMENT_NEEDLE ten_thousands, thousands, hundreds;
extern ELEMENT_STRING readout;

// clang-format off
ELEMENT_STATIC_IMAGE face = static_image(altimeter_rows::face, elements<pressure_card>);
ELEMENT_SPRITE pressure_card = sprite(altimeter_rows::pressure_card, elements<ten_thousands>);
ELEMENT_NEEDLE ten_thousands = needle(altimeter_rows::ten_thousands_pointer, elements<thousands>);
ELEMENT_NEEDLE thousands = needle(altimeter_rows::thousands_pointer, elements<hundreds>);
ELEMENT_NEEDLE hundreds = needle(altimeter_rows::hundreds_pointer, elements<readout>);
ELEMENT_STRING readout = string(changed(altimeter_rows::pressure_readout, [](StringRow& r) {
    r.position = {80, 20};  // near the top of the dial
    r.failures = none;      // drawn, when switched on, whatever fails
}));
// clang-format on

// Columns: mouse_group(x, y, w, h, help id)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB07),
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
