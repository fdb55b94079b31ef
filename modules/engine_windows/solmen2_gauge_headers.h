// The gauge headers of the Solmen2 module written as records of their own; the panel-window
// gauges are family rows (window_gauges.h).
#pragma once

#include "element_rows.h"
#include "module_contract.h"

extern GAUGEHDR gauge_engine_left;
extern GAUGEHDR gauge_engine_right;
extern GAUGEHDR gauge_start;
extern GAUGEHDR gauge_cowl_flap;
extern GAUGEHDR gauge_beacon;
