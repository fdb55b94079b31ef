// The help ids the host knows: its numbering of the tooltips it shows when the pointer rests over a
// mouse group of this aircraft's gauges, each with the name the host shows for it. A group names
// one of these, or 0 for none; the host has no tooltip for any other id. The list holds every id
// the gauges of the eight modules of the panel use, grouped by the instrument or control that
// shows it.
#pragma once

#include <cstdint>

#include "lookup_table.h"

namespace host {

struct HelpId {
    std::uint32_t id;
    const char* name;
};

inline constexpr HelpId kHelpIds[] = {
    // Audio panel.
    {0x324E, "COM1 audio key"},
    {0x324F, "COM2 audio key"},
    {0xAB47, "outer marker lamp"},
    {0xAB48, "middle marker lamp"},
    {0xAB49, "inner marker lamp"},
    // Radios.
    {0xA701, "COM1 tuning knob"},
    {0xA714, "NAV1 tuning knob"},
    {0xA712, "COM2 tuning knob"},
    {0xA716, "NAV2 tuning knob"},
    {0xA704, "DME display"},
    {0xA708, "DME NAV 1/NAV 2 selector"},
    {0xA709, "ADF frequency"},
    {0xA70A, "transponder"},
    {0xAB4D, "GPS/NAV switch"},
    // Autopilot.
    {0xAB0E, "autopilot AP key"},
    {0xAD82, "autopilot REV key"},
    {0xAD83, "autopilot APR key"},
    {0xAD85, "autopilot NAV key"},
    {0xAD87, "autopilot HDG key"},
    {0xAD8C, "autopilot ALT key"},
    {0xAD8D, "autopilot altitude"},
    // Flight instruments.
    {0xAB02, "airspeed"},
    {0xAB07, "altimeter"},
    {0xAB08, "altimeter pressure knob"},
    {0xAB33, "heading marker knob"},
    {0xAB34, "directional gyro"},
    {0xAB35, "directional gyro knob"},
    {0xAB36, "HSI"},
    {0xAB38, "HSI course knob"},
    {0xAB71, "turn coordinator"},
    {0xAB72, "VOR course indicator"},
    {0xAB76, "vertical speed"},
    // Engine.
    {0xAB19, "cowl flap"},
    {0xAB1D, "exhaust gas temperature"},
    {0xAB20, "engine controls"},
    {0xAB45, "starter key"},
    {0xAB46, "manifold pressure"},
    {0xAB58, "tachometer"},
    {0xAB66, "suction"},
    // Fuel.
    {0xAB29, "left fuel quantity"},
    {0xAB2A, "right fuel quantity"},
    {0xAB2D, "fuel selector"},
    {0xAB67, "fuel pump switch"},
    // Controls.
    {0xAB30, "gear lever"},
    {0xAB53, "elevator trim"},
    {0xAB78, "rudder trim"},
    {0xAB7D, "flap lever"},
    // Switches.
    {0xAB0F, "avionics master switch"},
    {0xAB3D, "beacon switch"},
    {0xAB3E, "landing light switch"},
    {0xAB3F, "navigation light switch"},
    {0xAB40, "panel light switch"},
    {0xAB42, "strobe light switch"},
    {0xAB4B, "master switch"},
    {0xAB57, "pitot heat switch"},
};

static_assert(unique_by<&HelpId::id>(kHelpIds));

// The name the host shows for a help id; null for an id it does not know.
constexpr const char* help_id_name(std::uint32_t id) {
    const HelpId* row = find_by<&HelpId::id>(kHelpIds, id);
    return row ? row->name : nullptr;
}

constexpr bool known_help_id(std::uint32_t id) {
    return help_id_name(id) != nullptr;
}

}  // namespace host
