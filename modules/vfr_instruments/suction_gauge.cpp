// "Succion" of SolmenVFR: Tarvic0's suction gauge drawn with this module's own face and needle
// bitmaps (291 and 292, the sizes of Tarvic0's 323 and 324).
#include "solmenvfr_gauge_headers.h"
#include "suction.h"

namespace {

extern ELEMENT_NEEDLE pointer;
ELEMENT_STATIC_IMAGE face = static_image(
    changed(suction_rows::face, [](StaticRow& r) { r.image = 291; }), elements<pointer>);
ELEMENT_NEEDLE pointer =
    needle(changed(suction_rows::pointer, [](NeedleRow& r) { r.image = 292; }));

}  // namespace

GAUGEHDR gauge_suction = gauge_header("Succion", elements<face>, 70, suction_rows::mouse);
