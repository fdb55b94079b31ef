// TarvicM: the second, plainer set of flight instruments. None has a readout or a window toggle;
// the only click areas are the knobs of "Altimetro" and "Gyro".
#include "tarvicm_gauge_headers.h"

static GAUGEHDR* const tarvicm_gauges[] = {
    &gauge_vsi, &gauge_asi, &gauge_altimeter, &gauge_turn, &gauge_gyro, nullptr,
};

GAUGESLINKAGE Linkage = module_linkage(tarvicm_gauges);
