// "hsi": horizontal situation indicator.
//
// Shows:   about the centre (175, 180) a compass card turning with the heading under a fixed
//          lubber mark, a rim marker, the course arrow with its dot plate, TO and FROM arrows, a
//          deviation bar seen through a round window with the aircraft symbol; a glideslope
//          pointer and GS flag at the left edge; a NAV flag turning with the selected course; two
//          knob faces; two three-digit readouts along the top (selected course green, token 107
//          yellow).
// Reads:   tokens 84 (heading), 855 (rim marker), 854 (course), 43 (TO/FROM, an integer),
//          40 (lateral deviation), 850 (vertical deviation), 852, 45 (selected course), 107,
//          and through lookups 44 (glideslope received), 848 (source selector) and 831.
// Clicks:  upper dial toggles panel window 1006; lower dial switches both readouts on or off;
//          the left knob steps the selected course (0x1007E down, 0x1007F up), the right knob
//          token 107 (0x10158 down, 0x10157 up), repeating while held.
// State:   the readout switch (8-bit, 0 = readouts blank), never reset; the hidden flags of the
//          TO arrow, FROM arrow and NAV flag, each kept by its own callback.
#include "behaviours.h"
#include "conversions.h"
#include "element_rows.h"
#include "tarvic0_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_LATERAL_DEVIATION = 40;
constexpr std::uint32_t TOKEN_TO_FROM = 43;  // integer: 0 none, 1 TO, 2 FROM
constexpr std::uint32_t TOKEN_GLIDESLOPE_RECEIVED = 44;
constexpr std::uint32_t TOKEN_SELECTED_COURSE = 45;
constexpr std::uint32_t TOKEN_HEADING = 84;
constexpr std::uint32_t TOKEN_RIGHT_KNOB = 107;
constexpr std::uint32_t TOKEN_SOURCE_NAV_TEST = 831;  // negative: NAV flag in view (source set)
constexpr std::uint32_t TOKEN_NAV_SOURCE = 848;       // 0: the receiver drives the flags
constexpr std::uint32_t TOKEN_VERTICAL_DEVIATION = 850;
constexpr std::uint32_t TOKEN_GLIDESLOPE_FLAG = 852;
constexpr std::uint32_t TOKEN_COURSE = 854;
constexpr std::uint32_t TOKEN_RIM_MARKER = 855;

constexpr std::int32_t TO_FROM_NONE = 0;
constexpr std::int32_t TO_FROM_TO = 1;
constexpr std::int32_t TO_FROM_FROM = 2;

constexpr std::uint32_t WINDOW_HSI = 1006;

constexpr std::uint32_t KEY_COURSE_DEC = 0x1007E;
constexpr std::uint32_t KEY_COURSE_INC = 0x1007F;
constexpr std::uint32_t KEY_RIGHT_KNOB_DEC = 0x10158;
constexpr std::uint32_t KEY_RIGHT_KNOB_INC = 0x10157;

std::int8_t readout_switch = 0;  // 1 while both readouts are shown
constexpr char course_empty_text[] = "";
constexpr char right_empty_text[] = "";

// Host variables read by lookup_var; each is looked up just before it is read.
MODULE_VAR to_from = {.id = TOKEN_TO_FROM};
MODULE_VAR heading = {.id = TOKEN_HEADING};
MODULE_VAR source_nav_test = {.id = TOKEN_SOURCE_NAV_TEST};
MODULE_VAR glideslope_received = {.id = TOKEN_GLIDESLOPE_RECEIVED};
MODULE_VAR nav_source = {.id = TOKEN_NAV_SOURCE};

double current_heading() {
    panels()->lookup_var(&heading);
    return var_float64(heading.var_value);
}

std::int32_t current_to_from() {
    panels()->lookup_var(&to_from);
    return var_int32(to_from.var_value);
}

// "%3d" of the truncated value while the readout switch is on, the empty text while it is off;
// returns the value unchanged. A value with no int32 integer part (NaN, huge) shows the overflow
// mark rather than a wrapped number.
double write_readout(ELEMENT_STRING* element, const char* empty_text) {
    const double value = var_float64(element->source_var[0].var_value);
    if (readout_on(element, readout_switch, empty_text))
        write_truncated(element->string, element->char_count, "%3d", value);
    return value;
}

