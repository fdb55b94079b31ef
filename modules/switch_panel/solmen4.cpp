// Solmen4: the switch row, the engine control knobs, the panel-light buttons, the flap lever and
// indicator, the elevator-trim switch and the suction gauge.
#include "solmen4_gauge_headers.h"
#include "switch_row.h"

static GAUGEHDR* const solmen4_gauges[] = {
    &plain_switch<switch_row::land>,
    &plain_switch<switch_row::nav>,
    &plain_switch<switch_row::strobe>,
    &plain_switch<switch_row::pitot_heat>,
    &plain_switch<switch_row::avionics>,
    &gauge_engine_knobs,
    &plain_switch<switch_row::panel_light>,
    &plain_switch<switch_row::master>,
    &plain_switch<switch_row::fuel_pump>,
    &gauge_panel_button_0,
    &gauge_panel_button_1,
    &gauge_flap_lever,
    &gauge_flap_trim_indicator,
    &gauge_trim_switch,
    &gauge_cover_plate,
    &gauge_suction,
    nullptr,
};

GAUGESLINKAGE Linkage = module_linkage(solmen4_gauges);
