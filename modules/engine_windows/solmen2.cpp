// Solmen2: the engine strip with its window toggle, the panel-window gauges, the starter key, the
// cowl flap and the beacon switch. The strip comes first: the module's default gauge routines act
// on "EngineL"'s root element.
#include "solmen2_gauge_headers.h"
#include "window_gauges.h"

namespace {
using namespace window_gauges;

// clang-format off
GAUGEHDR* const solmen2_gauges[] = {
    &gauge_engine_left,
    &gauge_engine_right,
    &window_gauge<toggle_10>,
    &window_gauge<toggle_20>,
    &window_gauge<toggle_25>,
    &window_gauge<toggle_30>,
    &window_gauge<toggle_40>,
    &window_gauge<toggle_45>,
    &window_gauge<toggle_50>,
    &window_gauge<toggle_55>,
    &window_gauge<toggle_65>,
    &window_gauge<toggle_75>,
    &window_gauge<toggle_200>,
    &window_gauge<toggle_1009>,
    &window_gauge<toggle_1011>,
    &window_gauge<toggle_1040>,
    &window_gauge<toggle_1100>,
    &window_gauge<toggle_1110>,
    &window_gauge<toggle_open_1012>,
    &window_gauge<toggle_icon>,
    &window_gauge<toggle_radio>,
    &window_gauge<toggle_open>,
    &window_gauge<toggle_close>,
    &gauge_start,
    &gauge_cowl_flap,
    &window_gauge<open_panel>,
    &window_gauge<toggle_icon_vfr>,
    &gauge_beacon,
    nullptr,
};
// clang-format on

}  // namespace

GAUGESLINKAGE Linkage = module_linkage(solmen2_gauges);
