// The gauge headers of the TarvicM module, in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_vsi;
extern GAUGEHDR gauge_asi;
extern GAUGEHDR gauge_altimeter;
extern GAUGEHDR gauge_turn;
extern GAUGEHDR gauge_gyro;