// Compass card: 360 - heading (token 84), degrees clockwise; no wrap.
double FSAPI compass_card(ELEMENT_NEEDLE* element) {
    return 360 - var_float64(element->source_var.var_value);
}

// Heading-relative needles: the element's own value less the heading (token 84, looked up).
double FSAPI heading_relative(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    return value - current_heading();
}

// As the course arrow; also shown only while TO/FROM (token 43) says FROM (2) or TO (1).
double FSAPI from_arrow(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    set_hidden(element->header, current_to_from() != TO_FROM_FROM);
    return value - current_heading();
}

double FSAPI to_arrow(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    set_hidden(element->header, current_to_from() != TO_FROM_TO);
    return value - current_heading();
}

// Deviation bar rotation: course (token 854) less the heading; the sprite's scale -1 turns it
// with the course arrow.
double FSAPI deviation_bar(ELEMENT_SPRITE* element) {
    const double value = var_float64(element->source_var_0.var_value);
    return value - current_heading();
}

// Glideslope pointer: token 850 clamped to -1..1 (NaN gives -1), 50 pixels a unit.
double FSAPI glideslope_pointer(ELEMENT_SLIDER* element) {
    return clamp_value(var_float64(element->source_var_y.var_value), -1, 1);
}

// Glideslope flag: image 0 (shown) unless the source (token 848) is zero and a glideslope is
// received (token 44 nonzero), then -1 (hidden).
double FSAPI glideslope_flag(ELEMENT_ICON*) {
    panels()->lookup_var(&glideslope_received);
    panels()->lookup_var(&nav_source);
    if (var_float64(nav_source.var_value) != 0) return 0;
    return var_float64(glideslope_received.var_value) != 0 ? -1 : 0;
}

// NAV flag: shows or hides itself from TO/FROM (token 43) while the source (token 848) is zero,
// shows itself when token 831 is negative while the source is nonzero; turns with the selected
// course (token 45) less the heading.
double FSAPI nav_flag(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    const std::int32_t indication = current_to_from();
    panels()->lookup_var(&source_nav_test);
    panels()->lookup_var(&nav_source);
    if (var_float64(nav_source.var_value) == 0) {
        // Hidden while the receiver shows TO or FROM, shown while it shows neither.
        if (indication == TO_FROM_TO || indication == TO_FROM_FROM) {
            set_hidden(element->header, true);
        } else if (indication == TO_FROM_NONE) {
            set_hidden(element->header, false);
        }
    } else if (var_float64(source_nav_test.var_value) < 0) {
        set_hidden(element->header, false);
    }
    return value - current_heading();
}

double FSAPI course_readout(ELEMENT_STRING* element) {
    return write_readout(element, course_empty_text);
}

double FSAPI right_readout(ELEMENT_STRING* element) {
    return write_readout(element, right_empty_text);
}

const FAILURE_RECORD* const heading_list =
    failures<GAUGE_GYRO_HEADING / FREEZE, ELECTRICAL_PANELS / FREEZE>;
const FAILURE_RECORD* const course_list =
    failures<GAUGE_GYRO_HEADING / FREEZE, GAUGE_NAVIGATION_VOR1 / ZERO, ELECTRICAL_PANELS / FREEZE,
             ELECTRICAL_AVIONICS / ZERO>;
const FAILURE_RECORD* const glideslope_list =
    failures<GAUGE_NAVIGATION_VOR1 / ZERO, ELECTRICAL_PANELS / FREEZE, ELECTRICAL_AVIONICS / ZERO>;

// Depths 0 to 11 form a chain; the two readouts are both children of the NAV flag.
extern ELEMENT_NEEDLE card, rim_marker, course_arrow, from, to;
extern ELEMENT_SPRITE deviation;
extern ELEMENT_SLIDER glideslope;
extern ELEMENT_ICON gs_flag;
extern ELEMENT_NEEDLE right_knob, left_knob, nav;
extern ELEMENT_STRING course_text, right_text;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
//          string       {position, flags, failures, tokens, callback, box, chars, colours, weight,
//                        highlights, special}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
//          slider       {image, position, flags, failures, x {token, scale}, y {token, scale},
//                        x callback, y callback}
//          sprite       {image, position, pivot, flags, failures, x {token, scale},
//                        y {token, scale}, rotation {token, scale}, x callback, y callback,
//                        rotation callback, texture scale}
ELEMENT_STATIC_IMAGE bezel = static_image({368, {0, 0}, T | E, none}, elements<card>);
ELEMENT_NEEDLE card = needle({377, {175, 180}, {131, 131}, T | E | BL, heading_list, TOKEN_HEADING,
    compass_card, no_table, 0}, elements<rim_marker>);
