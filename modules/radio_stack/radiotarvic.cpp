// RadioTarvic: the radio stack. The transponder comes first: the module's default gauge routines
// act on its root element.
#include "radiotarvic_gauge_headers.h"

static GAUGEHDR* const radiotarvic_gauges[] = {
    &gauge_radio_trans,    &gauge_radio_dme, &gauge_radio_ap,       &gauge_radio_audio,
    &gauge_radio_com2nav2, &gauge_radio_adf, &gauge_radio_com1nav1, nullptr,
};

GAUGESLINKAGE Linkage = module_linkage(radiotarvic_gauges);
