// "Vor1": a painted VOR course-indicator face (compass rose, deviation dots, flag legends and
// course knob all in the one bitmap); nothing on it moves.
//
// Clicks:  none; the whole gauge shows help id 0xAB72.
#include "element_rows.h"
#include "solmenvfr_gauge_headers.h"

namespace {
using namespace gauge_table;

// Columns: static image {image, position, flags, failures}
ELEMENT_STATIC_IMAGE face = static_image({256, {0, 0}, T, none});

}  // namespace

GAUGEHDR gauge_vor1 = gauge_header("Vor1", elements<face>, 100, help_only_mouse<0xAB72>);
