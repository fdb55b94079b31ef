// SolmenVFR: the VFR instruments.
#include "solmenvfr_gauge_headers.h"

// The seven gauge headers in the order of the Linkage list, with a nullptr after the last.
static GAUGEHDR* const solmenvfr_gauges[] = {
    &gauge_asi,
    &gauge_altimeter,
    &gauge_vor1,
    &gauge_auto_close,
    &gauge_suction,
    &gauge_engine_left,
    &gauge_engine_right,
    nullptr,
};

GAUGESLINKAGE Linkage = module_linkage(solmenvfr_gauges);
