// Solmen3: the fuel selector and the landing-gear lever.
#include "solmen3_gauge_headers.h"

static GAUGEHDR* const solmen3_gauges[] = {
    &gauge_panel_fuel,
    &gauge_gear_pos,
    nullptr,
};

GAUGESLINKAGE Linkage = module_linkage(solmen3_gauges);
