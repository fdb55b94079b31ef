// "RadioCom1Nav1": the first COM/NAV radio.
//
// Shows:   COM1 active and standby and NAV1 active and standby frequencies as text (123.45),
//          blank while the radio's own power switch is off; a transfer push button beside each
//          pair that shows pressed for five ticks after a click; the power knob and the NAV1
//          ident knob.
// Reads:   tokens 23, 617 (COM1 active, standby), 24, 872 (NAV1 active, standby), each four
//          packed-decimal digits with the leading 1 implied (an int32); token 877, NAV1 audio on;
//          token 1, the tick count, for the transfer buttons.
// Clicks:  power knob halves off and on (module state only); transfer buttons send 0x10344
//          (COM1) and 0x10390 (NAV1) with value 1; tuning knob areas send 0x10064..0x1006B
//          repeating while held; the ident knob sends 0x10132.
// State:   the power switch (on at load) and each transfer button's flag and start tick. Both
//          buttons start pressed, so they show pressed for the first ticks after load.
#include "com_nav.h"
#include "radiotarvic_gauge_headers.h"
#include "radio_common.h"
#include "text_output.h"

namespace {

constexpr std::uint32_t TOKEN_COM1_ACTIVE = 23;
constexpr std::uint32_t TOKEN_COM1_STANDBY = 617;
constexpr std::uint32_t TOKEN_NAV1_ACTIVE = 24;
constexpr std::uint32_t TOKEN_NAV1_STANDBY = 872;
constexpr std::uint32_t TOKEN_NAV1_AUDIO = 877;

constexpr std::uint32_t KEY_COM1_TRANSFER = 0x10344;
constexpr std::uint32_t KEY_NAV1_TRANSFER = 0x10390;

constexpr std::int8_t PRESS_TICKS = 4;  // released once more than this many ticks have passed

std::int8_t com1nav1_power = 1;
std::int8_t com1_button_flag = 1;
std::int32_t com1_button_start = TIMER_IDLE;
std::int8_t nav1_button_flag = 1;
std::int32_t nav1_button_start = TIMER_IDLE;
constexpr char empty_text[] = "";

constexpr std::uint32_t T = IMAGE_USE_TRANSPARENCY;
constexpr std::uint32_t E = IMAGE_USE_ERASE;
constexpr std::uint32_t B = IMAGE_USE_BRIGHT;

constexpr FAILURE_RECORD com_failures[] = {
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_GAUGE_COMMUNICATIONS, .action = FAIL_ACTION_NONE, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

constexpr FAILURE_RECORD nav1_failures[] = {
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_GAUGE_NAVIGATION_VOR1, .action = FAIL_ACTION_NONE, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

// (selection id, first character, last character): megahertz 0..2, fraction 4..5 of "123.45".
constexpr HIGHLIGHT_RECORD com1_active_highlights[] = {{4, 0, 2}, {5, 4, 5}, {0, 0, 0}};
constexpr HIGHLIGHT_RECORD nav1_active_highlights[] = {{6, 0, 2}, {7, 4, 5}, {0, 0, 0}};
constexpr HIGHLIGHT_RECORD standby_highlights[] = {{1, 0, 2}, {1, 4, 5}, {0, 0, 0}};

// A six-character frequency readout in the radio colours.
constexpr ELEMENT_STRING frequency_string(PIXPOINT position, std::uint32_t flags,
                                          const FAILURE_RECORD* failures, std::uint32_t token,
                                          const HIGHLIGHT_RECORD* highlights) {
    return {
        .header = {.type = ELEMENT_TYPE_STRING,
                   .image_id = -1,
                   .position = position,
                   .offset = {0, 0},
                   .next_element = nullptr,
                   .failure = failures,
                   .image_flags = flags},
        .source_var = {{.id = token}, {.id = 0}, {.id = 0}},
        .size = {80, 25},
        .char_count = 6,
        .fg_color = RGB(208, 96, 0),
        .bg_color = RGB(0, 0, 0),
        .hilite_color = RGB(255, 255, 255),
        .font_name = "Quartz",
        .font_weight = FW_NORMAL,
        .font_charset = DEFAULT_CHARSET,
        .font_size = 0,
        .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
        .highlight_list = highlights,
        .update_cb = frequency_text,
        .string = nullptr,
    };
}

// Images 296 (released) and 297 (pressed).
constexpr ELEMENT_ICON transfer_button(PIXPOINT position, IconCallback callback) {
    return {
        .header = {.type = ELEMENT_TYPE_ICON,
                   .image_id = 0x128,
                   .position = position,
                   .offset = {0, 0},
                   .next_element = nullptr,
                   .failure = nullptr,
                   .image_flags = T},
        .source_var = {.id = 0},
        .update_cb = callback,
        .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
        .num_icons = 2,
        .scale = 0,
        .offset = 0,
    };
}

ELEMENT_ICON com1_button = transfer_button({84, 75}, com1_transfer_button);
ELEMENT_STRING com1_active =
    frequency_string({25, 30}, T | E | B, com_failures, TOKEN_COM1_ACTIVE, com1_active_highlights);
ELEMENT_STRING com1_standby =
    frequency_string({110, 30}, T | E | B, com_failures, TOKEN_COM1_STANDBY, standby_highlights);
ELEMENT_ICON nav1_button = transfer_button({274, 75}, nav1_transfer_button);
// The only readout of the gauge drawn without transparency.
ELEMENT_STRING nav1_active =
    frequency_string({205, 30}, E | B, nav1_failures, TOKEN_NAV1_ACTIVE, nav1_active_highlights);
ELEMENT_STRING nav1_standby =
    frequency_string({290, 30}, T | E | B, nav1_failures, TOKEN_NAV1_STANDBY, standby_highlights);

// Images 289 (off) and 290 (on).
ELEMENT_ICON power_knob = {
    .header = {.type = ELEMENT_TYPE_ICON,
               .image_id = 0x121,
               .position = {43, 83},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = nullptr,
               .image_flags = T},
    .source_var = {.id = 0},
    .update_cb = com1nav1_power_knob,
    .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
    .num_icons = 2,
    .scale = 0,
    .offset = 0,
};

// Images 292 and 293: the NAV1 ident knob's two positions.
ELEMENT_ICON ident_knob = {
    .header = {.type = ELEMENT_TYPE_ICON,
               .image_id = 0x124,
               .position = {248, 90},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = nullptr,
               .image_flags = T | E},
    .source_var = {.id = TOKEN_NAV1_AUDIO},
    .update_cb = audio_knob,
    .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
    .num_icons = 2,
    .scale = 0,
    .offset = 0,
};

ELEMENT_HEADER* const face_children[] = {
    &com1_button.header, &com1_active.header, &com1_standby.header,
    &nav1_button.header, &nav1_active.header, &nav1_standby.header,
    &power_knob.header,  &ident_knob.header,  nullptr,
};

ELEMENT_STATIC_IMAGE face = {
    .header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
               .image_id = 0x120,
               .position = {0, 0},
               .offset = {0, 0},
               .next_element = face_children,
               .failure = nullptr,
               .image_flags = T},
};

ELEMENT_HEADER* const elements[] = {&face.header, nullptr};

constexpr std::uint32_t CLICK = MOUSE_LEFTSINGLE;
constexpr std::uint32_t CLICK_REPEAT = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// clang-format off
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
    mouse_area(43, 83, 14, 40, CURSOR_DOWNARROW, CLICK, com1nav1_power_off),
    mouse_area(58, 83, 14, 40, CURSOR_UPARROW, CLICK, com1nav1_power_on),
    mouse_group(110, 60, 80, 30, 0xA701),  // COM tuning knob
        mouse_key_area(0, 0, 19, 29, CURSOR_DOWNARROW, CLICK_REPEAT, 0x10064),
        mouse_key_area(20, 0, 19, 29, CURSOR_UPARROW, CLICK_REPEAT, 0x10065),
        mouse_key_area(40, 0, 19, 29, CURSOR_DOWNARROW, CLICK_REPEAT, 0x10066),
        mouse_key_area(60, 0, 19, 29, CURSOR_UPARROW, CLICK_REPEAT, 0x10067),
    mouse_end_group(),
    mouse_area(85, 75, 30, 20, CURSOR_HAND, CLICK, com1_transfer_click),
    mouse_group(290, 60, 80, 30, 0xA714),  // NAV tuning knob
        mouse_key_area(0, 0, 19, 29, CURSOR_DOWNARROW, CLICK_REPEAT, 0x10068),
        mouse_key_area(20, 0, 19, 29, CURSOR_UPARROW, CLICK_REPEAT, 0x10069),
        mouse_key_area(40, 0, 19, 29, CURSOR_DOWNARROW, CLICK_REPEAT, 0x1006A),
        mouse_key_area(60, 0, 19, 29, CURSOR_UPARROW, CLICK_REPEAT, 0x1006B),
    mouse_end_group(),
    mouse_key_area(248, 90, 19, 19, CURSOR_HAND, CLICK, 0x10132),  // NAV1 ident (sound toggle)
    mouse_area(275, 75, 30, 20, CURSOR_HAND, CLICK, nav1_transfer_click),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on

// Pressed (1) from the first update after a click until more than PRESS_TICKS ticks have passed.
double transfer_light(std::int8_t& flag, std::int32_t& start) {
    if (flag == 0) {
        start = TIMER_IDLE;
        return 0;
    }
    const double t = read_tick();
    if (start == TIMER_IDLE) start = timer_start(t);
    if (elapsed_ticks(t, start) > PRESS_TICKS) {
        flag = 0;
        start = TIMER_IDLE;
    }
    return flag;
}

}  // namespace

double FSAPI frequency_text(ELEMENT_STRING* element) {
    const std::int32_t word = var_int32(element->source_var[0].var_value);
    if (com1nav1_power == 1) {
        // A digit above 9 makes the text too long for the field, which then shows the overflow
        // mark.
        write_int_text(element->string, element->char_count, "1%d%d.%d%d",
                       packed_digit(word, DIGIT_3), packed_digit(word, DIGIT_2),
                       packed_digit(word, DIGIT_1), packed_digit(word, DIGIT_0));
    } else {
        write_text(element->string, element->char_count, "%s", empty_text);
    }
    return static_cast<std::uint32_t>(word);
}

double FSAPI com1nav1_power_knob(ELEMENT_ICON*) {
    return com1nav1_power;
}

double FSAPI com1_transfer_button(ELEMENT_ICON*) {
    return transfer_light(com1_button_flag, com1_button_start);
}

double FSAPI nav1_transfer_button(ELEMENT_ICON*) {
    return transfer_light(nav1_button_flag, nav1_button_start);
}

BOOL FSAPI com1_transfer_click(PIXPOINT*, std::uint32_t) {
    com1_button_flag = wrap_to_i8(1 - com1_button_flag);
    panels()->trigger_key_event(KEY_COM1_TRANSFER, 1);
    return 0;
}

BOOL FSAPI nav1_transfer_click(PIXPOINT*, std::uint32_t) {
    nav1_button_flag = wrap_to_i8(1 - nav1_button_flag);
    panels()->trigger_key_event(KEY_NAV1_TRANSFER, 1);
    return 0;
}

BOOL FSAPI com1nav1_power_off(PIXPOINT*, std::uint32_t) {
    com1nav1_power = 0;
    return 0;
}

BOOL FSAPI com1nav1_power_on(PIXPOINT*, std::uint32_t) {
    com1nav1_power = 1;
    return 0;
}

GAUGEHDR gauge_radio_com1nav1 = gauge_header("RadioCom1Nav1", elements, 400, mouse);
