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
#include "behaviours.h"
#include "element_rows.h"
#include "radio_common.h"
#include "radiotarvic_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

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

// A frequency readout: the packed-decimal word of the string's first variable as "1%d%d.%d%d",
// or an empty text while the radio is off. Returns the word as an unsigned number.
double FSAPI frequency_text(ELEMENT_STRING* element) {
    const std::int32_t word = var_int32(element->source_var[0].var_value);
    if (readout_on(element, com1nav1_power, empty_text)) {
        // A digit above 9 makes the text too long for the field, which then shows the overflow
        // mark.
        write_int_text(element->string, element->char_count, "1%d%d.%d%d",
                       packed_digit(word, DIGIT_3), packed_digit(word, DIGIT_2),
                       packed_digit(word, DIGIT_1), packed_digit(word, DIGIT_0));
    }
    return static_cast<std::uint32_t>(word);
}

// A transfer button's image: pressed (1) from the first update after a click until more than
// PRESS_TICKS ticks have passed, then released (0).
template <std::int8_t& Flag, std::int32_t& Start>
double FSAPI transfer_button(ELEMENT_ICON*) {
    if (Flag == 0) {
        Start = TIMER_IDLE;
        return 0;
    }
    const double t = read_tick();
    if (Start == TIMER_IDLE) Start = timer_start(t);
    if (elapsed_ticks(t, Start) > PRESS_TICKS) {
        Flag = 0;
        Start = TIMER_IDLE;
    }
    return Flag;
}

// (selection id, first character, last character): megahertz 0..2, fraction 4..5 of "123.45".
constexpr HIGHLIGHT_RECORD com1_active_highlights[] = {{4, 0, 2}, {5, 4, 5}, {0, 0, 0}};
constexpr HIGHLIGHT_RECORD nav1_active_highlights[] = {{6, 0, 2}, {7, 4, 5}, {0, 0, 0}};
constexpr HIGHLIGHT_RECORD standby_highlights[] = {{1, 0, 2}, {1, 4, 5}, {0, 0, 0}};

const FAILURE_RECORD* const com_list = radio_failures<GAUGE_COMMUNICATIONS>;
const FAILURE_RECORD* const nav1_list = radio_failures<GAUGE_NAVIGATION_VOR1>;

// Every element is a child of the face. Images 296 and 297 are a transfer button released and
// pressed; 289 and 290 the power knob off and on; 292 and 293 the ident knob's two positions.
extern ELEMENT_ICON com1_button, nav1_button, power_knob, ident_knob;
extern ELEMENT_STRING com1_active, com1_standby, nav1_active, nav1_standby;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          string       {position, flags, failures, tokens, callback, box, chars, colours, weight,
//                        highlights, special}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE face = static_image({288, {0, 0}, T, none}, elements<com1_button,
    com1_active, com1_standby, nav1_button, nav1_active, nav1_standby, power_knob, ident_knob>);
ELEMENT_ICON com1_button = icon({296, {84, 75}, T, none, 0,
    transfer_button<com1_button_flag, com1_button_start>, 2});
ELEMENT_STRING com1_active = string({{25, 30}, T | E | B, com_list, {TOKEN_COM1_ACTIVE},
    frequency_text, {80, 25}, 6, radio_colours, FW_NORMAL, com1_active_highlights});
ELEMENT_STRING com1_standby = string({{110, 30}, T | E | B, com_list, {TOKEN_COM1_STANDBY},
    frequency_text, {80, 25}, 6, radio_colours, FW_NORMAL, standby_highlights});
ELEMENT_ICON nav1_button = icon({296, {274, 75}, T, none, 0,
    transfer_button<nav1_button_flag, nav1_button_start>, 2});
// The only readout of the gauge drawn without transparency.
ELEMENT_STRING nav1_active = string({{205, 30}, E | B, nav1_list, {TOKEN_NAV1_ACTIVE},
    frequency_text, {80, 25}, 6, radio_colours, FW_NORMAL, nav1_active_highlights});
ELEMENT_STRING nav1_standby = string({{290, 30}, T | E | B, nav1_list, {TOKEN_NAV1_STANDBY},
    frequency_text, {80, 25}, 6, radio_colours, FW_NORMAL, standby_highlights});
ELEMENT_ICON power_knob = icon({289, {43, 83}, T, none, 0, static_icon<com1nav1_power>, 2});
ELEMENT_ICON ident_knob = icon({292, {248, 90}, T | E, none, TOKEN_NAV1_AUDIO, audio_knob, 2});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_area(43, 83, 14, 40, DOWN, LEFT_CLICK, set_static_click<com1nav1_power, 0>),
        mouse_area(58, 83, 14, 40, UP, LEFT_CLICK, set_static_click<com1nav1_power, 1>),
        mouse_group(110, 60, 80, 30, 0xA701),  // COM tuning knob
            mouse_key_area(0, 0, 19, 29, DOWN, LEFT_CLICK_REPEAT, 0x10064),
            mouse_key_area(20, 0, 19, 29, UP, LEFT_CLICK_REPEAT, 0x10065),
            mouse_key_area(40, 0, 19, 29, DOWN, LEFT_CLICK_REPEAT, 0x10066),
            mouse_key_area(60, 0, 19, 29, UP, LEFT_CLICK_REPEAT, 0x10067),
        mouse_end_group(),
        mouse_area(85, 75, 30, 20, HAND, LEFT_CLICK,
                   flip_and_send_click<com1_button_flag, KEY_COM1_TRANSFER>),
        mouse_group(290, 60, 80, 30, 0xA714),  // NAV tuning knob
            mouse_key_area(0, 0, 19, 29, DOWN, LEFT_CLICK_REPEAT, 0x10068),
            mouse_key_area(20, 0, 19, 29, UP, LEFT_CLICK_REPEAT, 0x10069),
            mouse_key_area(40, 0, 19, 29, DOWN, LEFT_CLICK_REPEAT, 0x1006A),
            mouse_key_area(60, 0, 19, 29, UP, LEFT_CLICK_REPEAT, 0x1006B),
        mouse_end_group(),
        mouse_key_area(248, 90, 19, 19, HAND, LEFT_CLICK, 0x10132),  // NAV1 ident (sound toggle)
        mouse_area(275, 75, 30, 20, HAND, LEFT_CLICK,
                   flip_and_send_click<nav1_button_flag, KEY_NAV1_TRANSFER>),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
// The power knob's halves reach four pixels below the 400 x 119 face.
static_assert(mouse_areas_inside(mouse, 400, 123));

}  // namespace

GAUGEHDR gauge_radio_com1nav1 = gauge_header("RadioCom1Nav1", elements<face>, 400, mouse);
