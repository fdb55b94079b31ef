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
#include "behaviours.h"
#include "element_rows.h"
#include "radio_common.h"
#include "radiotarvic_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_NAV2_FREQUENCY = 27;
constexpr std::uint32_t TOKEN_COM2_FREQUENCY = 870;
constexpr std::uint32_t TOKEN_NAV2_AUDIO = 878;

constexpr std::uint32_t KEY_COM2_CHANNEL = 0x1038C;
constexpr std::uint32_t KEY_NAV2_CHANNEL = 0x10394;

std::int8_t com2nav2_power = 1;
std::int8_t com2_channel_flag = 0;
std::int8_t nav2_channel_flag = 0;

// The frequency drums: one packed-decimal digit of the drum's y variable each (d3 the leading
// pair 10..19), hidden while the radio is off (only IMAGE_HIDDEN changes).
template <int Shift>
double FSAPI drum_digit(ELEMENT_MOVING_IMAGE* element) {
    const std::int32_t word = var_int32(element->source_var_y.var_value);
    set_hidden(element->header, com2nav2_power == 0);
    return packed_digit(word, Shift);
}

const FAILURE_RECORD* const nav2_list = radio_failures<GAUGE_NAVIGATION_VOR2>;
const FAILURE_RECORD* const com2_list = radio_failures<GAUGE_COMMUNICATIONS>;

// The NAV2 drums and then the COM2 drums form one chain, NAV2 d0 on top of the face. Strip 305
// holds the digits 0..9 and strip 310 the pairs 10..19, 50 pixels each, each seen through the
// window of the next id. Images 301 and 302 are a channel indicator with digit 1 or 2 lit; 298
// and 299 the power knob pointing left (off) and up (on), which the volume knob uses too.
extern ELEMENT_ICON nav2_channel, com2_channel, power_knob, volume_knob;
extern ELEMENT_MOVING_IMAGE nav2_d0, nav2_d1, nav2_d2, nav2_d3, com2_d0, com2_d1, com2_d2, com2_d3;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE face = static_image({294, {0, 0}, T, none},
    elements<nav2_channel, com2_channel, power_knob, nav2_d0, volume_knob>);
ELEMENT_ICON nav2_channel = icon({301, {373, 54}, T | E, none, 0, static_icon<nav2_channel_flag>, 2});
ELEMENT_ICON com2_channel = icon({301, {97, 54}, T | E, none, 0, static_icon<com2_channel_flag>, 2});
ELEMENT_ICON power_knob = icon({298, {75, 220}, T | L, none, 0, static_icon<com2nav2_power>, 2});
ELEMENT_MOVING_IMAGE nav2_d0 = moving_image({305, {551, 62}, T | E | B, nav2_list,
    0, TOKEN_NAV2_FREQUENCY, nullptr, drum_digit<DIGIT_0>, {0, 0}, {0, 9}}, elements<nav2_d1>);
ELEMENT_MOVING_IMAGE nav2_d1 = moving_image({305, {517, 62}, T | E | B, nav2_list,
    0, TOKEN_NAV2_FREQUENCY, nullptr, drum_digit<DIGIT_1>, {0, 0}, {0, 9}}, elements<nav2_d2>);
ELEMENT_MOVING_IMAGE nav2_d2 = moving_image({305, {473, 62}, T | E | B, nav2_list,
    0, TOKEN_NAV2_FREQUENCY, nullptr, drum_digit<DIGIT_2>, {0, 0}, {0, 9}}, elements<nav2_d3>);
ELEMENT_MOVING_IMAGE nav2_d3 = moving_image({310, {393, 62}, T | E | B, nav2_list,
    0, TOKEN_NAV2_FREQUENCY, nullptr, drum_digit<DIGIT_3>, {0, 0}, {0, 9}}, elements<com2_d0>);
ELEMENT_MOVING_IMAGE com2_d0 = moving_image({305, {274, 62}, T | E | B, com2_list,
    0, TOKEN_COM2_FREQUENCY, nullptr, drum_digit<DIGIT_0>, {0, 0}, {0, 9}}, elements<com2_d1>);
ELEMENT_MOVING_IMAGE com2_d1 = moving_image({305, {240, 62}, T | E | B, com2_list,
    0, TOKEN_COM2_FREQUENCY, nullptr, drum_digit<DIGIT_1>, {0, 0}, {0, 9}}, elements<com2_d2>);
ELEMENT_MOVING_IMAGE com2_d2 = moving_image({305, {196, 62}, T | E | B, com2_list,
    0, TOKEN_COM2_FREQUENCY, nullptr, drum_digit<DIGIT_2>, {0, 0}, {0, 9}}, elements<com2_d3>);
ELEMENT_MOVING_IMAGE com2_d3 = moving_image({310, {116, 62}, T | E | B, com2_list,
    0, TOKEN_COM2_FREQUENCY, nullptr, drum_digit<DIGIT_3>, {0, 0}, {0, 9}});
ELEMENT_ICON volume_knob = icon({298, {380, 219}, T | E, none, TOKEN_NAV2_AUDIO, audio_knob, 2});

// Two areas lie below the 700 x 300 face, where a panel puts the memory keys' second row: they
// send the memory events without touching the indicators.
// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_area(81, 226, 25, 55, DOWN, LEFT_CLICK, set_static_click<com2nav2_power, 0>),
        mouse_area(107, 226, 25, 55, UP, LEFT_CLICK, set_static_click<com2nav2_power, 1>),
        mouse_area(48, 30, 45, 170, HAND, LEFT_CLICK,  // COM2 memory keys
                   flip_and_send_click<com2_channel_flag, KEY_COM2_CHANNEL>),
        mouse_area(605, 30, 45, 170, HAND, LEFT_CLICK,  // NAV2 memory keys
                   flip_and_send_click<nav2_channel_flag, KEY_NAV2_CHANNEL>),
        mouse_key_area(85, 335, 30, 20, HAND, LEFT_CLICK, KEY_COM2_CHANNEL),
        mouse_key_area(275, 335, 30, 20, HAND, LEFT_CLICK, KEY_NAV2_CHANNEL),
        mouse_group(110, 100, 210, 80, 0xA712),  // COM2 tuning knob
            mouse_key_area(5, 0, 50, 79, DOWN, LEFT_CLICK_REPEAT, 0x10384),
            mouse_key_area(60, 0, 50, 79, UP, LEFT_CLICK_REPEAT, 0x10385),
            mouse_key_area(120, 0, 35, 79, DOWN, LEFT_CLICK_REPEAT, 0x10386),
            mouse_key_area(156, 0, 35, 79, UP, LEFT_CLICK_REPEAT, 0x10388),  // not 0x10387
        mouse_end_group(),
        mouse_group(393, 100, 210, 80, 0xA716),  // NAV2 tuning knob
            mouse_key_area(5, 0, 50, 79, DOWN, LEFT_CLICK_REPEAT, 0x1006C),
            mouse_key_area(60, 0, 50, 79, UP, LEFT_CLICK_REPEAT, 0x1006D),
            mouse_key_area(120, 0, 35, 79, DOWN, LEFT_CLICK_REPEAT, 0x1006E),
            mouse_key_area(156, 0, 35, 79, UP, LEFT_CLICK_REPEAT, 0x1006F),
        mouse_end_group(),
        mouse_key_area(380, 219, 50, 50, HAND, LEFT_CLICK, 0x10133),  // NAV2 volume (sound toggle)
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 700, 360));

}  // namespace

GAUGEHDR gauge_radio_com2nav2 = gauge_header("RadioCom2Nav2", elements<face>, 400, mouse);
