// "RadioTrans": the transponder.
//
// Shows:   four rolling digits of the transponder code, a five-position mode knob (OFF, SBY, ON,
//          ALT, TEST) and a reply lamp that blinks in ON and ALT and is lit in TEST. The digits
//          show in every mode.
// Reads:   token 38, the code as four packed-decimal digits (an int32); token 1, the tick count,
//          for the lamp's blink cycle and the TEST timer.
// Clicks:  left half of the mode knob one mode down, right half one mode up (no wrap); the four
//          knobs under the digits send key events 0x10073..0x10076 (repeating while held).
// State:   the mode (never sent to the host; TEST springs back to ALT after 24 ticks), the lamp,
//          and the start ticks of the blink cycle and of TEST. All instances share them.
#include "behaviours.h"
#include "element_rows.h"
#include "radio_common.h"
#include "radiotarvic_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_TRANSPONDER_CODE = 38;

constexpr std::int8_t MODE_OFF = 0;
constexpr std::int8_t MODE_SBY = 1;
constexpr std::int8_t MODE_ALT = 3;
constexpr std::int8_t MODE_TEST = 4;

constexpr std::int8_t LAMP_LIT = 0;    // image 275
constexpr std::int8_t LAMP_DARK = -1;  // no image

constexpr std::int8_t TEST_TICKS = 24;   // TEST lasts while the count runs 0..23
constexpr std::int8_t LIT_TICKS = 24;    // the lamp is lit while the count is 24 or less
constexpr std::int8_t BLINK_CYCLE = 80;  // the count at which a new cycle is started

std::int8_t transponder_mode = MODE_OFF;
std::int8_t reply_lamp = LAMP_DARK;
std::int32_t blink_start = TIMER_IDLE;
std::int32_t test_start = TIMER_IDLE;

// The four code drums: one packed-decimal digit of token 38 each, c3 the leftmost.
template <int Shift>
double FSAPI code_digit(ELEMENT_MOVING_IMAGE* element) {
    return packed_digit(var_int32(element->source_var_y.var_value), Shift);
}

// The mode knob's image (0 OFF .. 4 TEST); ends TEST 24 ticks after it was first seen.
double FSAPI mode_knob_icon(ELEMENT_ICON*) {
    if (transponder_mode < MODE_TEST) return transponder_mode;
    const double t = read_tick();
    if (transponder_mode == MODE_TEST && test_start == TIMER_IDLE) test_start = timer_start(t);
    // Only the exact count ends TEST; a count skipped by the host waits for the 8-bit wrap.
    if (elapsed_ticks(t, test_start) == TEST_TICKS) {
        transponder_mode = MODE_ALT;
        test_start = TIMER_IDLE;
        blink_start = TIMER_IDLE;
    }
    return transponder_mode;
}

// The reply lamp: dark in OFF and SBY, blinking in ON and ALT, lit in TEST (0 lit, -1 dark).
double FSAPI reply_lamp_icon(ELEMENT_ICON*) {
    if (transponder_mode == MODE_TEST) {
        reply_lamp = LAMP_LIT;
    } else if (transponder_mode <= MODE_SBY) {
        blink_start = TIMER_IDLE;
        reply_lamp = LAMP_DARK;
    } else {
        const double t = read_tick();
        if (blink_start == TIMER_IDLE) blink_start = timer_start(t);
        const std::int8_t e = elapsed_ticks(t, blink_start);
        if (e == BLINK_CYCLE) blink_start = TIMER_IDLE;
        // Negative wrapped counts light the lamp too.
        reply_lamp = e <= LIT_TICKS ? LAMP_LIT : LAMP_DARK;
    }
    return reply_lamp;
}

// The two halves of the mode knob: one mode down or up, no wrap. Return 0.
BOOL FSAPI mode_down(PIXPOINT*, std::uint32_t) {
    if (transponder_mode > MODE_OFF) --transponder_mode;
    return 0;
}

BOOL FSAPI mode_up(PIXPOINT*, std::uint32_t) {
    if (transponder_mode < MODE_TEST) ++transponder_mode;
    return 0;
}

const FAILURE_RECORD* const transponder_list =
    failures<ELECTRICAL_PANELS / FREEZE, ELECTRICAL_AVIONICS / FREEZE, GAUGE_TRANSPONDER / NONE>;

// The four digits form one chain, c0 on top of the face; the lamp and the knob are further
// children of the face. Strip 273 holds the digits 0..9, 24 pixels each, seen through window 274;
// the knob's images 277..281 point at OFF, SBY, ON, ALT, TEST.
extern ELEMENT_MOVING_IMAGE digit_c0, digit_c1, digit_c2, digit_c3;
extern ELEMENT_ICON lamp, mode_knob;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE face = static_image({272, {0, 0}, T | E, none},
    elements<digit_c0, lamp, mode_knob>);
ELEMENT_MOVING_IMAGE digit_c0 = moving_image({273, {376, 31}, T | E, transponder_list,
    0, TOKEN_TRANSPONDER_CODE, nullptr, code_digit<DIGIT_0>, {0, 0}, {0, 9}}, elements<digit_c1>);
ELEMENT_MOVING_IMAGE digit_c1 = moving_image({273, {274, 31}, T | E, transponder_list,
    0, TOKEN_TRANSPONDER_CODE, nullptr, code_digit<DIGIT_1>, {0, 0}, {0, 9}}, elements<digit_c2>);
ELEMENT_MOVING_IMAGE digit_c2 = moving_image({273, {170, 31}, T | E, transponder_list,
    0, TOKEN_TRANSPONDER_CODE, nullptr, code_digit<DIGIT_2>, {0, 0}, {0, 9}}, elements<digit_c3>);
ELEMENT_MOVING_IMAGE digit_c3 = moving_image({273, {62, 31}, T | E, transponder_list,
    0, TOKEN_TRANSPONDER_CODE, nullptr, code_digit<DIGIT_3>, {0, 0}, {0, 9}});
ELEMENT_ICON lamp = icon({275, {501, 19}, T | E | B, transponder_list, 0, reply_lamp_icon, 1});
ELEMENT_ICON mode_knob = icon({277, {456, 52}, T | E, none, 0, mode_knob_icon, 5});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xA70A),
        mouse_area(456, 42, 40, 100, DOWN, LEFT_CLICK, mode_down),
        mouse_area(500, 42, 40, 100, UP, LEFT_CLICK, mode_up),
        mouse_key_area(62, 60, 46, 46, UP, LEFT_CLICK_REPEAT, 0x10073),   // digit c3
        mouse_key_area(170, 60, 46, 46, UP, LEFT_CLICK_REPEAT, 0x10074),  // digit c2
        mouse_key_area(274, 60, 46, 46, UP, LEFT_CLICK_REPEAT, 0x10075),  // digit c1
        mouse_key_area(376, 60, 46, 46, UP, LEFT_CLICK_REPEAT, 0x10076),  // digit c0
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 600, 147));

}  // namespace

GAUGEHDR gauge_radio_trans = gauge_header("RadioTrans", elements<face>, 400, mouse);
