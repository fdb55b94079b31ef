// The gauge headers of the RadioTarvic module, in the order of its Linkage list.
#pragma once

#include "module_contract.h"

extern GAUGEHDR gauge_radio_trans;
extern GAUGEHDR gauge_radio_dme;
extern GAUGEHDR gauge_radio_ap;
extern GAUGEHDR gauge_radio_audio;
extern GAUGEHDR gauge_radio_com2nav2;
extern GAUGEHDR gauge_radio_adf;
extern GAUGEHDR gauge_radio_com1nav1;
