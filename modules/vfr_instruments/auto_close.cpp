// "AutoClose": an invisible gauge (a 50 x 50 all-black image, transparent) that closes panel
// window 25 at every update while token 356 holds 345218 or 345474.
//
// Reads:   token 356, looked up by the gauge callback at PANEL_SERVICE_PRE_UPDATE; compared
//          exactly with the two values.
// Clicks:  none: the gauge has no mouse tree.
// State:   none between updates, so window 25 is closed again at every update while the value
//          stays; a gauge that opens window 25 meanwhile sees it closed at the next update.
#include "element_rows.h"
#include "solmenvfr_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_WINDOW_WATCH = 356;
// The two values of token 356 at which window 25 is closed; compared exactly.
constexpr double CLOSING_VALUE_A = 345218.0;
constexpr double CLOSING_VALUE_B = 345474.0;
constexpr std::uint32_t WINDOW_CLOSED = 25;

MODULE_VAR window_watch = module_var(TOKEN_WINDOW_WATCH);

// The gauge callback: at PANEL_SERVICE_PRE_UPDATE only, looks token 356 up afresh and closes
// window 25 when it holds one of the two values; every other service is ignored.
void FSAPI auto_close_callback(GAUGEHDR*, std::int32_t service_id, void*) {
    if (service_id != PANEL_SERVICE_PRE_UPDATE) return;
    panels()->lookup_var(&window_watch);
    const double value = var_float64(window_watch.var_value);
    if (value == CLOSING_VALUE_A || value == CLOSING_VALUE_B)
        panels()->panel_window_close_ident(WINDOW_CLOSED);  // its result is not looked at
}

// Columns: static image {image, position, flags, failures}
ELEMENT_STATIC_IMAGE blank = static_image({400, {0, 0}, T, none});

}  // namespace

GAUGEHDR gauge_auto_close =
    gauge_header("AutoClose", elements<blank>, 70, nullptr, auto_close_callback);
