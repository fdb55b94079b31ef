// "fuelWL" and "fuelWR": the left and right tank fuel gauges, dials of 0 to 30 U.S. gallons.
//
// Shows:   a grey pointer at the tank's quantity, clamped to 0..30 (NaN gives 0), over a face
//          reading FUEL, U.S. GAL., LEFT or RIGHT.
// Reads:   token 304 (left tank) or 303 (right tank), in U.S. gallons.
// Clicks:  anywhere in the 90 x 90 area toggles panel window 1011; the outer band takes none.
// State:   none.
//
// "fuelWR" is "fuelWL" with its own face, token and help id.
#include "behaviours.h"
#include "conversions.h"
#include "element_rows.h"
#include "solmen7_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_FUEL_LEFT = 304;
constexpr std::uint32_t TOKEN_FUEL_RIGHT = 303;
constexpr std::uint32_t WINDOW_FUEL = 1011;

// The tank's quantity clamped to the scale's 0..30 gallons.
double FSAPI fuel_needle(ELEMENT_NEEDLE* element) {
    return clamp_value(var_float64(element->source_var.var_value), 0, 30);
}

// The pivot is at (47, 49); empty at the lower left, full at the lower right.
constexpr NONLINEARITY fuel_table[] = {
    {{18, 80}, 0, 0},  {{4, 54}, 10, 0},  {{28, 10}, 15, 0},
    {{69, 11}, 20, 0}, {{91, 46}, 25, 0}, {{78, 80}, 30, 0},
};
static_assert(ascending_values(fuel_table));

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
constexpr StaticRow left_face = {337, {0, 0}, T, none};
constexpr NeedleRow left_pointer = {340, {47, 49}, {23, 13}, T | E,
    failures<ELECTRICAL_PANELS / ZERO, GAUGE_FUEL_INDICATORS / FREEZE>, TOKEN_FUEL_LEFT,
    fuel_needle, fuel_table, 6};

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
template <std::uint32_t HelpId>
constexpr MOUSERECT fuel_mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_group(0, 0, 98, 98, HelpId),
            mouse_area(0, 0, 90, 90, HAND, LEFT_CLICK, window_toggle_click<WINDOW_FUEL>),
        mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(fuel_mouse<0xAB29>, 100, 100));

extern ELEMENT_NEEDLE left_needle, right_needle;
ELEMENT_STATIC_IMAGE left_dial = static_image(left_face, elements<left_needle>);
ELEMENT_NEEDLE left_needle = needle(left_pointer);

ELEMENT_STATIC_IMAGE right_dial = static_image(
    changed(left_face, [](StaticRow& r) { r.image = 339; }), elements<right_needle>);
ELEMENT_NEEDLE right_needle =
    needle(changed(left_pointer, [](NeedleRow& r) { r.var = TOKEN_FUEL_RIGHT; }));
// clang-format on

}  // namespace

GAUGEHDR gauge_fuel_left = gauge_header("fuelWL", elements<left_dial>, 70, fuel_mouse<0xAB29>);
GAUGEHDR gauge_fuel_right = gauge_header("fuelWR", elements<right_dial>, 70, fuel_mouse<0xAB2A>);
