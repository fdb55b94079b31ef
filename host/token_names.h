// The names and units the host gives the tokens the gauges of this aircraft read, for people: the
// live page lists variables by these. A token missing here is shown by its number alone; the
// host holds any token's value whatever its name.
#pragma once

#include <cstdint>

#include "lookup_table.h"

namespace host {

struct TokenName {
    std::uint32_t token;
    const char* name;
    const char* units;  // empty for a number without units (a switch, a packed readout)
};

inline constexpr TokenName kTokenNames[] = {
    {1, "tick counter", "updates"},
    // Flight.
    {61, "airspeed", "knots"},
    {65, "vertical speed", "ft/min / 0.769"},
    {69, "slip ball", "-100 .. 100"},
    {70, "turn rate", "1/182 deg/s"},
    {74, "altitude", "ft"},
    {76, "altimeter setting", "inHg"},
    {84, "heading", "deg"},
    {279, "turn coordinator flag", "1 shows OFF"},
    // Navigation.
    {16, "ADF frequency", "packed hundreds, tens, units"},
    {17, "ADF frequency text", ""},
    {18, "ADF frequency extension", "packed thousands, tenths"},
    {23, "COM1 frequency", "packed, leading 1"},
    {24, "NAV1 frequency", "packed, leading 1"},
    {27, "NAV2 frequency", "packed, leading 1"},
    {31, "DME1 distance", "NM"},
    {32, "DME1 speed", "knots"},
    {35, "DME2 distance", "NM"},
    {36, "DME2 speed", "knots"},
    {38, "transponder code", "packed octal"},
    {40, "lateral deviation", "-127 .. 127"},
    {43, "TO/FROM flag", "0 none, 1 TO, 2 FROM"},
    {44, "glideslope received", ""},
    {45, "selected course", "deg"},
    {107, "heading bug", "deg"},
    {354, "marker lamps", "0 none, 1 O, 2 M, 3 A"},
    {355, "DME token (not read)", ""},
    {617, "COM1 standby frequency", "packed, leading 1"},
    {848, "GPS/NAV selection", ""},
    {831, "HSI NAV flag source", "negative: flag in view"},
    {850, "vertical deviation", ""},
    {854, "HSI course arrow", "deg"},
    {852, "glideslope flag", ""},
    {855, "HSI heading marker", "deg"},
    {870, "COM2 frequency", "packed, leading 1"},
    {872, "NAV1 standby frequency", "packed, leading 1"},
    // Autopilot.
    {103, "autopilot master", ""},
    {105, "autopilot NAV hold", ""},
    {106, "autopilot heading hold", ""},
    {108, "autopilot altitude hold", ""},
    {109, "autopilot selected altitude", "ft"},
    {112, "autopilot approach", ""},
    {113, "autopilot back course", ""},
    {120, "autopilot vertical speed", "ft/min"},
    // Electrical.
    {750, "ammeter needle (not read)", ""},
    // Engine.
    {128, "throttle lever", "0 .. 16383"},
    {129, "propeller lever", "0 .. 16383"},
    {130, "mixture lever", "0 .. 16383"},
    {132, "starter", "0 OFF, 1 R, 2 L, 3 BOTH, 4 START"},
    {353, "suction", "inHg"},
    {390, "engine speed", "rpm"},
    {391, "manifold pressure", "inHg / 0.014139"},
    {395, "cowl flap", "0 closed .. 1 open"},
    {413, "exhaust gas temperature", "deg R"},
    {415, "cylinder head temperature", "deg R"},
    {416, "oil temperature", "deg R"},
    {418, "oil pressure", "lb/sq ft"},
    {425, "fuel pressure", "lb/sq ft"},
    {607, "engine time", "s"},
    // Airframe and fuel.
    {303, "right fuel quantity", "US gal"},
    {304, "left fuel quantity", "US gal"},
    {307, "fuel selector", "0 OFF, 1 BOTH, 2 LEFT, 3 RIGHT"},
    {328, "flaps", "0 .. 16384"},
    {331, "gear", "0 up, 1 down"},
    {783, "elevator trim", "-0.34 .. 0.34"},
    {787, "rudder trim", "-0.4 .. 0.4"},
    // Windows.
    {356, "VFR view watch", "345218 or 345474 closes window 25"},
    // Switches.
    {10, "panel light switch", ""},
    {11, "strobe switch", ""},
    {13, "pitot heat switch", ""},
    {14, "landing light switch", ""},
    {364, "master switch", ""},
    {367, "fuel pump switch", ""},
    {368, "beacon switch", ""},
    {619, "navigation light switch", ""},
    {622, "beacon light", ""},
    {740, "avionics master switch", ""},
    // Audio panel keys.
    {874, "COM1 audio", ""},
    {875, "COM2 audio", ""},
    {876, "COM1+2 audio", ""},
    {877, "NAV1 audio", ""},
    {878, "NAV2 audio", ""},
    {879, "DME audio", ""},
    {880, "ADF audio", ""},
    {881, "marker audio", ""},
};

static_assert(unique_by<&TokenName::token>(kTokenNames));

// The host's name and units of a token; null for a token it has no name for.
constexpr const TokenName* token_name(std::uint32_t token) {
    return find_by<&TokenName::token>(kTokenNames, token);
}

}  // namespace host
