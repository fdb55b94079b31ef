// "RadioAP": the autopilot control panel.
//
// Shows:   the six mode keys AP, HDG, NAV, APR, REV and ALT lit while their mode is on; the
//          heading annunciation (HDG), the lateral annunciation (NAV, APR or BC), the selected
//          altitude ("ALT 03500") and the selected vertical speed ("VS  -0700").
// Reads:   tokens 103 (autopilot engaged), 106 (heading), 105 (NAV), 112 (approach), 113 (back
//          course), 108 (altitude hold), each 0 or 1; token 109, the selected altitude; token
//          120, the selected vertical speed.
// Clicks:  every key sends its mode's key event; the areas over the altitude readout and the UP
//          and DN keys step the altitude and vertical speed, repeating while held.
// State:   none; the panel shows host state only.
#include "behaviours.h"
#include "element_rows.h"
#include "radiotarvic_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_AP_ENGAGED = 103;
constexpr std::uint32_t TOKEN_NAV_MODE = 105;
constexpr std::uint32_t TOKEN_HEADING_MODE = 106;
constexpr std::uint32_t TOKEN_ALTITUDE_MODE = 108;
constexpr std::uint32_t TOKEN_SELECTED_ALTITUDE = 109;
constexpr std::uint32_t TOKEN_APPROACH_MODE = 112;
constexpr std::uint32_t TOKEN_BACK_COURSE_MODE = 113;
constexpr std::uint32_t TOKEN_SELECTED_VERTICAL_SPEED = 120;

// The readouts have five places for the number: -9999 to 99999.
constexpr double READOUT_LOW = -10000.0;
constexpr double READOUT_HIGH = 100000.0;

// Lateral annunciation: the first of NAV, approach and back course that is on (greater than 0;
// NaN is not). Returns the NAV variable.
double FSAPI lateral_text(ELEMENT_STRING* element) {
    const double nav = var_float64(element->source_var[0].var_value);
    const char* text = "  ";
    if (nav > 0) {
        text = "NAV";
    } else if (var_float64(element->source_var[1].var_value) > 0) {
        text = "APR";
    } else if (var_float64(element->source_var[2].var_value) > 0) {
        text = "BC ";
    }
    write_int_text(element->string, element->char_count, text);
    return nav;
}

// Heading annunciation: HDG while heading mode is on, three blanks otherwise.
double FSAPI heading_text(ELEMENT_STRING* element) {
    const double value = var_float64(element->source_var[0].var_value);
    write_int_text(element->string, element->char_count, value > 0 ? "HDG" : "   ");
    return value;
}

// A selected value truncated to whole feet (or feet per minute) in five zero-padded places
// after its label. A value with no five-place form, NaN among them, shows the overflow mark.
template <const char* Format>
double FSAPI selected_value_text(ELEMENT_STRING* element) {
    const double value = var_float64(element->source_var[0].var_value);
    if (value > READOUT_LOW && value < READOUT_HIGH) {
        write_int_text(element->string, element->char_count, Format, truncate_to_i32(value));
    } else {
        write_overflow_mark(element->string, element->char_count);
    }
    return value;
}
constexpr char altitude_format[] = "ALT %05d";
constexpr char vertical_speed_format[] = "VS  %05d";

const FAILURE_RECORD* const ap_list = readout_failures;

// Every element is a child of the face, whose keys are drawn unlit; each lit key covers its
// key. Images 337..342 are the ALT, AP, APR, HDG, NAV and REV keys lit.
extern ELEMENT_ICON ap_key, hdg_key, nav_key, apr_key, rev_key, alt_key;
extern ELEMENT_STRING heading, lateral, altitude, vertical_speed;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          string       {position, flags, failures, tokens, callback, box, chars, colours, weight,
//                        highlights, special}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE face = static_image({336, {0, 0}, T, none}, elements<ap_key, hdg_key,
    nav_key, apr_key, rev_key, alt_key, heading, lateral, altitude, vertical_speed>);
