// The pictures the live page is sent: the part of the panel picture that changed since the page's
// copy (the smallest box around the changed pixels), encoded as lossless WebP.
//
// Lossless WebP at its fastest setting (method 0) was chosen by measuring 626 gauge pictures of
// the whole aircraft in flight: 35 % fewer bytes than the PNG writer of png_file.h (deflate level
// 1, no filter) in half its time. PNG at deflate levels 3 to 9 or with row filters stayed larger
// than that (at best 14 % smaller than level 1, for up to 11 times its time), and WebP's slower
// methods saved 11 to 21 % more for 14 to 32 times the time.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>

namespace panelrun {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool contains(const Rect& o) const {
        return x <= o.x && o.x + o.width <= x + width && y <= o.y && o.y + o.height <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both.
Rect unite(const Rect& a, const Rect& b);
// `area` clipped to a picture of width x height.
Rect clip(const Rect& area, int width, int height);

// The box around the pixels of `area` that differ between two ARGB32 surfaces of the same size,
// nullopt when none does. `area` must lie within them.
std::optional<Rect> changed_box(cairo_surface_t* now, cairo_surface_t* before, const Rect& area);

// Copies `area` of one ARGB32 surface onto the same place of another of the same size.
void copy_area(cairo_surface_t* from, cairo_surface_t* to, const Rect& area);

// Whether every pixel of `area` that differs between the two surfaces is opaque in `now`: then
// the pixels that did not change can be sent transparent, and drawn over the old picture.
bool changes_opaque(cairo_surface_t* now, cairo_surface_t* before, const Rect& area);

// `area` of an ARGB32 surface (premultiplied) as a lossless WebP (straight alpha): decoded, the
// same pixels a PNG of png_file.h gives. With `before` (changes_opaque() true), the pixels equal
// in both are left transparent: the picture drawn over `before` gives `surface`, and the runs of
// unchanged detail cost next to nothing. Throws std::runtime_error when the encoder fails.
std::string encode_webp(cairo_surface_t* surface, const Rect& area,
                        cairo_surface_t* before = nullptr);

}  // namespace panelrun
