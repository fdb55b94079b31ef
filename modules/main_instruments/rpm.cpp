// "Rpm": the tachometer with its engine hour meter.
//
// Shows:   engine rpm on a needle from 0 (lower left) clockwise over the top to 3,500 (lower
//          right); the rpm as a four-character "%4d" green readout that a click switches on and
//          off; the engine's hours on five number wheels in a window below the pivot: thousands,
//          hundreds, tens and units stepping from digit to digit, and a tenths wheel of inverted
//          colours that rolls continuously.
// Reads:   token 390, engine rpm; token 607, the engine's elapsed time in seconds.
// Clicks:  upper dial (y 0..129) toggles panel window 1009; lower dial (y 140..239) flips the
//          readout switch and returns its previous value.
// State:   the tachometer readout switch (8-bit, 0 = readout blank), shared by every instance of
//          the gauge, never reset. The hour meter keeps no count: it shows token 607 as it is.
#include "conversions.h"
#include "engine_dial.h"
#include "tarvic0_gauge_headers.h"
#include "text_output.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_ENGINE_RPM = 390;
constexpr std::uint32_t TOKEN_ENGINE_SECONDS = 607;

constexpr double SECONDS_PER_HOUR = 3600;

std::int8_t tachometer_readout_switch = 0;  // 1 while the readout is shown
constexpr char empty_text[] = "";

// The needle's scale: 0 at the lower left, clockwise over the top to 3,500 at the lower right.
constexpr NONLINEARITY rpm_table[] = {
    {{60, 236}, 0, 0},    {{23, 163}, 500, 0},  {{37, 83}, 1000, 0},   {{102, 29}, 1500, 0},
    {{187, 26}, 2000, 0}, {{257, 76}, 2500, 0}, {{279, 153}, 3000, 0}, {{246, 226}, 3500, 0},
};

// Rpm clamped to the scale, 0..3,500 (NaN gives 0).
double FSAPI rpm_needle(ELEMENT_NEEDLE* element) {
    return clamp_value(var_float64(element->source_var.var_value), 0, 3500);
}

// "%4d" of the truncated rpm while the switch is on; returns the rpm unclamped. From 10,000 up,
// from -1,000 down and for a value with no int32 integer part the field shows the overflow mark.
double FSAPI rpm_readout(ELEMENT_STRING* element) {
    const double rpm = var_float64(element->source_var[0].var_value);
    if (readout_on(element, tachometer_readout_switch, empty_text))
        write_truncated(element->string, element->char_count, "%4d", rpm);
    return rpm;
}

// The hour meter. Every wheel reads token 607 itself: hours = seconds / 3600, whole hours = hours
// truncated. The whole-hour wheels step through 0..9; the thousands wheel is not reduced to one
// digit (from 10,000 hours its value passes the wheel's range, which holds it at 9).
double elapsed_hours(const ELEMENT_MOVING_IMAGE* element) {
    return var_float64(element->source_var_y.var_value) / SECONDS_PER_HOUR;
}
std::int32_t whole_hours(const ELEMENT_MOVING_IMAGE* element) {
    return truncate_to_i32(elapsed_hours(element));
}

double FSAPI thousands_wheel(ELEMENT_MOVING_IMAGE* element) {
    return whole_hours(element) / 1000;
}
double FSAPI hundreds_wheel(ELEMENT_MOVING_IMAGE* element) {
    return whole_hours(element) / 100 % 10;
}
double FSAPI tens_wheel(ELEMENT_MOVING_IMAGE* element) {
    return whole_hours(element) / 10 % 10;
}
double FSAPI units_wheel(ELEMENT_MOVING_IMAGE* element) {
    return whole_hours(element) % 10;
}
// The hundredths of an hour as a float, 0 up to 100: on the wheel's range 0..99, ten units per
// digit, the tenths roll continuously (75 stands halfway between 7 and 8).
double FSAPI tenths_wheel(ELEMENT_MOVING_IMAGE* element) {
    const double hours = elapsed_hours(element);
    return (hours - truncate_to_i32(hours)) * 100;
}

const FAILURE_RECORD* const wheel_failures = failures<ELECTRICAL_PANELS / FREEZE>;

// The face has the five wheels as children, left to right; the needle is the child of the tenths
// wheel and the readout the child of the needle.
extern ELEMENT_MOVING_IMAGE thousands, hundreds, tens, units, tenths;
extern ELEMENT_NEEDLE pointer;
extern ELEMENT_STRING readout;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
ELEMENT_STATIC_IMAGE face = static_image({288, {0, 0}, T | BL, none},
    elements<thousands, hundreds, tens, units, tenths>);
ELEMENT_MOVING_IMAGE thousands = moving_image({354, {95, 192}, T | E, wheel_failures, 0,
    TOKEN_ENGINE_SECONDS, nullptr, thousands_wheel, {0, 0}, {0, 9}});
ELEMENT_MOVING_IMAGE hundreds = moving_image({354, {118, 192}, T | E, wheel_failures, 0,
    TOKEN_ENGINE_SECONDS, nullptr, hundreds_wheel, {0, 0}, {0, 9}});
ELEMENT_MOVING_IMAGE tens = moving_image({354, {141, 192}, T | E, wheel_failures, 0,
    TOKEN_ENGINE_SECONDS, nullptr, tens_wheel, {0, 0}, {0, 9}});
ELEMENT_MOVING_IMAGE units = moving_image({354, {164, 192}, T | E, wheel_failures, 0,
    TOKEN_ENGINE_SECONDS, nullptr, units_wheel, {0, 0}, {0, 9}});
ELEMENT_MOVING_IMAGE tenths = moving_image({357, {187, 192}, T | E, wheel_failures, 0,
    TOKEN_ENGINE_SECONDS, nullptr, tenths_wheel, {0, 0}, {0, 99}}, elements<pointer>);
ELEMENT_NEEDLE pointer = needle({289, {151, 151}, {54, 8}, T | E, engine_dial::needle_failures,
    TOKEN_ENGINE_RPM, rpm_needle, rpm_table, 6}, elements<readout>);
ELEMENT_STRING readout = string(engine_dial::readout({80, 20}, TOKEN_ENGINE_RPM, rpm_readout,
    {120, 50}, 4));

// Columns: mouse_group(x, y, w, h, help id)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB58),
        engine_dial::upper_area,                             // window 1009
        engine_dial::lower_area<tachometer_readout_switch>,  // readout switch
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 302, 302));

}  // namespace

GAUGEHDR gauge_rpm = gauge_header("Rpm", elements<face>, 115, mouse);
