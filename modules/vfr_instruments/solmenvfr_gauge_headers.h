// The gauge headers of the SolmenVFR module, in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_asi;
extern GAUGEHDR gauge_engine_left;
extern GAUGEHDR gauge_engine_right;
