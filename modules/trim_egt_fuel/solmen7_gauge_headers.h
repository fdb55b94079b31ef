// The gauge headers of the Solmen7 module, in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_elevator_trim_wheel;
extern GAUGEHDR gauge_elevator_trim_indicator;
extern GAUGEHDR gauge_rudder_trim_indicator;
extern GAUGEHDR gauge_rudder_trim_wheel;
extern GAUGEHDR gauge_egt;
extern GAUGEHDR gauge_fuel_left;
extern GAUGEHDR gauge_fuel_right;
