// The switch row's plain switches and the panel-light button: each shows one host token as one of
// two pictures and sends one key event when clicked, as one plain-switch row.
//
// Shows:   the icon's first image while the token is 0, the second while it is 1, nothing for
//          any other value (the host draws the raw token: there is no callback); the picture
//          moves whenever the token changes, by a click or by other means.
// Clicks:  the whole switch (115 x 292; the panel-light button 100 x 100) sends the row's key
//          event, once per click; the picture changes only when the host's token does.
// State:   none.
//
// solmen4.cpp lists `&plain_switch<row>` in its Linkage. The rockers share the transparent frame
// 337; the face labels are in the artwork.
#pragma once

#include "gauge_families.h"

namespace switch_row {

// clang-format off
//                                 gauge            size  frame  images  token  area        key event  help id
inline constexpr PlainSwitch land =       {"SWland",       30, 337, 374,  14, {115, 292}, 0x100D7, 0xAB3E};
inline constexpr PlainSwitch nav =        {"SWnav",        30, 337, 369, 619, {115, 292}, 0x1034B, 0xAB3F};
inline constexpr PlainSwitch strobe =     {"SWstrobe",     30, 337, 338,  11, {115, 292}, 0x10018, 0xAB42};
inline constexpr PlainSwitch pitot_heat = {"SWpitotheat",  30, 337, 385,  13, {115, 292}, 0x10142, 0xAB57};
inline constexpr PlainSwitch avionics =   {"SWavionics",   20, 337, 353, 740, {115, 292}, 0x102F5, 0xAB0F};
inline constexpr PlainSwitch master =     {"SWmaster",     30, 337, 342, 364, {115, 292}, 0x10346, 0xAB4B};
inline constexpr PlainSwitch fuel_pump =  {"SWfuelp",      15, 337, 358, 367, {115, 292}, 0x102BD, 0xAB67};

// The panel-light switch: a round push button on its own transparent frame, token 10.
inline constexpr PlainSwitch panel_light = {"SWpanellight", 70, 304, 305,  10, {100, 100}, 0x100D6, 0xAB40};
// clang-format on

}  // namespace switch_row
