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
#include "transponder.h"

#include "radiotarvic_gauge_headers.h"
#include "radio_common.h"

namespace {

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

constexpr std::uint32_t T = IMAGE_USE_TRANSPARENCY;
constexpr std::uint32_t E = IMAGE_USE_ERASE;
constexpr std::uint32_t B = IMAGE_USE_BRIGHT;

constexpr FAILURE_RECORD transponder_failures[] = {
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_GAUGE_TRANSPONDER, .action = FAIL_ACTION_NONE, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

// A code drum: strip 273 (digits 0..9, 24 pixels each) seen through window 274.
constexpr ELEMENT_MOVING_IMAGE code_drum(PIXPOINT position, ELEMENT_LIST children,
                                         MovingCallback digit) {
    return {
        .header = {.type = ELEMENT_TYPE_MOVING_IMAGE,
                   .image_id = 0x111,
                   .position = position,
                   .offset = {0, 0},
                   .next_element = children,
                   .failure = transponder_failures,
                   .image_flags = T | E},
        .source_var_x = {.id = 0},
        .update_x_cb = nullptr,
        .min_x = 0,
        .max_x = 0,
        .source_var_y = {.id = TOKEN_TRANSPONDER_CODE},
        .update_y_cb = digit,
        .min_y = 0,
        .max_y = 9,
    };
}

// The digits form one chain, c0 on top, leftmost digit c3 at the bottom.
ELEMENT_MOVING_IMAGE digit_c3 = code_drum({62, 31}, nullptr, code_digit_c3);
ELEMENT_HEADER* const digit_c3_list[] = {&digit_c3.header, nullptr};
ELEMENT_MOVING_IMAGE digit_c2 = code_drum({170, 31}, digit_c3_list, code_digit_c2);
ELEMENT_HEADER* const digit_c2_list[] = {&digit_c2.header, nullptr};
ELEMENT_MOVING_IMAGE digit_c1 = code_drum({274, 31}, digit_c2_list, code_digit_c1);
ELEMENT_HEADER* const digit_c1_list[] = {&digit_c1.header, nullptr};
ELEMENT_MOVING_IMAGE digit_c0 = code_drum({376, 31}, digit_c1_list, code_digit_c0);

ELEMENT_ICON lamp = {
    .header = {.type = ELEMENT_TYPE_ICON,
               .image_id = 0x113,
               .position = {501, 19},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = transponder_failures,
               .image_flags = T | E | B},
    .source_var = {.id = 0},
    .update_cb = reply_lamp_icon,
    .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
    .num_icons = 1,
    .scale = 0,
    .offset = 0,
};

// Images 277..281: the knob pointing at OFF, SBY, ON, ALT, TEST.
ELEMENT_ICON mode_knob = {
    .header = {.type = ELEMENT_TYPE_ICON,
               .image_id = 0x115,
               .position = {456, 52},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = nullptr,
               .image_flags = T | E},
    .source_var = {.id = 0},
    .update_cb = mode_knob_icon,
    .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
    .num_icons = 5,
    .scale = 0,
    .offset = 0,
};

ELEMENT_HEADER* const face_children[] = {&digit_c0.header, &lamp.header, &mode_knob.header,
                                         nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
               .image_id = 0x110,
               .position = {0, 0},
               .offset = {0, 0},
               .next_element = face_children,
               .failure = nullptr,
               .image_flags = T | E},
};

ELEMENT_HEADER* const elements[] = {&face.header, nullptr};

constexpr std::uint32_t CLICK = MOUSE_LEFTSINGLE;
constexpr std::uint32_t CLICK_REPEAT = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xA70A),
    mouse_area(456, 42, 40, 100, CURSOR_DOWNARROW, CLICK, mode_down),
    mouse_area(500, 42, 40, 100, CURSOR_UPARROW, CLICK, mode_up),
    mouse_key_area(62, 60, 46, 46, CURSOR_UPARROW, CLICK_REPEAT, 0x10073),   // digit c3
    mouse_key_area(170, 60, 46, 46, CURSOR_UPARROW, CLICK_REPEAT, 0x10074),  // digit c2
    mouse_key_area(274, 60, 46, 46, CURSOR_UPARROW, CLICK_REPEAT, 0x10075),  // digit c1
    mouse_key_area(376, 60, 46, 46, CURSOR_UPARROW, CLICK_REPEAT, 0x10076),  // digit c0
    mouse_end_group(),
    mouse_end_of_list(),
};

// Every area lies on the 600 x 147 face.
constexpr bool areas_on_face() {
    for (const MOUSERECT& r : mouse)
        if (r.rect_type == MOUSE_RECT_CHILD &&
            (r.x < 0 || r.y < 0 || r.x + r.w > 600 || r.y + r.h > 147))
            return false;
    return true;
}
static_assert(areas_on_face());

std::int32_t code_word(const ELEMENT_MOVING_IMAGE* element) {
    return var_int32(element->source_var_y.var_value);
}

}  // namespace

double FSAPI code_digit_c3(ELEMENT_MOVING_IMAGE* element) {
    return packed_digit(code_word(element), DIGIT_3);
}
double FSAPI code_digit_c2(ELEMENT_MOVING_IMAGE* element) {
    return packed_digit(code_word(element), DIGIT_2);
}
double FSAPI code_digit_c1(ELEMENT_MOVING_IMAGE* element) {
    return packed_digit(code_word(element), DIGIT_1);
}
double FSAPI code_digit_c0(ELEMENT_MOVING_IMAGE* element) {
    return packed_digit(code_word(element), DIGIT_0);
}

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

BOOL FSAPI mode_down(PIXPOINT*, std::uint32_t) {
    if (transponder_mode > MODE_OFF) --transponder_mode;
    return 0;
}

BOOL FSAPI mode_up(PIXPOINT*, std::uint32_t) {
    if (transponder_mode < MODE_TEST) ++transponder_mode;
    return 0;
}

GAUGEHDR gauge_radio_trans = gauge_header("RadioTrans", elements, 400, mouse);
