// The help ids the host knows: its numbering of the tooltips it shows when the pointer rests over a
// mouse group of this aircraft's gauges. A group names one of these, or 0 for none; the host has
// no tooltip for any other id. The list holds every id the gauges of the eight modules of the
// panel use, grouped by the instrument or control that shows it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace host {

inline constexpr std::uint32_t kHelpIds[] = {
    0x324E, 0x324F,                  // audio panel: COM1 and COM2 keys
    0xA701, 0xA714,                  // COM1/NAV1: COM and NAV tuning knobs
    0xA704, 0xA708,                  // DME: the display, its NAV 1/NAV 2 selector key
    0xA709,                          // ADF: frequency steps
    0xA70A,                          // transponder
    0xA712, 0xA716,                  // COM2/NAV2: COM2 and NAV2 tuning knobs
    0xAB02,                          // airspeed indicator
    0xAB07, 0xAB08,                  // altimeter, its pressure-setting knob
    0xAB0E,                          // autopilot: AP key
    0xAB0F,                          // avionics master switch
    0xAB19,                          // cowl flap
    0xAB1D,                          // exhaust gas temperature and its adjusting knob
    0xAB20,                          // engine control knobs
    0xAB29, 0xAB2A,                  // fuel quantity, left and right
    0xAB2D,                          // fuel selector
    0xAB30,                          // gear lever
    0xAB33,                          // heading-marker knob (HSI right knob, gyro right knob)
    0xAB34, 0xAB35,                  // directional gyro, its left knob
    0xAB36, 0xAB38,                  // HSI, its course knob
    0xAB3D,                          // beacon switch
    0xAB3E, 0xAB3F, 0xAB40, 0xAB42,  // landing, navigation, panel and strobe light switches
    0xAB45,                          // starter key
    0xAB46,                          // manifold pressure
    0xAB47, 0xAB48, 0xAB49,          // audio panel: marker lamps O, M and A
    0xAB4B,                          // master switch
    0xAB4D,                          // GPS/NAV switch
    0xAB53,                          // elevator trim wheel and indicator
    0xAB57,                          // pitot heat switch
    0xAB58,                          // tachometer
    0xAB66,                          // suction
    0xAB67,                          // fuel pump switch
    0xAB71,                          // turn coordinator
    0xAB72,                          // VOR course indicator
    0xAB76,                          // vertical speed indicator
    0xAB78,                          // rudder trim wheel and indicator
    0xAB7D,                          // flap lever
    0xAD82, 0xAD83, 0xAD85, 0xAD87,  // autopilot: REV, APR, NAV and HDG keys
    0xAD8C, 0xAD8D,                  // autopilot: ALT key, altitude readout
};

constexpr bool known_help_id(std::uint32_t id) {
    return std::find(std::begin(kHelpIds), std::end(kHelpIds), id) != std::end(kHelpIds);
}

}  // namespace host
