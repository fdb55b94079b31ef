// Tarvic0: the main flight instruments.
#include "tarvic0_gauge_headers.h"

// Tarvic0's eight gauge headers, with a nullptr closing the list.
static GAUGEHDR* const tarvic0_gauges[] = {
    &gauge_vsi,
    &gauge_rpm,
    &gauge_altimeter,
    &gauge_manifold,
    &gauge_turn,
    &gauge_hsi,
    &gauge_suction,
    &gauge_ammeter,
    nullptr,
};

// The module's Linkage record, built from that list.
GAUGESLINKAGE Linkage = module_linkage(tarvic0_gauges);
