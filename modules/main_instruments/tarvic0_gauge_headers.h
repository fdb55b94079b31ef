// The gauge headers of the Tarvic0 module, in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_vsi;
extern GAUGEHDR gauge_rpm;
extern GAUGEHDR gauge_altimeter;
extern GAUGEHDR gauge_manifold;
extern GAUGEHDR gauge_turn;
extern GAUGEHDR gauge_hsi;
extern GAUGEHDR gauge_suction;
extern GAUGEHDR gauge_ammeter;
