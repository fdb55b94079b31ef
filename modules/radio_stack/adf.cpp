// "RadioAdf": the ADF receiver.
//
// Shows:   the tuned frequency in kilohertz with four whole digits and a tenth ("0344.0"), empty
//          while the ADF's own power knob is off; a second field (STBY/TIMER) that stays blank;
//          the power knob.
// Reads:   token 16, the hundreds, tens and units digits in packed decimal; token 18, the
//          thousands digit (bits 8..11) and the tenth (bits 0..3); both int32.
// Clicks:  power knob halves off and on (module state only); eight areas step the frequency
//          digits with key events, repeating while held; the left part of the face toggles
//          panel window 50.
// State:   power (on at load), shared by every instance, and the two variable records the gauge
//          callback looks up at each install.
#include "behaviours.h"
#include "element_rows.h"
#include "radio_common.h"
#include "radiotarvic_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_ADF_FREQUENCY = 16;
constexpr std::uint32_t TOKEN_ADF_FREQUENCY_STRING = 17;  // not read
constexpr std::uint32_t TOKEN_ADF_EXTENSION = 18;

constexpr std::uint32_t WINDOW_ADF = 50;

std::int8_t adf_power = 1;
MODULE_VAR adf_frequency_var = module_var(TOKEN_ADF_FREQUENCY);
MODULE_VAR adf_extension_var = module_var(TOKEN_ADF_EXTENSION);
constexpr char empty_text[] = "";

// Frequency: thousands (token 18, bits 8..11), hundreds, tens, units (token 16), a point and the
// tenth (token 18, bits 0..3), the thousands digit always written. A nibble above 9 makes the
// text too long for the field, which then shows the overflow mark. Returns token 16 as an
// unsigned number.
double FSAPI frequency_text(ELEMENT_STRING* element) {
    const std::int32_t a = var_int32(element->source_var[0].var_value);
    const std::int32_t b = var_int32(element->source_var[1].var_value);
    if (readout_on(element, adf_power, empty_text)) {
        write_int_text(element->string, element->char_count, "%d%d%d%d.%d",
                       packed_digit(b, DIGIT_2), packed_digit(a, DIGIT_2), packed_digit(a, DIGIT_1),
                       packed_digit(a, DIGIT_0), packed_digit(b, DIGIT_0));
    }
    return static_cast<std::uint32_t>(a);
}

// The second field writes nothing, so it shows the host's empty text. Returns token 16 as looked
// up at the last install, as an unsigned number.
double FSAPI second_field_text(ELEMENT_STRING*) {
    return var_uint32(adf_frequency_var.var_value);
}

// Looks up the two ADF variables when the gauge is installed; nothing at other services.
void FSAPI adf_gauge_callback(GAUGEHDR*, std::int32_t service_id, void*) {
    if (service_id != PANEL_SERVICE_PRE_INSTALL) return;
    panels()->lookup_var(&adf_frequency_var);
    panels()->lookup_var(&adf_extension_var);
}

const FAILURE_RECORD* const adf_list = radio_failures<GAUGE_ADF>;

// (selection id, first character, last character) in "1234.5": thousands and hundreds 0..1,
// tens 2, units 3, the tenth 5.
constexpr HIGHLIGHT_RECORD frequency_highlights[] = {
    {19, 0, 1}, {20, 2, 2}, {21, 3, 3}, {29, 5, 5}, {0, 0, 0}};

// Every element is a child of the face. Images 332 and 333 are the power knob off and on.
extern ELEMENT_ICON power_knob;
extern ELEMENT_STRING frequency, second_field;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          string       {position, flags, failures, tokens, callback, box, chars, colours, weight,
//                        highlights, special}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE face = static_image({330, {0, 0}, T, none},
    elements<power_knob, frequency, second_field>);
ELEMENT_ICON power_knob = icon({332, {438, 90}, T, none, 0, static_icon<adf_power>, 2});
ELEMENT_STRING frequency = string({{120, 25}, T | E | B, adf_list,
    {TOKEN_ADF_FREQUENCY, TOKEN_ADF_EXTENSION, TOKEN_ADF_FREQUENCY_STRING}, frequency_text,
    {120, 40}, 6, radio_colours, FW_NORMAL, frequency_highlights});
ELEMENT_STRING second_field = string({{300, 25}, T | E | B, adf_list, {}, second_field_text,
    {120, 40}, 6, radio_colours});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_area    (x, y, w, h, cursor, clicks, callback)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_area(438, 90, 15, 30, DOWN, LEFT_CLICK, set_static_click<adf_power, 0>),
        mouse_area(454, 90, 15, 30, UP, LEFT_CLICK, set_static_click<adf_power, 1>),
        mouse_group(115, 70, 150, 70, 0xA709),  // frequency steps
            mouse_key_area(0, 0, 30, 29, UP, LEFT_CLICK_REPEAT, 0x10070),
            mouse_key_area(0, 30, 30, 29, DOWN, LEFT_CLICK_REPEAT, 0x10082),
            mouse_key_area(50, 0, 30, 29, UP, LEFT_CLICK_REPEAT, 0x10071),
            mouse_key_area(50, 30, 30, 29, DOWN, LEFT_CLICK_REPEAT, 0x10083),
            mouse_key_area(80, 0, 30, 29, UP, LEFT_CLICK_REPEAT, 0x10072),
            mouse_key_area(80, 30, 30, 29, DOWN, LEFT_CLICK_REPEAT, 0x10084),
            mouse_key_area(110, 0, 30, 29, UP, LEFT_CLICK_REPEAT, 0x10396),
            mouse_key_area(110, 30, 30, 29, DOWN, LEFT_CLICK_REPEAT, 0x10395),
        mouse_end_group(),
        mouse_area(0, 0, 110, 140, HAND, LEFT_CLICK,
                   window_toggle_click_ignoring_result<WINDOW_ADF>),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 600, 149));

}  // namespace

GAUGEHDR gauge_radio_adf = gauge_header("RadioAdf", elements<face>, 400, mouse, adf_gauge_callback);
