// Callbacks of the horizontal situation indicator "hsi" of Tarvic0.
#pragma once

#include "gauge_model.h"

// Compass card: 360 - heading (token 84), degrees clockwise; no wrap.
double FSAPI hsi_compass_card(ELEMENT_NEEDLE* element);

// Heading-relative needles: the element's own value less the heading (token 84, looked up).
double FSAPI hsi_rim_marker(ELEMENT_NEEDLE* element);    // token 855
double FSAPI hsi_course_arrow(ELEMENT_NEEDLE* element);  // token 854

// As the course arrow; also shown only while TO/FROM (token 43) says FROM (2) or TO (1).
double FSAPI hsi_from_arrow(ELEMENT_NEEDLE* element);
double FSAPI hsi_to_arrow(ELEMENT_NEEDLE* element);

// Deviation bar rotation: course (token 854) less the heading; the sprite's scale -1 turns it
// with the course arrow.
double FSAPI hsi_deviation_bar(ELEMENT_SPRITE* element);

// Glideslope pointer: token 850 clamped to -1..1 (NaN gives -1), 50 pixels a unit.
double FSAPI hsi_glideslope_pointer(ELEMENT_SLIDER* element);

// Glideslope flag: image 0 (shown) unless the source (token 848) is zero and a glideslope is
// received (token 44 nonzero), then -1 (hidden).
double FSAPI hsi_glideslope_flag(ELEMENT_ICON* element);

// NAV flag: shows or hides itself from TO/FROM (token 43) while the source (token 848) is zero,
// shows itself when token 831 is negative while the source is nonzero; turns with the selected
// course (token 45) less the heading.
double FSAPI hsi_nav_flag(ELEMENT_NEEDLE* element);

// Readouts: "%3d" of the truncated value while the readout switch is on, empty while it is off;
// return the value unchanged.
double FSAPI hsi_course_readout(ELEMENT_STRING* element);  // token 45
double FSAPI hsi_right_readout(ELEMENT_STRING* element);   // token 107

// Toggles panel window 1006 and returns the host's result.
BOOL FSAPI hsi_window_toggle(PIXPOINT* point, std::uint32_t mouse_flags);

// Flips the readout switch; returns its value before the click.
BOOL FSAPI hsi_readout_switch_click(PIXPOINT* point, std::uint32_t mouse_flags);
