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

constexpr std::uint32_t KEY_KOHLSMAN_DEC = 0x1015C;
constexpr std::uint32_t KEY_KOHLSMAN_INC = 0x1015B;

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

constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB07),
    mouse_area(0, 130, 300, 100, HAND, LEFT_CLICK, readout_switch_click<altimeter_readout_switch>),
    mouse_group(6, 241, 64, 64, 0xAB08),  // pressure-setting knob
    mouse_key_area(0, 0, 32, 64, DOWN, LEFT_CLICK_REPEAT, KEY_KOHLSMAN_DEC),
    mouse_key_area(32, 0, 32, 64, UP, LEFT_CLICK_REPEAT, KEY_KOHLSMAN_INC),
    mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 307, 311));

}  // namespace

GAUGEHDR gauge_altimeter = gauge_header("Altimetro", elements<face>, 115, mouse);
