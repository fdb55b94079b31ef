// "Vsi": vertical speed indicator.
//
// Shows:   one needle over a face marked VERTICAL SPEED, 100 FEET PER MINUTE, 20 down through 0
//          to 20 up; the scale runs from -2000 to 2000 ft/min, 0 at nine o'clock, climb
//          clockwise over the top.
// Reads:   token 65, the vertical speed in the host's unit (0.769 of it is feet per minute).
// Clicks:  anywhere on the dial but its lowest strip toggles panel window 1007.
// State:   none.
#include "vsi.h"

#include <iterator>

#include "conversions.h"
#include "gauges.h"
#include "tree_walk.h"

namespace {

constexpr std::uint32_t TOKEN_VERTICAL_SPEED = 65;
constexpr std::uint32_t WINDOW_VSI = 1007;

constexpr FAILURE_RECORD face_failures[] = {
    {.key = FAIL_GAUGE_VERTICAL_SPEED, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_SYSTEM_PITOT_STATIC, .action = FAIL_ACTION_ZERO, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

// 0 points to nine o'clock; climb runs clockwise over the top, descent under the bottom.
constexpr NONLINEARITY vertical_speed_table[] = {
    {.pt = {296, 168}, .value = -2000, .degrees = 0},
    {.pt = {244, 263}, .value = -1500, .degrees = 0},
    {.pt = {125, 294}, .value = -1000, .degrees = 0},
    {.pt = {30, 234}, .value = -500, .degrees = 0},
    {.pt = {18, 150}, .value = 0, .degrees = 0},
    {.pt = {28, 65}, .value = 500, .degrees = 0},
    {.pt = {122, 4}, .value = 1000, .degrees = 0},
    {.pt = {242, 35}, .value = 1500, .degrees = 0},
    {.pt = {295, 131}, .value = 2000, .degrees = 0},
};

ELEMENT_NEEDLE needle = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x101,
               .position = {155, 151},
               .offset = {50, 8},
               .next_element = nullptr,
               .failure = nullptr,
               .image_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE},
    .source_var = {.id = TOKEN_VERTICAL_SPEED},
    .update_cb = vertical_speed_needle,
    .nonlinearity = vertical_speed_table,
    .nonlinearity_count = std::size(vertical_speed_table),
    .max_degrees_per_tick = 6,
};

ELEMENT_HEADER* const face_children[] = {&needle.header, nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
               .image_id = 0x100,
               .position = {0, 0},
               .offset = {0, 0},
               .next_element = face_children,
               .failure = face_failures,
               .image_flags = IMAGE_USE_TRANSPARENCY},
};

ELEMENT_HEADER* const elements[] = {&face.header, nullptr};

constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB76),
    mouse_area(0, 0, 300, 230, CURSOR_HAND, MOUSE_LEFTSINGLE, vsi_window_toggle),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 302, 302));

}  // namespace

double FSAPI vertical_speed_needle(ELEMENT_NEEDLE* element) {
    const double feet_per_minute = var_float64(element->source_var.var_value) * 0.769;
    return clamp_value(feet_per_minute, -2000, 2000);
}

BOOL FSAPI vsi_window_toggle(PIXPOINT*, std::uint32_t) {
    return panels()->panel_window_toggle(WINDOW_VSI);
}

GAUGEHDR gauge_vsi = gauge_header("Vsi", elements, 115, mouse);
