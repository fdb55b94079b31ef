// "Succion" of Tarvic0 and Solmen4: the suction gauge's rows as they are, the needle over the
// face. Both modules compile this file in and carry their own copies of bitmaps 323 and 324.
#include "suction.h"

namespace {

extern ELEMENT_NEEDLE pointer;
ELEMENT_STATIC_IMAGE face = static_image(suction_rows::face, elements<pointer>);
ELEMENT_NEEDLE pointer = needle(suction_rows::pointer);

}  // namespace

GAUGEHDR gauge_suction = gauge_header("Succion", elements<face>, 70, suction_rows::mouse);
