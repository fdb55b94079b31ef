// TarvicM draws the bitmaps its variants share with other modules' gauges (the same ids, the same
// pictures) with those gauges' own drawing functions, run against TarvicM's records: a needle
// table or a position that differs moves the marks with it.
#pragma once

#include <stdexcept>
#include <string>

#include "art.h"

namespace tarvicm_art {

// Runs the drawing registered for `gauge` of `module` on TarvicM's artwork.
inline void draw_as_in(art::ModuleArt& a, const std::string& module, const std::string& gauge) {
    for (const art::Registration& r : art::registry())
        if (r.module == module && r.gauge == gauge) return r.draw(a);
    throw std::runtime_error("no drawing of " + module + " \"" + gauge + "\" to share");
}

}  // namespace tarvicm_art
