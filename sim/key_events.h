// The model's key-event table: what each key event the gauges send does to the host's variables.
// Every event a gauge of the pack sends has a row; an event without one is left as logged.
//
//   kind               effect                                              used for
//   SetValue           token = the event's value                           (none yet)
//   SetTo              token = step                                        gear, fuel selector,
//                                                                          flap presets
//   Toggle             token = 1 when 0, else 0                            switches, audio and
//                                                                          autopilot keys
//   Add                token += step, held to [lo, hi]                     trims, flaps, knobs,
//                                                                          starter, altimeter
//   AddWrap            token += step, wrapped into [lo, hi)                course, heading bug
//   Swap               token <-> other                                     COM1/NAV1 transfer,
//                                                                          COM2/NAV2 memory
//   FrequencyMHz       packed word, whole MHz += step, wrapped lo..hi      COM 118-136, NAV 108-117
//   FrequencyFraction  packed word, hundredths += step, wrapped in 0..99   50 kHz steps
//   CodeDigit          packed digit `place` += step modulo hi              transponder (octal)
//   AdfDigit           ADF digit `place` (2 hundreds, 1 tens, 0 units,     ADF 100.0-1799.9 kHz
//                      -1 tenths) += step, no carry
//
// The tuning knobs step the standby frequency of COM1 and NAV1 (the transfer button brings it
// in) and the one frequency of COM2 and NAV2, whose memory key exchanges it with a frequency the
// model keeps (tokens.h). Frequency steps wrap within their digit group and never carry: 136.95
// up by 50 kHz is 136.00, 136.xx up by 1 MHz is 118.xx.
#pragma once

#include <array>

#include "actions.h"
#include "tokens.h"

