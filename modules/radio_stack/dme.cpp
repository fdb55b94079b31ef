// "RadioDME": the distance-measuring equipment.
//
// Shows:   the distance in nautical miles (" 12.9 NM") and the ground speed in knots (" 120 KT")
//          of the NAV 1 or NAV 2 station, dashes when there is no distance or the speed is out of
//          range, both fields empty while the DME is off; the power switch and the NAV 1 / NAV 2
//          selector key.
// Reads:   tokens 31 and 35, the NAV 1 and NAV 2 distances (-1.0: no distance); tokens 32 and 36,
//          the NAV 1 and NAV 2 speeds.
// Clicks:  power switch halves off and on; the selector key toggles NAV 1 / NAV 2. Module state
//          only: the gauge sends no key events.
// State:   power (on at load) and source (NAV 1 at load), shared by every instance.
#include <algorithm>
#include <cmath>

#include "behaviours.h"
#include "element_rows.h"
#include "radiotarvic_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_NAV1_DISTANCE = 31;
constexpr std::uint32_t TOKEN_NAV1_SPEED = 32;
constexpr std::uint32_t TOKEN_NAV2_DISTANCE = 35;
constexpr std::uint32_t TOKEN_NAV2_SPEED = 36;
constexpr std::uint32_t TOKEN_NOT_READ = 355;

constexpr double NO_DISTANCE = -1.0;
constexpr double DISTANCE_LIMIT = 1000.0;  // "%3d.%1d NM" has three places for whole miles
constexpr int SPEED_LIMIT = 650;           // "%4d KT" shows 1..649

std::int8_t dme_power = 1;
std::int8_t dme_source = 0;  // 0 NAV 1, 1 NAV 2
constexpr char empty_text[] = "";

// Distance: the selected station's distance with one truncated tenth, or the dashes for no
// distance. The tenth is taken from the distance times ten (truncate_tenths), so a distance such
// as 1.2 or 4.1, held in binary as slightly less, still reads as written. Returns the NAV 1
// distance.
double FSAPI distance_text(ELEMENT_STRING* element) {
    const double d1 = var_float64(element->source_var[0].var_value);
    if (!readout_on(element, dme_power, empty_text)) return d1;
    const double d = dme_source == 0 ? d1 : var_float64(element->source_var[1].var_value);
    if (d == NO_DISTANCE || !std::isfinite(d)) {  // NaN or infinite is no distance either
        write_int_text(element->string, element->char_count, "---.- NM");
    } else if (!(d >= 0 && d < DISTANCE_LIMIT)) {
        write_overflow_mark(element->string, element->char_count);
    } else {
        const std::int32_t i = truncate_to_i32(d);
        // d * 10 may round up to the next whole mile just below it; the tenth stays a digit.
        const std::int32_t t = std::min(truncate_tenths(d) - 10 * i, 9);
        write_int_text(element->string, element->char_count, "%3d.%1d NM", i, t);
    }
    return d1;
}

// A speed variable as the field reads it: truncated, then its low sixteen bits.
std::uint16_t speed_of(const MODULE_VAR& var) {
    return static_cast<std::uint16_t>(truncate_to_i32(var_float64(var.var_value)));
}

// Speed: the selected station's speed in whole knots, dashes outside 1..649. Returns the NAV 1
// speed as read.
double FSAPI speed_text(ELEMENT_STRING* element) {
    const std::uint16_t s1 = speed_of(element->source_var[0]);
    const std::uint16_t s2 = speed_of(element->source_var[1]);
    if (!readout_on(element, dme_power, empty_text)) return s1;
    const std::uint16_t s = dme_source == 0 ? s1 : s2;
    if (s > 0 && s < SPEED_LIMIT) {
        write_int_text(element->string, element->char_count, "%4d KT", static_cast<int>(s));
    } else {
        write_int_text(element->string, element->char_count, "---- KT");
    }
    return s1;
}

const FAILURE_RECORD* const dme_list = radio_failures<GAUGE_NAVIGATION>;

// Images 316 and 317 are the power switch off and on; 314 and 315 the selector key at NAV 1 and
// at NAV 2. The distance is a child of the selector and the speed a child of the distance.
extern ELEMENT_ICON power_switch, selector;
extern ELEMENT_STRING distance, speed;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          string       {position, flags, failures, tokens, callback, box, chars, colours, weight,
//                        highlights, special}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE face = static_image({312, {0, 0}, T, none}, elements<power_switch, selector>);
ELEMENT_ICON power_switch = icon({316, {365, 77}, T, none, 0, static_icon<dme_power>, 2});
ELEMENT_ICON selector = icon({314, {376, 33}, T, none, 0, static_icon<dme_source>, 2},
    elements<distance>);
ELEMENT_STRING distance = string({{150, 25}, T | E | B, dme_list,
    {TOKEN_NAV1_DISTANCE, TOKEN_NAV2_DISTANCE, TOKEN_NOT_READ}, distance_text, {144, 35}, 8,
    radio_colours}, elements<speed>);
ELEMENT_STRING speed = string({{20, 25}, T | E | B, dme_list,
    {TOKEN_NAV1_SPEED, TOKEN_NAV2_SPEED, TOKEN_NOT_READ}, speed_text, {126, 35}, 7,
    radio_colours});

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xA704),
        mouse_area(367, 77, 29, 30, DOWN, LEFT_CLICK, set_static_click<dme_power, 0>),
        mouse_area(397, 77, 29, 30, UP, LEFT_CLICK, set_static_click<dme_power, 1>),
        mouse_group(376, 33, 60, 30, 0xA708),  // selector key
            mouse_area(0, 0, 59, 29, HAND, LEFT_CLICK, flip_click<dme_source>),
        mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 600, 134));

}  // namespace

GAUGEHDR gauge_radio_dme = gauge_header("RadioDME", elements<face>, 200, mouse);
