// "Man": the manifold pressure gauge.
//
// Shows:   manifold pressure in inches of mercury on a needle from 10 (nine o'clock) clockwise
//          over the top to 35 (three o'clock), and as a two-character "%2d" green readout that a
//          click switches on and off.
// Reads:   token 391, manifold pressure in the host's unit (0.014139 of it is inches of mercury).
// Clicks:  upper dial (y 0..129) toggles panel window 1009; lower dial (y 140..239) flips the
//          readout switch and returns its previous value.
// State:   the manifold readout switch (8-bit, 0 = readout blank), shared by every instance of the
//          gauge, never reset.
#include "conversions.h"
#include "engine_dial.h"
#include "tarvic0_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_MANIFOLD_PRESSURE = 391;

constexpr double INHG_PER_HOST_UNIT = 0.014139;

std::int8_t manifold_readout_switch = 0;  // 1 while the readout is shown
constexpr char empty_text[] = "";

// 10 points to nine o'clock; the scale runs clockwise over the top to 35 at three o'clock.
constexpr NONLINEARITY manifold_table[] = {
    {{22, 150}, 10, 0}, {{44, 73}, 15, 0},  {{111, 27}, 20, 0},
    {{190, 28}, 25, 0}, {{256, 75}, 30, 0}, {{278, 150}, 35, 0},
};

// Token 391 in inches of mercury, clamped to the scale's 10..35 (NaN gives 10).
double manifold_inches(double host_value) {
    return clamp_value(host_value * INHG_PER_HOST_UNIT, 10, 35);
}

double FSAPI manifold_needle(ELEMENT_NEEDLE* element) {
    return manifold_inches(var_float64(element->source_var.var_value));
}

// "%2d" of the clamped pressure truncated while the switch is on (10..35 always fits); returns
// the clamped pressure.
double FSAPI manifold_readout(ELEMENT_STRING* element) {
    const double inches = manifold_inches(var_float64(element->source_var[0].var_value));
    if (readout_on(element, manifold_readout_switch, empty_text))
        write_truncated(element->string, element->char_count, "%2d", inches);
    return inches;
}

extern ELEMENT_NEEDLE pointer;
extern ELEMENT_STRING readout;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
ELEMENT_STATIC_IMAGE face = static_image({292, {0, 0}, T, none}, elements<pointer>);
ELEMENT_NEEDLE pointer = needle({293, {150, 150}, {54, 8}, T | E, engine_dial::needle_failures,
    TOKEN_MANIFOLD_PRESSURE, manifold_needle, manifold_table, 6}, elements<readout>);
ELEMENT_STRING readout = string(engine_dial::readout({130, 20}, TOKEN_MANIFOLD_PRESSURE,
    manifold_readout, {60, 50}, 2));

// Columns: mouse_group(x, y, w, h, help id)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB46),
        engine_dial::upper_area,                           // window 1009
        engine_dial::lower_area<manifold_readout_switch>,  // readout switch
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 302, 302));

}  // namespace

GAUGEHDR gauge_manifold = gauge_header("Man", elements<face>, 115, mouse);
