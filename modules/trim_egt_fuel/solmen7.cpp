// Solmen7: the trim wheels and their indicators, the exhaust gas temperature and fuel dials, and
// the GPS/NAV switch.
#include "gps_nav_switch.h"
#include "solmen7_gauge_headers.h"

static GAUGEHDR* const solmen7_gauges[] = {
    &gauge_elevator_trim_wheel,
    &gauge_elevator_trim_indicator,
    &gauge_rudder_trim_indicator,
    &gauge_rudder_trim_wheel,
    &gauge_egt,
    &gauge_fuel_left,
    &gauge_fuel_right,
    &plain_switch<gps_nav_switch>,
    nullptr,
};

GAUGESLINKAGE Linkage = module_linkage(solmen7_gauges);