ELEMENT_NEEDLE rim_marker = needle({374, {175, 180}, {15, 130}, T | E | BL, heading_list,
    TOKEN_RIM_MARKER, heading_relative, no_table, 0}, elements<course_arrow>);
ELEMENT_NEEDLE course_arrow = needle({376, {175, 180}, {87, 109}, T | E | BL, course_list,
    TOKEN_COURSE, heading_relative, no_table, 0}, elements<from>);
ELEMENT_NEEDLE from = needle({373, {175, 180}, {-20, 60}, T | E | BL, course_list, TOKEN_COURSE,
    from_arrow, no_table, 0}, elements<to>);
ELEMENT_NEEDLE to = needle({372, {175, 180}, {-20, 60}, T | E | BL, course_list, TOKEN_COURSE,
    to_arrow, no_table, 0}, elements<deviation>);
ELEMENT_SPRITE deviation = sprite({385, {50, 62}, {175, 180}, T | E | BL, course_list,
    {TOKEN_LATERAL_DEVIATION, -0.632813}, {0, 0}, {TOKEN_COURSE, -1}, nullptr, nullptr,
    deviation_bar, {1.5f, 1.5f}}, elements<glideslope>);
ELEMENT_SLIDER glideslope = slider({375, {27, 176}, T | E | BL, glideslope_list, {0, 1},
    {TOKEN_VERTICAL_DEVIATION, 50}, nullptr, glideslope_pointer}, elements<gs_flag>);
ELEMENT_ICON gs_flag = icon({390, {20, 129}, T | E | BL, none, TOKEN_GLIDESLOPE_FLAG,
    glideslope_flag, 1, ICON_SWITCH_TYPE_SET_CUR_ICON}, elements<right_knob>);
ELEMENT_NEEDLE right_knob = needle({371, {310, 333}, {32, 32}, T | E | BL, none, TOKEN_RIGHT_KNOB,
    nullptr, no_table, 0}, elements<left_knob>);
ELEMENT_NEEDLE left_knob = needle({370, {47, 332}, {32, 32}, T | E | BL, none,
    TOKEN_SELECTED_COURSE, nullptr, no_table, 0}, elements<nav>);
ELEMENT_NEEDLE nav = needle({391, {175, 180}, {-20, 70}, T | E, none, TOKEN_SELECTED_COURSE,
    nav_flag, no_table, 0}, elements<course_text, right_text>);
ELEMENT_STRING course_text = string({{50, 10}, T | E | B, readout_failures,
    {TOKEN_SELECTED_COURSE}, course_readout, {90, 50}, 3, green_readout, FW_BOLD});
ELEMENT_STRING right_text = string({{220, 10}, T | E | B, readout_failures, {TOKEN_RIGHT_KNOB},
    right_readout, {90, 50}, 3, yellow_readout, FW_BOLD});
// clang-format on

// The dial areas leave the strip y 130..139 without a click; each knob's halves leave the
// column x = 31 of the knob between them.
// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB36),
    mouse_area(0, 0, 300, 130, HAND, LEFT_CLICK, window_toggle_click<WINDOW_HSI>),
    mouse_area(0, 140, 300, 100, HAND, LEFT_CLICK, flip_click_previous<readout_switch>),
    mouse_group(8, 280, 64, 64, 0xAB38),  // left knob: selected course
    mouse_key_area(0, 0, 31, 64, DOWN, LEFT_CLICK_REPEAT, KEY_COURSE_DEC),
    mouse_key_area(32, 0, 31, 64, UP, LEFT_CLICK_REPEAT, KEY_COURSE_INC),
    mouse_end_group(),
    mouse_group(287, 280, 64, 64, 0xAB33),  // right knob: token 107
    mouse_key_area(0, 0, 31, 64, DOWN, LEFT_CLICK_REPEAT, KEY_RIGHT_KNOB_DEC),
    mouse_key_area(32, 0, 31, 64, UP, LEFT_CLICK_REPEAT, KEY_RIGHT_KNOB_INC),
    mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 354, 353));

}  // namespace

GAUGEHDR gauge_hsi = gauge_header("hsi", elements<bezel>, 120, mouse);
