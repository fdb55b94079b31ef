// "Flap" and "FlapTrimInd": the flap lever and the combined flap and elevator-trim indicator.
//
// "Flap"
// Shows:   the lever in its bezel: image 290 (up) at token 328 = 0, 291 (halfway) at 8192, 292
//          (down) at 16384. Any other whole value is used as the image index itself, which names
//          no image, so the lever disappears between the detents.
// Reads:   token 328, the flap lever position, truncated toward zero.
// Clicks:  the upper zone (20, 0, 80 x 45) sends key event 0x100DF with the down-arrow cursor, the
//          lower zone (20, 55, 80 x 45) 0x100DE with the up-arrow cursor; the band y 45..54, the
//          strips left of x 20 and right of x 99 and the rows from y 100 take no click.
//
// "FlapTrimInd"
// Shows:   two scales; a grey pointer on the right one at y 32 + 0.010681152 x token 328 (32 at
//          flaps up, 207 fully down), the same pointer on the left one at y 116 + 272.0588235 x
//          token 783 (down for positive trim). The host places both.
// Clicks:  none, and no help id.
//
// State:   none.
#include "conversions.h"
#include "element_rows.h"
#include "solmen4_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_FLAP_LEVER = 328;
constexpr std::uint32_t TOKEN_ELEVATOR_TRIM = 783;

// The detent values of the lever and the images they show.
constexpr std::int32_t FLAPS_HALF = 8192;
constexpr std::int32_t FLAPS_DOWN = 16384;

// The lever's image index: 0, 1 or 2 at the three detents, any other value as it is.
double FSAPI flap_lever_image(ELEMENT_ICON* element) {
    const std::int32_t n = truncate_to_i32(var_float64(element->source_var.var_value));
    if (n == 0) return 0;
    if (n == FLAPS_HALF) return 1;
    if (n == FLAPS_DOWN) return 2;
    return n;
}

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
//          slider       {image, position, flags, failures, x {token, scale}, y {token, scale},
//                        x callback, y callback}
extern ELEMENT_ICON lever;
ELEMENT_STATIC_IMAGE bezel = static_image({279, {0, 0}, T, none}, elements<lever>);
ELEMENT_ICON lever = icon({290, {0, 0}, T | E, none, TOKEN_FLAP_LEVER, flap_lever_image, 3});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT lever_mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB7D),
        mouse_key_area(20, 0, 80, 45, DOWN, LEFT_CLICK, 0x100DF),
        mouse_key_area(20, 55, 80, 45, UP, LEFT_CLICK, 0x100DE),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(lever_mouse, 115, 116));

extern ELEMENT_SLIDER flap_pointer, trim_pointer;
ELEMENT_STATIC_IMAGE scales = static_image({294, {0, 0}, T, none}, elements<flap_pointer, trim_pointer>);
ELEMENT_SLIDER flap_pointer = slider({295, {32, 32}, T | E, none,
    {0, 0}, {TOKEN_FLAP_LEVER, 0.010681152}});
ELEMENT_SLIDER trim_pointer = slider({295, {2, 116}, T | E, none,
    {0, 0}, {TOKEN_ELEVATOR_TRIM, 272.0588235}});
// clang-format on

}  // namespace

GAUGEHDR gauge_flap_lever = gauge_header("Flap", elements<bezel>, 115, lever_mouse);
GAUGEHDR gauge_flap_trim_indicator =
    gauge_header("FlapTrimInd", elements<scales>, 56, help_only_mouse<0>);
