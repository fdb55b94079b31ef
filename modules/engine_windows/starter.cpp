// "start": the five-position key switch (OFF, R, L, BOTH, START), turning clockwise from OFF to
// START. The host steps the key's picture one place per update toward the position it reads.
//
// Reads:   token 132, the key switch position, delivered as a 32-bit unsigned integer.
// Clicks:  the left part sends 0x10062 (toward OFF) once per click; the right part sends 0x10063
//          (toward START) and repeats while held. The strip x 88 to 109 between them takes none.
// State:   none; the position lives in the host.
#include "solmen2_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_KEY_SWITCH = 132;
constexpr std::uint32_t KEY_STARTER_DOWN = 0x10062;
constexpr std::uint32_t KEY_STARTER_UP = 0x10063;
constexpr std::uint32_t POSITION_START = 4;  // the highest position; OFF is 0

// The key's image index: the position 0 to 4; any other value (a negative integer reads as a
// large unsigned one) shows the key at OFF.
double FSAPI key_switch_position(ELEMENT_ICON* element) {
    const std::uint32_t n = var_uint32(element->source_var.var_value);
    if (n > POSITION_START) return 0;
    return n;
}

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
extern ELEMENT_ICON key;
ELEMENT_STATIC_IMAGE face = static_image({384, {0, 0}, T, none}, elements<key>);
ELEMENT_ICON key = icon({386, {0, 0}, T | E, failures<ENGINE / NONE>, TOKEN_KEY_SWITCH,
    key_switch_position, 5, ICON_SWITCH_TYPE_STEP_TO_USING_RANGE});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB45),
    mouse_key_area(0, 0, 88, 150, DOWN, LEFT_CLICK, KEY_STARTER_DOWN),
    mouse_key_area(110, 0, 88, 150, UP, LEFT_CLICK_REPEAT, KEY_STARTER_UP),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 200, 199));

}  // namespace

GAUGEHDR gauge_start = gauge_header("start", elements<face>, 50, mouse);
