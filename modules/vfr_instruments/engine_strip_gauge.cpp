// "EngineL" and "EngineR" of SolmenVFR: the engine strip's rows as they are, each gauge a chain
// of face, three needles and the overlay that hides their pivots.
#include "engine_strip.h"
#include "solmenvfr_gauge_headers.h"

namespace {
using namespace engine_strip_rows;

namespace left {
extern ELEMENT_NEEDLE oil_temperature_needle;
extern ELEMENT_NEEDLE cylinder_head_temperature_needle;
extern ELEMENT_NEEDLE oil_pressure_needle;
extern ELEMENT_STATIC_IMAGE overlay;

// clang-format off
ELEMENT_STATIC_IMAGE face = static_image(left_face, elements<oil_temperature_needle>);
ELEMENT_NEEDLE oil_temperature_needle = needle(oil_temperature,
    elements<cylinder_head_temperature_needle>);
ELEMENT_NEEDLE cylinder_head_temperature_needle = needle(cylinder_head_temperature,
    elements<oil_pressure_needle>);
ELEMENT_NEEDLE oil_pressure_needle = needle(oil_pressure, elements<overlay>);
ELEMENT_STATIC_IMAGE overlay = static_image(left_overlay);
// clang-format on
}  // namespace left

namespace right {
extern ELEMENT_NEEDLE left_fuel_needle;
extern ELEMENT_NEEDLE fuel_pressure_needle;
extern ELEMENT_NEEDLE right_fuel_needle;
extern ELEMENT_STATIC_IMAGE overlay;

// clang-format off
ELEMENT_STATIC_IMAGE face = static_image(right_face, elements<left_fuel_needle>);
ELEMENT_NEEDLE left_fuel_needle = needle(left_fuel, elements<fuel_pressure_needle>);
ELEMENT_NEEDLE fuel_pressure_needle = needle(fuel_pressure, elements<right_fuel_needle>);
ELEMENT_NEEDLE right_fuel_needle = needle(right_fuel, elements<overlay>);
ELEMENT_STATIC_IMAGE overlay = static_image(right_overlay);
// clang-format on
}  // namespace right

}  // namespace

GAUGEHDR gauge_engine_left =
    gauge_header("EngineL", elements<left::face>, 250, engine_strip_rows::mouse);
GAUGEHDR gauge_engine_right =
    gauge_header("EngineR", elements<right::face>, 250, engine_strip_rows::mouse);
