// "RadioCom2Nav2": the second COM/NAV radio.
//
// Shows:   the COM2 and NAV2 frequencies on rolling drums (the leading drum shows the pair 10..19,
//          the others one digit each), hidden while the radio's own power switch is off; a
//          memory-channel indicator per half; the power knob and the NAV2 volume knob.
// Reads:   tokens 870 (COM2) and 27 (NAV2), four packed-decimal digits with the leading 1
//          implied (an int32); token 878, NAV2 audio on.
// Clicks:  power knob halves off and on (module state only); the memory key columns flip their
//          channel indicator and send 0x1038C (COM2) or 0x10394 (NAV2) with value 1; two areas
//          below the face send the same events without touching the indicators; tuning knob
//          areas send 0x10384..0x10388 and 0x1006C..0x1006F repeating while held; the volume
//          knob sends 0x10133.
// State:   the power switch (on at load) and the two channel flags (channel 1 at load).
#include "com_nav.h"
#include "radiotarvic_gauge_headers.h"
#include "radio_common.h"

namespace {

constexpr std::uint32_t TOKEN_NAV2_FREQUENCY = 27;
constexpr std::uint32_t TOKEN_COM2_FREQUENCY = 870;
constexpr std::uint32_t TOKEN_NAV2_AUDIO = 878;

constexpr std::uint32_t KEY_COM2_CHANNEL = 0x1038C;
constexpr std::uint32_t KEY_NAV2_CHANNEL = 0x10394;

std::int8_t com2nav2_power = 1;
std::int8_t com2_channel_flag = 0;
std::int8_t nav2_channel_flag = 0;

constexpr std::uint32_t T = IMAGE_USE_TRANSPARENCY;
constexpr std::uint32_t E = IMAGE_USE_ERASE;
constexpr std::uint32_t B = IMAGE_USE_BRIGHT;
constexpr std::uint32_t L = IMAGE_USE_LUMINOUS;

constexpr FAILURE_RECORD com2_failures[] = {
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_GAUGE_COMMUNICATIONS, .action = FAIL_ACTION_NONE, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

constexpr FAILURE_RECORD nav2_failures[] = {
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_GAUGE_NAVIGATION_VOR2, .action = FAIL_ACTION_NONE, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

// Strip 305 holds the digits 0..9 and strip 310 the pairs 10..19, 50 pixels each; each is seen
// through the window of the next id.
constexpr std::int32_t DIGIT_STRIP = 0x131;
constexpr std::int32_t PAIR_STRIP = 0x136;

constexpr ELEMENT_MOVING_IMAGE drum(std::int32_t strip, PIXPOINT position, ELEMENT_LIST children,
                                    const FAILURE_RECORD* failures, std::uint32_t token,
                                    MovingCallback digit) {
    return {
        .header = {.type = ELEMENT_TYPE_MOVING_IMAGE,
                   .image_id = strip,
                   .position = position,
                   .offset = {0, 0},
                   .next_element = children,
                   .failure = failures,
                   .image_flags = T | E | B},
        .source_var_x = {.id = 0},
        .update_x_cb = nullptr,
        .min_x = 0,
        .max_x = 0,
        .source_var_y = {.id = token},
        .update_y_cb = digit,
        .min_y = 0,
        .max_y = 9,
    };
}

// The eight drums form one chain: NAV2 d0 on top, down to the leading COM2 drum.
ELEMENT_MOVING_IMAGE com2_d3 =
    drum(PAIR_STRIP, {116, 62}, nullptr, com2_failures, TOKEN_COM2_FREQUENCY, drum_digit_d3);
ELEMENT_HEADER* const com2_d3_list[] = {&com2_d3.header, nullptr};
ELEMENT_MOVING_IMAGE com2_d2 =
    drum(DIGIT_STRIP, {196, 62}, com2_d3_list, com2_failures, TOKEN_COM2_FREQUENCY, drum_digit_d2);
ELEMENT_HEADER* const com2_d2_list[] = {&com2_d2.header, nullptr};
ELEMENT_MOVING_IMAGE com2_d1 =
    drum(DIGIT_STRIP, {240, 62}, com2_d2_list, com2_failures, TOKEN_COM2_FREQUENCY, drum_digit_d1);
ELEMENT_HEADER* const com2_d1_list[] = {&com2_d1.header, nullptr};
ELEMENT_MOVING_IMAGE com2_d0 =
    drum(DIGIT_STRIP, {274, 62}, com2_d1_list, com2_failures, TOKEN_COM2_FREQUENCY, drum_digit_d0);
ELEMENT_HEADER* const com2_d0_list[] = {&com2_d0.header, nullptr};
ELEMENT_MOVING_IMAGE nav2_d3 =
    drum(PAIR_STRIP, {393, 62}, com2_d0_list, nav2_failures, TOKEN_NAV2_FREQUENCY, drum_digit_d3);
ELEMENT_HEADER* const nav2_d3_list[] = {&nav2_d3.header, nullptr};
ELEMENT_MOVING_IMAGE nav2_d2 =
    drum(DIGIT_STRIP, {473, 62}, nav2_d3_list, nav2_failures, TOKEN_NAV2_FREQUENCY, drum_digit_d2);
ELEMENT_HEADER* const nav2_d2_list[] = {&nav2_d2.header, nullptr};
ELEMENT_MOVING_IMAGE nav2_d1 =
    drum(DIGIT_STRIP, {517, 62}, nav2_d2_list, nav2_failures, TOKEN_NAV2_FREQUENCY, drum_digit_d1);
ELEMENT_HEADER* const nav2_d1_list[] = {&nav2_d1.header, nullptr};
ELEMENT_MOVING_IMAGE nav2_d0 =
    drum(DIGIT_STRIP, {551, 62}, nav2_d1_list, nav2_failures, TOKEN_NAV2_FREQUENCY, drum_digit_d0);

// Images 301 (channel digit 1 lit) and 302 (digit 2 lit).
constexpr ELEMENT_ICON channel_indicator(PIXPOINT position, IconCallback callback) {
    return {
        .header = {.type = ELEMENT_TYPE_ICON,
                   .image_id = 0x12D,
                   .position = position,
                   .offset = {0, 0},
                   .next_element = nullptr,
                   .failure = nullptr,
                   .image_flags = T | E},
        .source_var = {.id = 0},
        .update_cb = callback,
        .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
        .num_icons = 2,
        .scale = 0,
        .offset = 0,
    };
}

ELEMENT_ICON nav2_channel = channel_indicator({373, 54}, nav2_channel_icon);
ELEMENT_ICON com2_channel = channel_indicator({97, 54}, com2_channel_icon);

// Images 298 (pointing left, off) and 299 (up, on).
ELEMENT_ICON power_knob = {
    .header = {.type = ELEMENT_TYPE_ICON,
               .image_id = 0x12A,
               .position = {75, 220},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = nullptr,
               .image_flags = T | L},
    .source_var = {.id = 0},
    .update_cb = com2nav2_power_knob,
    .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
    .num_icons = 2,
    .scale = 0,
    .offset = 0,
};

// The NAV2 volume knob uses the power knob's pictures.
ELEMENT_ICON volume_knob = {
    .header = {.type = ELEMENT_TYPE_ICON,
               .image_id = 0x12A,
               .position = {380, 219},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = nullptr,
               .image_flags = T | E},
    .source_var = {.id = TOKEN_NAV2_AUDIO},
    .update_cb = audio_knob,
    .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
    .num_icons = 2,
    .scale = 0,
    .offset = 0,
};

ELEMENT_HEADER* const face_children[] = {
    &nav2_channel.header, &com2_channel.header, &power_knob.header,
    &nav2_d0.header,      &volume_knob.header,  nullptr,
};

ELEMENT_STATIC_IMAGE face = {
    .header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
               .image_id = 0x126,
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
    mouse_area(81, 226, 25, 55, CURSOR_DOWNARROW, CLICK, com2nav2_power_off),
    mouse_area(107, 226, 25, 55, CURSOR_UPARROW, CLICK, com2nav2_power_on),
    mouse_area(48, 30, 45, 170, CURSOR_HAND, CLICK, com2_channel_click),   // COM2 memory keys
    mouse_area(605, 30, 45, 170, CURSOR_HAND, CLICK, nav2_channel_click),  // NAV2 memory keys
    // Below the face: the memory events without the indicators.
    mouse_key_area(85, 335, 30, 20, CURSOR_HAND, CLICK, KEY_COM2_CHANNEL),
    mouse_key_area(275, 335, 30, 20, CURSOR_HAND, CLICK, KEY_NAV2_CHANNEL),
    mouse_group(110, 100, 210, 80, 0xA712),  // COM2 tuning knob
        mouse_key_area(5, 0, 50, 79, CURSOR_DOWNARROW, CLICK_REPEAT, 0x10384),
        mouse_key_area(60, 0, 50, 79, CURSOR_UPARROW, CLICK_REPEAT, 0x10385),
        mouse_key_area(120, 0, 35, 79, CURSOR_DOWNARROW, CLICK_REPEAT, 0x10386),
        mouse_key_area(156, 0, 35, 79, CURSOR_UPARROW, CLICK_REPEAT, 0x10388),  // not 0x10387
    mouse_end_group(),
    mouse_group(393, 100, 210, 80, 0xA716),  // NAV2 tuning knob
        mouse_key_area(5, 0, 50, 79, CURSOR_DOWNARROW, CLICK_REPEAT, 0x1006C),
        mouse_key_area(60, 0, 50, 79, CURSOR_UPARROW, CLICK_REPEAT, 0x1006D),
        mouse_key_area(120, 0, 35, 79, CURSOR_DOWNARROW, CLICK_REPEAT, 0x1006E),
        mouse_key_area(156, 0, 35, 79, CURSOR_UPARROW, CLICK_REPEAT, 0x1006F),
    mouse_end_group(),
    mouse_key_area(380, 219, 50, 50, CURSOR_HAND, CLICK, 0x10133),  // NAV2 volume (sound toggle)
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on

// Shows or hides the drum with the radio's power switch (only IMAGE_HIDDEN changes) and gives
// its digit of the frequency word.
double drum_digit(ELEMENT_MOVING_IMAGE* element, int shift) {
    const std::int32_t word = var_int32(element->source_var_y.var_value);
    if (com2nav2_power == 0) {
        element->header.image_flags |= IMAGE_HIDDEN;
    } else {
        element->header.image_flags &= ~IMAGE_HIDDEN;
    }
    return packed_digit(word, shift);
}

}  // namespace

double FSAPI drum_digit_d3(ELEMENT_MOVING_IMAGE* element) {
    return drum_digit(element, DIGIT_3);
}
double FSAPI drum_digit_d2(ELEMENT_MOVING_IMAGE* element) {
    return drum_digit(element, DIGIT_2);
}
double FSAPI drum_digit_d1(ELEMENT_MOVING_IMAGE* element) {
    return drum_digit(element, DIGIT_1);
}
double FSAPI drum_digit_d0(ELEMENT_MOVING_IMAGE* element) {
    return drum_digit(element, DIGIT_0);
}

double FSAPI com2nav2_power_knob(ELEMENT_ICON*) {
    return com2nav2_power;
}

double FSAPI com2_channel_icon(ELEMENT_ICON*) {
    return com2_channel_flag;
}
double FSAPI nav2_channel_icon(ELEMENT_ICON*) {
    return nav2_channel_flag;
}

BOOL FSAPI com2_channel_click(PIXPOINT*, std::uint32_t) {
    com2_channel_flag = wrap_to_i8(1 - com2_channel_flag);
    panels()->trigger_key_event(KEY_COM2_CHANNEL, 1);
    return 0;
}

BOOL FSAPI nav2_channel_click(PIXPOINT*, std::uint32_t) {
    nav2_channel_flag = wrap_to_i8(1 - nav2_channel_flag);
    panels()->trigger_key_event(KEY_NAV2_CHANNEL, 1);
    return 0;
}

BOOL FSAPI com2nav2_power_off(PIXPOINT*, std::uint32_t) {
    com2nav2_power = 0;
    return 0;
}

BOOL FSAPI com2nav2_power_on(PIXPOINT*, std::uint32_t) {
    com2nav2_power = 1;
    return 0;
}

GAUGEHDR gauge_radio_com2nav2 = gauge_header("RadioCom2Nav2", elements, 400, mouse);
