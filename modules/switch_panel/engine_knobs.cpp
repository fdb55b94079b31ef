// "PanelC": the engine control panel, three push-pull knobs (throttle black, propeller blue,
// mixture red) and a column of four click spots on the right.
//
// Shows:   each knob slid along its own diagonal by its token, up and to the left as the token
//          rises (at 16383: black 15 left and 40 up, blue 17 and 34, red 32 and 29); the black
//          knob is drawn over the blue and the blue over the red. The host places them.
// Reads:   tokens 128 (black), 129 (blue), 130 (red), the lever positions.
// Clicks:  dragging over a knob: the press sends nothing; each drag report sends the knob's up
//          event when the pointer moved up since the previous report, its down event otherwise
//          (one event per report, whatever the distance). The right-hand spots send 0x1003B,
//          0x1003D, 0x1003F and 0x10043; where the second and third overlap the second wins.
// State:   each knob's y at its latest press or drag report (0 from loading).
#include "behaviours.h"
#include "element_rows.h"
#include "solmen4_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_BLACK_KNOB = 128;
constexpr std::uint32_t TOKEN_BLUE_KNOB = 129;
constexpr std::uint32_t TOKEN_RED_KNOB = 130;

std::int32_t black_knob_last_y = 0;
std::int32_t blue_knob_last_y = 0;
std::int32_t red_knob_last_y = 0;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          slider       {image, position, flags, failures, x {token, scale}, y {token, scale},
//                        x callback, y callback}
extern ELEMENT_SLIDER red_knob, blue_knob, black_knob;
ELEMENT_STATIC_IMAGE panel = static_image({272, {0, 0}, T, none}, elements<red_knob>);
ELEMENT_SLIDER red_knob = slider({278, {327, 253}, T | E, none,
    {TOKEN_RED_KNOB, -0.001953244}, {TOKEN_RED_KNOB, -0.001770128}}, elements<blue_knob>);
ELEMENT_SLIDER blue_knob = slider({276, {192, 261}, T | E, none,
    {TOKEN_BLUE_KNOB, -0.001037661}, {TOKEN_BLUE_KNOB, -0.002075322}}, elements<black_knob>);
ELEMENT_SLIDER black_knob = slider({274, {57, 271}, T | E, none,
    {TOKEN_BLACK_KNOB, -0.000915583}, {TOKEN_BLACK_KNOB, -0.002441555}});

//                                                                        knob last y         up       down
// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT panel_mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_group(0, 180, 380, 170, 0xAB20),
            mouse_area(30, 50, 110, 124, HAND, LEFT_CLICK_DRAG, drag_events_click<black_knob_last_y, 0x1003E, 0x10042>),
            mouse_area(160, 50, 120, 124, HAND, LEFT_CLICK_DRAG, drag_events_click<blue_knob_last_y, 0x100E9, 0x100EB>),
            mouse_area(280, 50, 160, 124, HAND, LEFT_CLICK_DRAG, drag_events_click<red_knob_last_y, 0x100EF, 0x100F1>),
        mouse_end_group(),
        mouse_group(410, 0, 61, 171, 0xAB7D),
            mouse_key_area(5, 25, 60, 30, HAND, LEFT_CLICK, 0x1003B),
            mouse_key_area(5, 60, 60, 30, HAND, LEFT_CLICK, 0x1003D),
            mouse_key_area(5, 80, 60, 30, HAND, LEFT_CLICK, 0x1003F),
            mouse_key_area(5, 140, 60, 30, HAND, LEFT_CLICK, 0x10043),
        mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(panel_mouse, 508, 355));
// clang-format on

}  // namespace

GAUGEHDR gauge_engine_knobs = gauge_header("PanelC", elements<panel>, 508, panel_mouse);
