// The gauge headers of the Solmen4 module that are not plain-switch rows (those are listed as
// `&plain_switch<row>` from switch_row.h), in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_engine_knobs;
extern GAUGEHDR gauge_panel_button_0;
extern GAUGEHDR gauge_panel_button_1;
extern GAUGEHDR gauge_flap_lever;
extern GAUGEHDR gauge_flap_trim_indicator;
extern GAUGEHDR gauge_trim_switch;
extern GAUGEHDR gauge_cover_plate;
extern GAUGEHDR gauge_suction;
