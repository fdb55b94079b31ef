// The panel-window gauges of Solmen2: click pads and icon buttons that toggle, open and close the
// aircraft's panel windows, one data row each (name, default size, image, areas with the window
// calls they make). What each window shows is the panel configuration's business.
//
// Shows:   nothing for the pads (image 352 is all black, so fully transparent); three small icon
//          buttons: "ToggleIcon" (354), "ToggleRadio" (356), "ToggleIconVFR" (358).
// Reads:   no variable.
// Clicks:  each area (hand cursor, left click, no repeat, no help id) makes its window calls in
//          order and returns the result of the last one.
// State:   "OpenPanel" only: its set-up pending flag (open_panel.cpp).
#pragma once

#include <cstdint>

#include "gauge_families.h"

void FSAPI open_panel_callback(GAUGEHDR* gauge, std::int32_t service_id, void* extra_data);

namespace window_gauges {

inline constexpr std::int32_t BLANK = 352;      // 50 x 50, all black
inline constexpr std::int32_t ICONS = 354;      // 18 x 53, the E and power buttons
inline constexpr std::int32_t RADIO_X = 356;    // 36 x 34, a white X
inline constexpr std::int32_t ICONS_VFR = 358;  // 18 x 53, the same buttons in darker colours

// A single toggle: an invisible 30 mm pad whose 49 x 49 area toggles window Ident.
template <std::uint32_t Ident>
constexpr WindowGauge toggle(const char* name) {
    return single_toggle<Ident>(name, 30, BLANK);
}

// clang-format off
// Single toggles.
inline constexpr WindowGauge toggle_10 = toggle<10>("Toggle10");
inline constexpr WindowGauge toggle_20 = toggle<20>("Toggle20");
inline constexpr WindowGauge toggle_25 = toggle<25>("Toggle25");
inline constexpr WindowGauge toggle_30 = toggle<30>("Toggle30");
inline constexpr WindowGauge toggle_40 = toggle<40>("Toggle40");
inline constexpr WindowGauge toggle_45 = toggle<45>("Toggle45");
inline constexpr WindowGauge toggle_50 = toggle<50>("Toggle50");
inline constexpr WindowGauge toggle_55 = toggle<55>("Toggle55");
inline constexpr WindowGauge toggle_65 = toggle<65>("Toggle65");
inline constexpr WindowGauge toggle_75 = toggle<75>("Toggle75");
inline constexpr WindowGauge toggle_200 = toggle<200>("Toggle200");
inline constexpr WindowGauge toggle_1009 = toggle<1009>("Toggle1009");
inline constexpr WindowGauge toggle_1011 = toggle<1011>("Toggle1011");
inline constexpr WindowGauge toggle_1040 = toggle<1040>("Toggle1040");
inline constexpr WindowGauge toggle_1100 = toggle<1100>("Toggle1100");
inline constexpr WindowGauge toggle_1110 = toggle<1110>("Toggle1110");

// Icon buttons: gauge, size, image, areas (x, y, w, h, window call).
inline constexpr WindowGauge toggle_radio = {"ToggleRadio", 18, RADIO_X, {
    {0, 0, 49, 49, window_toggle_click<50>},  // larger than the 36 x 34 picture
}};
inline constexpr WindowGauge toggle_icon = {"ToggleIcon", 18, ICONS, {
    {0, 0, 18, 16, window_toggle_click<200>},  // the E button
    {0, 18, 18, 16, window_toggle_click<45>},  // the black gap
    {0, 37, 18, 16, window_toggle_click<65>},  // the power button
}};
inline constexpr WindowGauge toggle_icon_vfr = {"ToggleIconVFR", 18, ICONS_VFR, {
    {0, 0, 18, 16, window_toggle_click<1009>},
    {0, 18, 18, 16, window_toggle_click<45>},
    {0, 37, 18, 16, window_toggle_click<65>},
}};

// Window switchers: one 49 x 49 area making its calls in order.
inline constexpr WindowGauge toggle_open_1012 = {"ToggleOpen1012", 30, BLANK, {
    {0, 0, 49, 49, window_calls_click<close_window(25), close_window(20), close_window(0),
                                      open_window(1012)>},
}};
inline constexpr WindowGauge toggle_open = {"ToggleOpen", 30, BLANK, {
    {0, 0, 49, 49, window_calls_click<close_window(0), close_window(75), close_window(225),
                                      close_window(1100), close_window(1110), close_window(1001),
                                      close_window(85), close_window(1003), close_window(1004),
                                      close_window(1002), close_window(1005), close_window(1006),
                                      close_window(1007), close_window(1008), close_window(1010),
                                      close_window(1009), close_window(200), open_window(25)>},
}};
inline constexpr WindowGauge toggle_close = {"ToggleClose", 30, BLANK, {
    {0, 0, 49, 49, window_calls_click<close_window(25), open_window(65), open_window(0)>},
}};

// The one-shot panel set-up: no areas, a gauge callback.
inline constexpr WindowGauge open_panel = {"OpenPanel", 30, BLANK, {}, open_panel_callback};
// clang-format on

}  // namespace window_gauges
