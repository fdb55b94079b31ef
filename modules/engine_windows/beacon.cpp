// "SWbeaconReco": the beacon rocker. A click sends 0x102BF; at every update the gauge callback
// sends 0x10349 (value 1) while tokens 622 and 368 differ, one event per update until the host
// reports them equal.
//
// Reads:   token 368, the beacon switch state (0 or 1), shown as the rocker's image index; tokens
//          622 and 368 looked up afresh at every PANEL_SERVICE_PRE_UPDATE.
// Clicks:  the whole switch sends 0x102BF.
// State:   the two looked-up variable records.
#include "solmen2_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_BEACON_WATCHED = 622;
constexpr std::uint32_t TOKEN_BEACON_SWITCH = 368;
constexpr std::uint32_t KEY_BEACON_CLICK = 0x102BF;
constexpr std::uint32_t KEY_BEACON_RECONCILE = 0x10349;

MODULE_VAR beacon_watched = module_var(TOKEN_BEACON_WATCHED);
MODULE_VAR beacon_switch = module_var(TOKEN_BEACON_SWITCH);

// At PANEL_SERVICE_PRE_UPDATE only: sends 0x10349 while the two values differ as 64-bit floats.
// Equal values, or either not a number, send nothing.
void FSAPI beacon_watch(GAUGEHDR*, std::int32_t service_id, void*) {
    if (service_id != PANEL_SERVICE_PRE_UPDATE) return;
    panels()->lookup_var(&beacon_watched);
    panels()->lookup_var(&beacon_switch);
    const double a = var_float64(beacon_watched.var_value);
    const double b = var_float64(beacon_switch.var_value);
    if (a < b || a > b) panels()->trigger_key_event(KEY_BEACON_RECONCILE, 1);
}

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
extern ELEMENT_ICON rocker;
ELEMENT_STATIC_IMAGE frame = static_image({293, {0, 0}, T, none}, elements<rocker>);
ELEMENT_ICON rocker = icon({294, {0, 0}, T | E, none, TOKEN_BEACON_SWITCH, nullptr, 2,
    ICON_SWITCH_TYPE_SET_CUR_ICON});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB3D),
    mouse_key_area(0, 0, 57, 101, HAND, LEFT_CLICK, KEY_BEACON_CLICK),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 57, 101));

}  // namespace

GAUGEHDR gauge_beacon = gauge_header("SWbeaconReco", elements<frame>, 30, mouse, beacon_watch);
