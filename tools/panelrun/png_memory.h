// PNG bytes in memory for a part of a picture, for the live page.
#pragma once

#include <cairo.h>

#include <string>

namespace panelrun {

// The rectangle (x, y, width, height), which must lie within the ARGB32 surface, as a PNG of 8
// bits per channel with alpha undone, without an alpha channel when every pixel is opaque: the
// same pixels a PNG file of the renderer gives. Encoded for speed (fastest deflate, no row
// filter), as panel pictures are mostly runs of one colour. Throws std::runtime_error when
// libpng fails.
std::string encode_png(cairo_surface_t* surface, int x, int y, int width, int height);

}  // namespace panelrun
