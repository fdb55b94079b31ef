// Artwork of "SWbeaconReco", the beacon rocker: the frame image is all key, so only the rocker's
// two pictures show; each is a small dark plate with the rocker, ON above it and BEACON below,
// the rocker pressed in at its top when on.
#include "art.h"

namespace {

constexpr const char* GAUGE = "SWbeaconReco";
constexpr int FRAME = 293;
constexpr int ROCKER = 294;  // off; on is the next image

void rocker_plate(art::Canvas& c, bool on) {
    cairo_t* cr = c.cr();
    art::instrument_case(cr, c.box(), 6);
    const double middle = c.width() / 2.0;
    art::label(cr, "ON", {middle, 10}, 9);
    art::rocker_switch(cr, {middle - 15, 19, 30, 58}, on);
    art::label(cr, "BEACON", {middle, c.height() - 12.0}, 9, {.font = art::Font::Condensed});
}

void draw_beacon(art::ModuleArt& a) {
    const auto& rocker = a.element<ELEMENT_ICON>(GAUGE, ROCKER);
    a.draw(FRAME, [](art::Canvas&) {});
    for (std::uint32_t i = 0; i < rocker.num_icons; ++i)
        a.draw(ROCKER + static_cast<int>(i), [i](art::Canvas& c) { rocker_plate(c, i == 1); });
}

}  // namespace

ART_FOR("Solmen2", "SWbeaconReco", draw_beacon);
