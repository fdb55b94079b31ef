// SolmenVFR: the VFR instruments.
#include "solmenvfr_gauge_headers.h"

static GAUGEHDR* const solmenvfr_gauges[] = {
    &gauge_asi,
    nullptr,
};

GAUGESLINKAGE Linkage = module_linkage(solmenvfr_gauges);
