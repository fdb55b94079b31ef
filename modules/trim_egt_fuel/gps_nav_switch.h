// "swgpsnav": the GPS/NAV selector, a chrome two-position toggle switch, as one plain-switch row.
//
// Shows:   image 403 while token 848 (the GPS/NAV selection) is 0, 404 while it is 1; the host
//          draws it, so it also moves when the selection changes by other means.
// Clicks:  the 70 x 70 area at the top left sends key event 0x10347; the right-most 5 columns
//          and the bottom 3 rows of the 75 x 73 gauge take none.
// State:   none.
//
// The module lists `&plain_switch<gps_nav_switch>` in its Linkage.
#pragma once

#include "gauge_families.h"

inline constexpr PlainSwitch gps_nav_switch = {
    .name = "swgpsnav",
    .size_mm = 30,
    .frame = 402,
    .images = 403,
    .token = 848,
    .area = {70, 70},
    .key_event = 0x10347,
    .help_id = 0xAB4D,
};
