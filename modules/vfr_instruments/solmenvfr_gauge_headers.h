// The gauge headers of the SolmenVFR module, in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_asi;
extern GAUGEHDR gauge_altimeter;
extern GAUGEHDR gauge_vor1;
extern GAUGEHDR gauge_auto_close;
extern GAUGEHDR gauge_suction;
extern GAUGEHDR gauge_engine_left;
extern GAUGEHDR gauge_engine_right;
