// Scaling a gauge's picture to its size on the panel.
#pragma once

#include "picture.h"

namespace render {

// Draws `from` scaled to fill `to` (replacing what `to` held). Shrinking to less than three
// quarters averages the source pixels each target pixel covers (a box filter, in fixed point on
// the premultiplied pixels); other sizes are filtered bilinearly. That is what Cairo's GOOD filter
// does, at a fraction of its cost for strong shrinking.
void scale_picture(const Picture& from, Picture& to);

}  // namespace render
