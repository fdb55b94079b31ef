// Callbacks of the two COM/NAV radios, "RadioCom1Nav1" and "RadioCom2Nav2".
#pragma once

#include "gauge_model.h"

// "RadioCom1Nav1"

// A frequency readout: the packed-decimal word of the string's first variable as "1%d%d.%d%d",
// or an empty text while the radio is off. Returns the word as an unsigned number.
double FSAPI frequency_text(ELEMENT_STRING* element);

// The power knob's image: 0 off, 1 on.
double FSAPI com1nav1_power_knob(ELEMENT_ICON* element);

// The transfer buttons' images: 1 (pressed) for five ticks after a click, then 0 (released).
double FSAPI com1_transfer_button(ELEMENT_ICON* element);
double FSAPI nav1_transfer_button(ELEMENT_ICON* element);

// Transfer clicks: flip the button's flag and send 0x10344 (COM1) or 0x10390 (NAV1), value 1.
BOOL FSAPI com1_transfer_click(PIXPOINT* point, std::uint32_t mouse_flags);
BOOL FSAPI nav1_transfer_click(PIXPOINT* point, std::uint32_t mouse_flags);

// The halves of the power knob: switch the first radio off (left) or on (right).
BOOL FSAPI com1nav1_power_off(PIXPOINT* point, std::uint32_t mouse_flags);
BOOL FSAPI com1nav1_power_on(PIXPOINT* point, std::uint32_t mouse_flags);

// "RadioCom2Nav2"

// The frequency drums: one packed-decimal digit of the drum's y variable each (d3 the leading
// pair 10..19), hidden while the second radio is off.
double FSAPI drum_digit_d3(ELEMENT_MOVING_IMAGE* element);
double FSAPI drum_digit_d2(ELEMENT_MOVING_IMAGE* element);
double FSAPI drum_digit_d1(ELEMENT_MOVING_IMAGE* element);
double FSAPI drum_digit_d0(ELEMENT_MOVING_IMAGE* element);

// The power knob's image: 0 off, 1 on.
double FSAPI com2nav2_power_knob(ELEMENT_ICON* element);

// The memory-channel indicators: 0 channel 1 lit, 1 channel 2 lit.
double FSAPI com2_channel_icon(ELEMENT_ICON* element);
double FSAPI nav2_channel_icon(ELEMENT_ICON* element);

// Memory key columns: flip the channel and send 0x1038C (COM2) or 0x10394 (NAV2), value 1.
BOOL FSAPI com2_channel_click(PIXPOINT* point, std::uint32_t mouse_flags);
BOOL FSAPI nav2_channel_click(PIXPOINT* point, std::uint32_t mouse_flags);

// The halves of the power knob: switch the second radio off (left) or on (right).
BOOL FSAPI com2nav2_power_off(PIXPOINT* point, std::uint32_t mouse_flags);
BOOL FSAPI com2nav2_power_on(PIXPOINT* point, std::uint32_t mouse_flags);
