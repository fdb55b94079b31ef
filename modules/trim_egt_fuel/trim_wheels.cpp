// "TrimVmove" and "TrimHmove": the elevator and rudder trim wheels, one ribbed wheel seen
// edge-on, upright and on its side.
//
// Shows:   the wheel in one of its phases; it steps one phase per update in which its trim moved,
//          forward while the trim falls and backward while it rises, whatever the size of the
//          change. The icon declares five images from its first id; the module carries the
//          wheel at that id and at id + 2 .. id + 5 (no id + 1).
// Reads:   token 783 (elevator trim) or 787 (rudder trim), looked up by the frame counter.
// Clicks:  "TrimVmove": upper half sends key event 0x10047, lower half 0x1004F (value 0, through
//          module callbacks); "TrimHmove": left half 0x102E6, right half 0x102E7 (key-event
//          areas). All four repeat while held; the 20-pixel band between the halves and the
//          strip past 920 take no click.
// State:   per wheel: its token record, the frame limit (5), the frame index, the last trim
//          value and a started flag. All instances of a wheel share them.
#include "behaviours.h"
#include "element_rows.h"
#include "solmen7_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_ELEVATOR_TRIM = 783;
constexpr std::uint32_t TOKEN_RUDDER_TRIM = 787;

// The statics of one wheel's frame counter, with their initial values.
struct TrimWheelStatics {
    MODULE_VAR trim;          // the trim token, read through lookup_var
    std::int8_t frame_limit;  // the highest frame index; never changed
    std::int8_t frame;        // the frame shown
    double last_trim;         // the trim value seen at the previous call
    std::int8_t started;      // 1 from the first call on
};

TrimWheelStatics elevator_wheel = {module_var(TOKEN_ELEVATOR_TRIM), 5, 0, 0.0, 0};
TrimWheelStatics rudder_wheel = {module_var(TOKEN_RUDDER_TRIM), 5, 0, 0.0, 0};

// The icon callback of a wheel: the first call only records the trim and shows frame 0; after
// that a falling trim steps the frame forward (0..5, then 0), a rising one backward (0, 5..1),
// an unchanged one (or NaN, which compares neither way) leaves it.
template <TrimWheelStatics& W>
double FSAPI trim_wheel_frame(ELEMENT_ICON*) {
    panels()->lookup_var(&W.trim);
    const double trim = var_float64(W.trim.var_value);
    if (W.started == 0) {
        W.last_trim = trim;
        W.started = 1;
        return 0;
    }
    if (trim < W.last_trim) {
        W.frame = wrap_to_i8(W.frame + 1);
        if (W.frame == W.frame_limit + 1) W.frame = 0;
    } else if (trim > W.last_trim) {
        W.frame = wrap_to_i8(W.frame - 1);
        if (W.frame == -1) W.frame = W.frame_limit;
    }
    W.last_trim = trim;
    return W.frame;
}

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
extern ELEMENT_ICON vertical_wheel;
ELEMENT_STATIC_IMAGE vertical_area = static_image({256, {0, 0}, T, none}, elements<vertical_wheel>);
ELEMENT_ICON vertical_wheel = icon({257, {0, 0}, T, none, 0, trim_wheel_frame<elevator_wheel>, 5});

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT vertical_mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB53),
        mouse_area(0, 0, 70, 450, UP, LEFT_CLICK_REPEAT, key_event_click<0x10047, 0>),
        mouse_area(0, 470, 70, 450, DOWN, LEFT_CLICK_REPEAT, key_event_click<0x1004F, 0>),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(vertical_mouse, 70, 931));

extern ELEMENT_ICON horizontal_wheel;
ELEMENT_STATIC_IMAGE horizontal_area = static_image({512, {0, 0}, T, none}, elements<horizontal_wheel>);
ELEMENT_ICON horizontal_wheel = icon({513, {0, 0}, T, none, 0, trim_wheel_frame<rudder_wheel>, 5});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT horizontal_mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB78),
        mouse_key_area(0, 0, 450, 70, HAND, LEFT_CLICK_REPEAT, 0x102E6),
        mouse_key_area(470, 0, 450, 70, HAND, LEFT_CLICK_REPEAT, 0x102E7),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(horizontal_mouse, 931, 70));
// clang-format on

}  // namespace

GAUGEHDR gauge_elevator_trim_wheel =
    gauge_header("TrimVmove", elements<vertical_area>, 20, vertical_mouse);
GAUGEHDR gauge_rudder_trim_wheel =
    gauge_header("TrimHmove", elements<horizontal_area>, 200, horizontal_mouse);
