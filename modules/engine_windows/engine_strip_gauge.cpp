// "EngineL" and "EngineR" of Solmen2: the engine strip's rows with this module's artwork (lighter
// faces, its own needle and bezel overlay), and a click on "EngineR" above its bottom four rows
// toggles panel window 1011.
#include "behaviours.h"
#include "engine_strip.h"
#include "solmen2_gauge_headers.h"

namespace {
using namespace engine_strip_rows;

constexpr std::uint32_t WINDOW_ENGINE_PAGE = 1011;

// This module's own bitmaps, the only change it makes to the shared rows.
constexpr std::int32_t LEFT_FACE = 260;   // 800 x 119
constexpr std::int32_t RIGHT_FACE = 263;  // 800 x 119
constexpr std::int32_t NEEDLE = 262;      // 108 x 11, all six needles
constexpr std::int32_t OVERLAY = 261;     // 800 x 119, both gauges

constexpr StaticRow face_of(StaticRow row, std::int32_t image) {
    return changed(row, [image](StaticRow& r) { r.image = image; });
}
constexpr NeedleRow with_needle(NeedleRow row) {
    return changed(row, [](NeedleRow& r) { r.image = NEEDLE; });
}

namespace left {
extern ELEMENT_NEEDLE oil_temperature_needle;
extern ELEMENT_NEEDLE cylinder_head_temperature_needle;
extern ELEMENT_NEEDLE oil_pressure_needle;
extern ELEMENT_STATIC_IMAGE overlay;

// clang-format off
ELEMENT_STATIC_IMAGE face = static_image(face_of(left_face, LEFT_FACE),
    elements<oil_temperature_needle>);
ELEMENT_NEEDLE oil_temperature_needle = needle(with_needle(oil_temperature),
    elements<cylinder_head_temperature_needle>);
ELEMENT_NEEDLE cylinder_head_temperature_needle = needle(with_needle(cylinder_head_temperature),
    elements<oil_pressure_needle>);
ELEMENT_NEEDLE oil_pressure_needle = needle(with_needle(oil_pressure), elements<overlay>);
ELEMENT_STATIC_IMAGE overlay = static_image(face_of(left_overlay, OVERLAY));
// clang-format on
}  // namespace left

namespace right {
extern ELEMENT_NEEDLE left_fuel_needle;
extern ELEMENT_NEEDLE fuel_pressure_needle;
extern ELEMENT_NEEDLE right_fuel_needle;
extern ELEMENT_STATIC_IMAGE overlay;

// clang-format off
ELEMENT_STATIC_IMAGE face = static_image(face_of(right_face, RIGHT_FACE),
    elements<left_fuel_needle>);
ELEMENT_NEEDLE left_fuel_needle = needle(with_needle(left_fuel), elements<fuel_pressure_needle>);
ELEMENT_NEEDLE fuel_pressure_needle = needle(with_needle(fuel_pressure),
    elements<right_fuel_needle>);
ELEMENT_NEEDLE right_fuel_needle = needle(with_needle(right_fuel), elements<overlay>);
ELEMENT_STATIC_IMAGE overlay = static_image(face_of(right_overlay, OVERLAY));

// The right gauge's group holds one area over all but the bottom four rows.
// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
    mouse_area(0, 0, 800, 115, HAND, LEFT_CLICK, window_toggle_click<WINDOW_ENGINE_PAGE>),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 800, 119));
}  // namespace right

}  // namespace

GAUGEHDR gauge_engine_left =
    gauge_header("EngineL", elements<left::face>, 250, engine_strip_rows::mouse);
GAUGEHDR gauge_engine_right = gauge_header("EngineR", elements<right::face>, 250, right::mouse);
