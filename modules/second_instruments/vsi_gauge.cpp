// "Vsi" of TarvicM: Tarvic0's vertical speed indicator with a longer needle (257, 200 x 20, pivot
// (62, 10) in the bitmap) and no click area.
#include "tarvicm_gauge_headers.h"
#include "vsi.h"

namespace {
using namespace gauge_table;

extern ELEMENT_NEEDLE pointer;
ELEMENT_STATIC_IMAGE face = static_image(vsi_rows::face, elements<pointer>);
ELEMENT_NEEDLE pointer = needle(changed(vsi_rows::pointer, [](NeedleRow& r) {
    r.pivot = {62, 10};
}));

}  // namespace

GAUGEHDR gauge_vsi = gauge_header("Vsi", elements<face>, 115, help_only_mouse<0xAB76>);