namespace sim {

namespace detail {

using A = Action;
using namespace token;

constexpr Row toggle(std::uint32_t event, std::uint32_t t, const char* what) {
    return {.event = event, .action = A::Toggle, .token = t, .what = what};
}
constexpr Row add(std::uint32_t event, std::uint32_t t, double step, double lo, double hi,
                  const char* what) {
    return {.event = event,
            .action = A::Add,
            .token = t,
            .step = step,
            .lo = lo,
            .hi = hi,
            .what = what};
}
constexpr Row degrees(std::uint32_t event, std::uint32_t t, double step, const char* what) {
    return {.event = event,
            .action = A::AddWrap,
            .token = t,
            .step = step,
            .lo = 0,
            .hi = 360,
            .what = what};
}
constexpr Row set_to(std::uint32_t event, std::uint32_t t, double value, const char* what) {
    return {.event = event, .action = A::SetTo, .token = t, .step = value, .what = what};
}
constexpr Row swap(std::uint32_t event, std::uint32_t a, std::uint32_t b, const char* what) {
    return {.event = event, .action = A::Swap, .token = a, .other = b, .what = what};
}
constexpr Row mhz(std::uint32_t event, std::uint32_t t, int step, int lo, int hi,
                  const char* what) {
    return {.event = event,
            .action = A::FrequencyMHz,
            .token = t,
            .step = double(step),
            .lo = double(lo),
            .hi = double(hi),
            .what = what};
}
constexpr Row fraction(std::uint32_t event, std::uint32_t t, int step, const char* what) {
    return {.event = event,
            .action = A::FrequencyFraction,
            .token = t,
            .step = double(step),
            .what = what};
}
constexpr Row code_digit(std::uint32_t event, int place, const char* what) {
    return {.event = event,
            .action = A::CodeDigit,
            .token = kTransponder,
            .step = 1,
            .hi = 8,
            .place = place,
            .what = what};
}
constexpr Row adf_digit(std::uint32_t event, int place, int step, const char* what) {
    return {.event = event,
            .action = A::AdfDigit,
            .token = kAdfWord,
            .step = double(step),
            .place = place,
            .what = what};
}

constexpr double kLever = 16383;    // the engine levers' full travel
constexpr double kKnobStep = 1024;  // one drag report of an engine knob
constexpr double kFlapDetent = 8192;

}  // namespace detail

inline constexpr auto kKeyEventTable = [] {
    using namespace detail;
    return std::array{
        // COM1/NAV1: transfer buttons and the standby tuning knobs.
        swap(0x10344, kCom1, kCom1Standby, "COM1 transfer"),
        swap(0x10390, kNav1, kNav1Standby, "NAV1 transfer"),
        mhz(0x10064, kCom1Standby, -1, 118, 136, "COM1 standby MHz down"),
        mhz(0x10065, kCom1Standby, +1, 118, 136, "COM1 standby MHz up"),
        fraction(0x10066, kCom1Standby, -5, "COM1 standby kHz down"),
        fraction(0x10067, kCom1Standby, +5, "COM1 standby kHz up"),
        mhz(0x10068, kNav1Standby, -1, 108, 117, "NAV1 standby MHz down"),
        mhz(0x10069, kNav1Standby, +1, 108, 117, "NAV1 standby MHz up"),
        fraction(0x1006A, kNav1Standby, -5, "NAV1 standby kHz down"),
        fraction(0x1006B, kNav1Standby, +5, "NAV1 standby kHz up"),
        // COM2/NAV2: tuning knobs and memory keys.
        mhz(0x10384, kCom2, -1, 118, 136, "COM2 MHz down"),
        mhz(0x10385, kCom2, +1, 118, 136, "COM2 MHz up"),
        fraction(0x10386, kCom2, -5, "COM2 kHz down"),
        fraction(0x10388, kCom2, +5, "COM2 kHz up"),
        mhz(0x1006C, kNav2, -1, 108, 117, "NAV2 MHz down"),
        mhz(0x1006D, kNav2, +1, 108, 117, "NAV2 MHz up"),
        fraction(0x1006E, kNav2, -5, "NAV2 kHz down"),
        fraction(0x1006F, kNav2, +5, "NAV2 kHz up"),
        swap(0x1038C, kCom2, kCom2Memory, "COM2 memory"),
        swap(0x10394, kNav2, kNav2Memory, "NAV2 memory"),
        // Audio panel keys.
        toggle(0x1039F, kAudioCom1, "audio COM1"),
        toggle(0x103A0, kAudioCom2, "audio COM2"),
        toggle(0x103A1, kAudioComBoth, "audio COM 1/2"),
        toggle(0x10132, kAudioNav1, "audio NAV1 (NAV1 ident knob)"),
        toggle(0x10133, kAudioNav2, "audio NAV2 (NAV2 volume knob)"),
        toggle(0x10134, kAudioDme, "audio DME"),
        toggle(0x10136, kAudioAdf, "audio ADF"),
        toggle(0x103AD, kAudioMarker, "audio marker mute"),
        // Transponder digit knobs, left to right; each digit runs 0..7 and wraps.
        code_digit(0x10073, 3, "transponder first digit"),
        code_digit(0x10074, 2, "transponder second digit"),
        code_digit(0x10075, 1, "transponder third digit"),
        code_digit(0x10076, 0, "transponder fourth digit"),
        // ADF frequency columns: hundreds (with thousands), tens, units, tenths.
        adf_digit(0x10070, 2, +1, "ADF 100 kHz up"),
        adf_digit(0x10082, 2, -1, "ADF 100 kHz down"),
        adf_digit(0x10071, 1, +1, "ADF 10 kHz up"),
        adf_digit(0x10083, 1, -1, "ADF 10 kHz down"),
        adf_digit(0x10072, 0, +1, "ADF 1 kHz up"),
        adf_digit(0x10084, 0, -1, "ADF 1 kHz down"),
        adf_digit(0x10396, -1, +1, "ADF 0.1 kHz up"),
        adf_digit(0x10395, -1, -1, "ADF 0.1 kHz down"),
        // Autopilot keys and its altitude and vertical speed settings.
        toggle(0x1002C, kApMaster, "autopilot AP"),
        toggle(0x10106, kApHeading, "autopilot HDG"),
        toggle(0x100C1, kApNav, "autopilot NAV"),
        toggle(0x100BC, kApApproach, "autopilot APR"),
        toggle(0x100C0, kApBackCourse, "autopilot REV"),
        toggle(0x10107, kApAltitude, "autopilot ALT"),
        add(0x10164, kApSelectedAltitude, +100, 0, 30000, "autopilot altitude up"),
        add(0x10165, kApSelectedAltitude, -100, 0, 30000, "autopilot altitude down"),
        add(0x10166, kApVerticalSpeed, +100, -2000, 2000, "autopilot vertical speed up"),
        add(0x10167, kApVerticalSpeed, -100, -2000, 2000, "autopilot vertical speed down"),
        // Altimeter pressure setting, HSI course and heading bug, directional gyro.
        add(0x1015B, kPressure, +0.01, 28.0, 31.0, "altimeter setting up"),
        add(0x1015C, kPressure, -0.01, 28.0, 31.0, "altimeter setting down"),
        degrees(0x1007F, kCourse, +1, "course up"),
        degrees(0x1007E, kCourse, -1, "course down"),
        degrees(0x10157, kHeadingBug, +1, "heading bug up"),
        degrees(0x10158, kHeadingBug, -1, "heading bug down"),
        degrees(0x10155, kHeading, +1, "gyro set up"),
        degrees(0x10156, kHeading, -1, "gyro set down"),
        // Trim wheels: the elevator wheel's upper half trims nose down.
        add(0x10047, kElevatorTrim, -0.01, -0.34, 0.34, "elevator trim down"),
        add(0x1004F, kElevatorTrim, +0.01, -0.34, 0.34, "elevator trim up"),
        add(0x102E6, kRudderTrim, -0.01, -0.4, 0.4, "rudder trim left"),
        add(0x102E7, kRudderTrim, +0.01, -0.4, 0.4, "rudder trim right"),
        // Flap lever (a detent a click) and the four flap spots beside the engine knobs.
        add(0x100DF, kFlaps, -kFlapDetent, 0, 2 * kFlapDetent, "flaps up a detent"),
        add(0x100DE, kFlaps, +kFlapDetent, 0, 2 * kFlapDetent, "flaps down a detent"),
        set_to(0x1003B, kFlaps, 0, "flaps up"),
        add(0x1003D, kFlaps, -kFlapDetent, 0, 2 * kFlapDetent, "flaps up a detent"),
        add(0x1003F, kFlaps, +kFlapDetent, 0, 2 * kFlapDetent, "flaps down a detent"),
        set_to(0x10043, kFlaps, 2 * kFlapDetent, "flaps full"),
        // Engine control knobs: one drag report moves a lever by kKnobStep.
        add(0x1003E, kThrottle, +kKnobStep, 0, kLever, "throttle in"),
        add(0x10042, kThrottle, -kKnobStep, 0, kLever, "throttle out"),
        add(0x100E9, kPropeller, +kKnobStep, 0, kLever, "propeller in"),
        add(0x100EB, kPropeller, -kKnobStep, 0, kLever, "propeller out"),
        add(0x100EF, kMixture, +kKnobStep, 0, kLever, "mixture in"),
        add(0x100F1, kMixture, -kKnobStep, 0, kLever, "mixture out"),
        // Starter key, cowl flap, beacon (switch, then the light the watcher asks to follow it).
        add(0x10062, kStarter, -1, 0, 4, "starter key left"),
        add(0x10063, kStarter, +1, 0, 4, "starter key right"),
        add(0x102C3, kCowlFlap, +0.25, 0, 1, "cowl flap open"),
        add(0x102C4, kCowlFlap, -0.25, 0, 1, "cowl flap close"),
        toggle(0x102BF, kBeaconSwitch, "beacon switch"),
        toggle(0x10349, kBeaconLight, "beacon light"),
        // Switch row, panel light and the GPS/NAV selector.
        toggle(0x10346, kMaster, "master"),
        toggle(0x102F5, kAvionics, "avionics master"),
        toggle(0x102BD, kFuelPump, "fuel pump"),
        toggle(0x100D7, kLandingLight, "landing light"),
        toggle(0x1034B, kNavLight, "navigation lights"),
        toggle(0x10018, kStrobe, "strobe"),
        toggle(0x10142, kPitotHeat, "pitot heat"),
        toggle(0x100D6, kPanelLight, "panel light"),
        toggle(0x10347, kGpsNav, "GPS/NAV selector"),
        // Gear lever and fuel selector.
        set_to(0x1021F, kGear, 0, "gear up"),
        set_to(0x10220, kGear, 1, "gear down"),
        set_to(0x101A3, kFuelSelector, 0, "fuel off"),
        set_to(0x101A5, kFuelSelector, 2, "fuel left tank"),
        set_to(0x101A6, kFuelSelector, 3, "fuel right tank"),
    };
}();

// One row per event.
static_assert([] {
    for (std::size_t i = 0; i < kKeyEventTable.size(); ++i)
        for (std::size_t j = i + 1; j < kKeyEventTable.size(); ++j)
            if (kKeyEventTable[i].event == kKeyEventTable[j].event) return false;
    return true;
}());

// What a pilot would call a key event: its row's `what`; null for an event without a row. The
// live page names the events of the gauges' mouse areas by it.
constexpr const char* key_event_name(std::uint32_t event) {
    for (const Row& row : kKeyEventTable)
        if (row.event == event) return row.what;
    return nullptr;
}

}  // namespace sim