ELEMENT_ICON ap_key = icon({338, {20, 95}, T | E | B, ap_list, TOKEN_AP_ENGAGED, lamp_icon, 1});
ELEMENT_ICON hdg_key = icon({340, {88, 95}, T | E | B, ap_list, TOKEN_HEADING_MODE, lamp_icon, 1});
ELEMENT_ICON nav_key = icon({341, {164, 95}, T | E | B, ap_list, TOKEN_NAV_MODE, lamp_icon, 1});
ELEMENT_ICON apr_key = icon({339, {234, 95}, T | E | B, ap_list, TOKEN_APPROACH_MODE, lamp_icon, 1});
ELEMENT_ICON rev_key = icon({342, {310, 95}, T | E | B, ap_list, TOKEN_BACK_COURSE_MODE, lamp_icon, 1});
ELEMENT_ICON alt_key = icon({337, {388, 95}, T | E | B, ap_list, TOKEN_ALTITUDE_MODE, lamp_icon, 1});
ELEMENT_STRING heading = string({{118, 42}, E | B, ap_list, {TOKEN_HEADING_MODE}, heading_text,
    {60, 36}, 3, radio_colours, FW_NORMAL, nullptr, ASI_HEADING_MANUALLY_TUNABLE});
ELEMENT_STRING lateral = string({{118, 10}, E | B, ap_list,
    {TOKEN_NAV_MODE, TOKEN_APPROACH_MODE, TOKEN_BACK_COURSE_MODE}, lateral_text,
    {60, 36}, 3, radio_colours});
ELEMENT_STRING altitude = string({{220, 10}, E | B, ap_list, {TOKEN_SELECTED_ALTITUDE},
    selected_value_text<altitude_format>, {180, 36}, 9, radio_colours, FW_NORMAL, nullptr,
    ASI_ALT_MANUALLY_TUNABLE});
ELEMENT_STRING vertical_speed = string({{220, 42}, E | B, ap_list,
    {TOKEN_SELECTED_VERTICAL_SPEED}, selected_value_text<vertical_speed_format>,
    {180, 36}, 9, radio_colours});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_group(164, 92, 35, 21, 0xAD85),  // NAV key
            mouse_key_area(0, 0, 34, 20, HAND, LEFT_CLICK, 0x100C1),
        mouse_end_group(),
        mouse_group(234, 92, 35, 21, 0xAD83),  // APR key
            mouse_key_area(0, 0, 34, 20, HAND, LEFT_CLICK, 0x100BC),
        mouse_end_group(),
        mouse_group(310, 92, 35, 21, 0xAD82),  // REV key
            mouse_key_area(0, 0, 34, 20, HAND, LEFT_CLICK, 0x100C0),
        mouse_end_group(),
        mouse_group(20, 92, 35, 21, 0xAB0E),   // AP key
            mouse_key_area(0, 0, 34, 20, HAND, LEFT_CLICK, 0x1002C),
        mouse_end_group(),
        mouse_group(388, 92, 35, 21, 0xAD8C),  // ALT key
            mouse_key_area(0, 0, 34, 20, HAND, LEFT_CLICK, 0x10107),
        mouse_end_group(),
        mouse_group(88, 92, 35, 21, 0xAD87),   // HDG key
            mouse_key_area(0, 0, 34, 20, HAND, LEFT_CLICK, 0x10106),
        mouse_end_group(),
        mouse_group(310, 20, 100, 40, 0xAD8D),  // over the altitude readout
            mouse_key_area(0, 0, 40, 25, DOWN, LEFT_CLICK_REPEAT, 0x10165),
            mouse_key_area(42, 0, 40, 25, UP, LEFT_CLICK_REPEAT, 0x10164),
        mouse_end_group(),
        mouse_key_area(446, 35, 35, 23, UP, LEFT_CLICK_REPEAT, 0x10166),    // UP key
        mouse_key_area(446, 73, 35, 23, DOWN, LEFT_CLICK_REPEAT, 0x10167),  // DN key
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 500, 130));

}  // namespace

GAUGEHDR gauge_radio_ap = gauge_header("RadioAP", elements<face>, 400, mouse);
