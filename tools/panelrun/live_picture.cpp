/*
 * Finds, copies and encodes rectangles of Cairo ARGB32 image surfaces so that only the changed
 * part of a picture needs sending. changed_box compares the current surface with a kept copy,
 * copy_area brings that copy up to date, changes_opaque decides whether unchanged pixels may be
 * left transparent, and encode_webp turns the box into lossless WebP bytes. Every function flushes
 * its surfaces before reading their memory, and each expects `area` to lie within them.
 */
#include "live_picture.h"

#include <webp/encode.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace panelrun {

namespace {

// The stride is in bytes and may exceed 4 × width, so the row start is computed on the byte
// pointer before it is cast to 32-bit words.
const std::uint32_t* row(cairo_surface_t* surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  static_cast<std::size_t>(y) *
                                                      cairo_image_surface_get_stride(surface));
}

// Writer callback for WebPEncode: appends each chunk of output to the std::string that custom_ptr
// points to; returning 1 tells the encoder to go on.
int append(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
    static_cast<std::string*>(picture->custom_ptr)
        ->append(reinterpret_cast<const char*>(data), size);
    return 1;
}

}  // namespace

// An empty rectangle adds nothing; {0,0,2,2} and {5,1,1,3} give {0,0,6,4}.
Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
            std::max(a.y + a.height, b.y + b.height) - y};
}

// Each edge is clamped on its own, so a rectangle partly outside keeps its inside part:
// {-5,10,20,20} in 10 × 100 gives {0,10,10,20}; one wholly outside comes out with zero width or
// height.
Rect clip(const Rect& area, int width, int height) {
    const int x0 = std::clamp(area.x, 0, width), y0 = std::clamp(area.y, 0, height);
    const int x1 = std::clamp(area.x + area.width, 0, width);
    const int y1 = std::clamp(area.y + area.height, 0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> changed_box(cairo_surface_t* now, cairo_surface_t* before, const Rect& area) {
    cairo_surface_flush(now);
    cairo_surface_flush(before);
    // left and right start past each other, so the first changed row's columns replace them.
    int left = area.x + area.width, right = area.x - 1, top = -1, bottom = -1;
    const std::size_t bytes = 4 * static_cast<std::size_t>(area.width);
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint32_t* a = row(now, y) + area.x;
        const std::uint32_t* b = row(before, y) + area.x;
        // Equal rows are skipped whole; only rows that differ are scanned word by word.
        if (std::memcmp(a, b, bytes) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        // These scans cannot run off the row, since memcmp found at least one differing word in
        // it.
        int first = 0;
        while (a[first] == b[first]) ++first;
        int last = area.width - 1;
        while (a[last] == b[last]) --last;
        left = std::min(left, area.x + first);
        right = std::max(right, area.x + last);
    }
    if (top < 0) return std::nullopt;
    // Changes only at (3,7) and (5,9) give {3,7,3,3}.
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

void copy_area(cairo_surface_t* from, cairo_surface_t* to, const Rect& area) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    for (int y = area.y; y < area.y + area.height; ++y)
        std::memcpy(const_cast<std::uint32_t*>(row(to, y)) + area.x, row(from, y) + area.x,
                    4 * static_cast<std::size_t>(area.width));
    // The rows were written through the data pointer, behind Cairo's back, so the area is marked
    // dirty.
    cairo_surface_mark_dirty_rectangle(to, area.x, area.y, area.width, area.height);
}

bool changes_opaque(cairo_surface_t* now, cairo_surface_t* before, const Rect& area) {
    cairo_surface_flush(now);
    cairo_surface_flush(before);
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint32_t* a = row(now, y) + area.x;
        const std::uint32_t* b = row(before, y) + area.x;
        // A changed pixel with alpha below 0xFF would let the old pixel show through when drawn
        // over it; an area with no change at all gives true.
        for (int x = 0; x < area.width; ++x)
            if (a[x] != b[x] && (a[x] >> 24) != 0xFF) return false;
    }
    return true;
}

std::string encode_webp(cairo_surface_t* surface, const Rect& area, cairo_surface_t* before) {
    cairo_surface_flush(surface);
    if (before != nullptr) cairo_surface_flush(before);
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
        throw std::runtime_error("the WebP encoder does not match its header");
    // In lossless mode quality sets compression effort rather than fidelity; with method 0 both
    // ask for the fastest encoding.
    config.lossless = 1;
    config.method = 0;
    config.quality = 0;
    picture.use_argb = 1;
    picture.width = area.width;
    picture.height = area.height;
    if (!WebPPictureAlloc(&picture)) throw std::runtime_error("out of memory for a WebP picture");
    // Cairo keeps ARGB words with the colour premultiplied by alpha; WebP takes the same words
    // with straight colour, undone as Cairo's own PNG writer undoes it.
    for (int y = 0; y < area.height; ++y) {
        const std::uint32_t* in = row(surface, area.y + y) + area.x;
        const std::uint32_t* old = before != nullptr ? row(before, area.y + y) + area.x : nullptr;
        std::uint32_t* out = picture.argb + static_cast<std::size_t>(y) * picture.argb_stride;
        for (int x = 0; x < area.width; ++x) {
            const std::uint32_t argb = in[x];
            const std::uint32_t a = argb >> 24;
            if (old != nullptr && old[x] == argb) {
                out[x] = 0;
            } else if (a == 0xFF) {
                out[x] = argb;
            } else if (a == 0) {
                // Premultiplied colour with zero alpha carries nothing, so it becomes transparent
                // black.
                out[x] = 0;
            } else {
                // Divides by alpha with rounding: alpha 128 with premultiplied 64 gives (64 × 255
                // + 64) / 128 = 128.
                const auto undo = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
                out[x] = a << 24 | undo((argb >> 16) & 0xFF) << 16 | undo((argb >> 8) & 0xFF) << 8 |
                         undo(argb & 0xFF);
            }
        }
    }
    std::string webp;
    picture.writer = append;
    picture.custom_ptr = &webp;
    const bool encoded = WebPEncode(&config, &picture) != 0;
    // The picture is freed before the result is checked, so a failure throws without leaking it.
    WebPPictureFree(&picture);
    if (!encoded) throw std::runtime_error("the WebP encoder failed");
    return webp;
}

}  // namespace panelrun
