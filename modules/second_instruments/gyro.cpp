// "Gyro": the directional gyro.
//
// Shows:   behind a round glass with a fixed aircraft outline, a compass card the host turns with
//          the heading (token 84 straight onto the sprite's rotation, no callback: a sprite turns
//          counterclockwise for positive values, which brings the heading to the top), and a
//          notched heading marker on the card's rim at the setting of token 107.
// Reads:   token 107, the heading-marker setting in degrees; token 84, the heading in degrees,
//          by the sprite and by a lookup in the marker callback.
// Clicks:  the left knob sends 0x10156 (left half) and 0x10155 (right half), the right knob
//          0x10158 and 0x10157, which step token 107; both repeat while held. Between the two
//          halves of a knob the column x = 29, and the last column and bottom row of each knob,
//          take no click.
// State:   the heading record, looked up again at every call of the marker callback; the
//          module's only static.
#include "element_rows.h"
#include "tarvicm_gauge_headers.h"
#include "tree_walk.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_HEADING = 84;
constexpr std::uint32_t TOKEN_HEADING_MARKER = 107;

constexpr std::uint32_t KEY_LEFT_KNOB_DEC = 0x10156;
constexpr std::uint32_t KEY_LEFT_KNOB_INC = 0x10155;
constexpr std::uint32_t KEY_HEADING_MARKER_DEC = 0x10158;
constexpr std::uint32_t KEY_HEADING_MARKER_INC = 0x10157;

// Host variable read by lookup_var just before it is read.
MODULE_VAR heading = {.id = TOKEN_HEADING};

// The marker's angle clockwise from twelve o'clock: the setting (token 107) less the heading,
// neither wrapped nor clamped, which puts it on the card's mark for the setting.
double FSAPI heading_marker(ELEMENT_NEEDLE* element) {
    const double setting = var_float64(element->source_var.var_value);
    panels()->lookup_var(&heading);
    return setting - var_float64(heading.var_value);
}

const FAILURE_RECORD* const gyro_failures =
    failures<GAUGE_GYRO_HEADING / FREEZE, VACUUM / FREEZE, ENGINE / FREEZE>;

extern ELEMENT_SPRITE card;
extern ELEMENT_NEEDLE marker;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
//          sprite       {image, position, pivot, flags, failures, x {token, scale},
//                        y {token, scale}, rotation {token, scale}, x callback, y callback,
//                        rotation callback, texture scale}
ELEMENT_STATIC_IMAGE glass = static_image({384, {0, 0}, T, none}, elements<card>);
ELEMENT_SPRITE card = sprite({385, {18, 16}, {150, 150}, T | E | BL, gyro_failures, {0, 0}, {0, 0},
    {TOKEN_HEADING, 1}, nullptr, nullptr, nullptr, {0.95f, 0.95f}}, elements<marker>);
ELEMENT_NEEDLE marker = needle({388, {150, 150}, {15, 130}, T | E | BL, gyro_failures,
    TOKEN_HEADING_MARKER, heading_marker, no_table, 0});
// clang-format on

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB34),
    mouse_group(10, 260, 60, 50, 0xAB35),  // left knob
    mouse_key_area(0, 0, 29, 49, DOWN, LEFT_CLICK_REPEAT, KEY_LEFT_KNOB_DEC),
    mouse_key_area(30, 0, 29, 49, UP, LEFT_CLICK_REPEAT, KEY_LEFT_KNOB_INC),
    mouse_end_group(),
    mouse_group(240, 260, 60, 50, 0xAB33),  // right knob: token 107
    mouse_key_area(0, 0, 29, 49, DOWN, LEFT_CLICK_REPEAT, KEY_HEADING_MARKER_DEC),
    mouse_key_area(30, 0, 29, 49, UP, LEFT_CLICK_REPEAT, KEY_HEADING_MARKER_INC),
    mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 300, 332));

}  // namespace

GAUGEHDR gauge_gyro = gauge_header("Gyro", elements<glass>, 115, mouse);
