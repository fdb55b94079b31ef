// "SWnop": the blank cover plate of an empty slot in the switch row.
//
// Shows:   image 401, a dark plate between two screws.
// Clicks:  none, and no help id.
// State:   none.
#include "element_rows.h"
#include "solmen4_gauge_headers.h"

namespace {
using namespace gauge_table;

// clang-format off
// Columns: static image {image, position, flags, failures}
ELEMENT_STATIC_IMAGE plate = static_image({401, {0, 0}, T, none});
// clang-format on

}  // namespace

GAUGEHDR gauge_cover_plate = gauge_header("SWnop", elements<plate>, 30, help_only_mouse<0>);
