// The gauge headers of the Solmen3 module, in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_panel_fuel;
extern GAUGEHDR gauge_gear_pos;
