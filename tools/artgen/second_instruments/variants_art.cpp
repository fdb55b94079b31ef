// Artwork of TarvicM's "Vsi", "Altimetro" and "Turn": the drawings of Tarvic0's gauges of the same
// names, run against TarvicM's records. The VSI face takes its marks from the shared table and
// the longer pointer fills its own bitmap; the turn coordinator's marks and tube follow TarvicM's
// table, ball and flag positions.
#include "shared_drawings.h"

namespace {

void draw_vsi(art::ModuleArt& a) {
    tarvicm_art::draw_as_in(a, "Tarvic0", "Vsi");
}
void draw_altimeter(art::ModuleArt& a) {
    tarvicm_art::draw_as_in(a, "Tarvic0", "Altimetro");
}
void draw_turn(art::ModuleArt& a) {
    tarvicm_art::draw_as_in(a, "Tarvic0", "Turn");
}

}  // namespace

ART_FOR("TarvicM", "Vsi", draw_vsi);
ART_FOR("TarvicM", "Altimetro", draw_altimeter);
ART_FOR("TarvicM", "Turn", draw_turn);
