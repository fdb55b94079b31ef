// "Egt": the exhaust gas temperature indicator, graduated in 25 °F divisions.
//
// Shows:   a white pointer at the exhaust gas temperature, 500 to 1700 °F, and a yellow-green
//          reference pointer the pilot sets; the lower face with its knob covers both pivots.
// Reads:   token 413, the exhaust gas temperature in degrees Rankine.
// Clicks:  the knob's left half moves the reference down one step of 512, its right half up
//          one step (0 to 16384, 33 positions); both repeat while held.
// State:   the reference value, 8192 (mid-arc) at load; every instance shows the same one.
#include "conversions.h"
#include "element_rows.h"
#include "solmen7_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_EGT_RANKINE = 413;
constexpr double RANKINE_TO_FAHRENHEIT = 459.67;
constexpr double REFERENCE_STEP = 512;
constexpr double REFERENCE_MAX = 16384;

double egt_reference = 8192.0;

// Token 413 in °F, clamped to the scale's 500..1700 (NaN gives 500).
double FSAPI egt_needle(ELEMENT_NEEDLE* element) {
    const double fahrenheit = var_float64(element->source_var.var_value) - RANKINE_TO_FAHRENHEIT;
    return clamp_value(fahrenheit, 500, 1700);
}

double FSAPI reference_pointer(ELEMENT_NEEDLE*) {
    return egt_reference;
}

// One step of the reference, kept within 0..16384; returns 0.
template <int Direction>
BOOL FSAPI move_reference(PIXPOINT*, std::uint32_t) {
    egt_reference = clamp_value(egt_reference + Direction * REFERENCE_STEP, 0, REFERENCE_MAX);
    return 0;
}

constexpr NONLINEARITY egt_table[] = {
    {{50, 140}, 500, 0},
    {{147, 83}, 1100, 0},
    {{241, 120}, 1700, 0},
};
static_assert(ascending_values(egt_table));

constexpr NONLINEARITY reference_table[] = {
    {{67, 119}, 0, 0},
    {{241, 120}, REFERENCE_MAX, 0},
};
static_assert(ascending_values(reference_table));

// Each element is the single child of the one before: the lower face over both pointers.
// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
extern ELEMENT_NEEDLE egt_pointer, reference;
extern ELEMENT_STATIC_IMAGE lower_face;
ELEMENT_STATIC_IMAGE face = static_image({321, {0, 0}, T, none}, elements<egt_pointer>);
ELEMENT_NEEDLE egt_pointer = needle({323, {148, 225}, {-31, 13}, T | E,
    failures<ELECTRICAL_PANELS / ZERO, ENGINE / ZERO>, TOKEN_EGT_RANKINE, egt_needle, egt_table, 6},
    elements<reference>);
ELEMENT_NEEDLE reference = needle({324, {148, 225}, {-45, 6}, T | E, none, 0,
    reference_pointer, reference_table, 6}, elements<lower_face>);
ELEMENT_STATIC_IMAGE lower_face = static_image({325, {0, 0}, T | E, none});

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB1D),
        mouse_group(130, 200, 60, 60, 0xAB1D),  // the adjusting knob
            mouse_area(0, 0, 29, 29, DOWN, LEFT_CLICK_REPEAT, move_reference<-1>),
            mouse_area(30, 0, 29, 29, UP, LEFT_CLICK_REPEAT, move_reference<+1>),
        mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 302, 302));
// clang-format on

}  // namespace

GAUGEHDR gauge_egt = gauge_header("Egt", elements<face>, 60, mouse);
