// Callbacks of the vertical speed indicator, shared by every module that carries the gauge.
#pragma once

#include "gauge_model.h"

// Token 65 in feet per minute, clamped to the scale's -2000..2000 (NaN gives -2000).
double FSAPI vertical_speed_needle(ELEMENT_NEEDLE* element);

// Toggles panel window 1007 and returns the host's result.
BOOL FSAPI vsi_window_toggle(PIXPOINT* point, std::uint32_t mouse_flags);
