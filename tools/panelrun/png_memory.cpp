/*
 * Encodes a rectangle of a cairo ARGB32 surface as PNG bytes held in a std::string. encode_png
 * reads the pixels and decides whether an alpha channel is needed. It then undoes the
 * premultiplied alpha into a packed RGB or RGBA buffer, with one row pointer per line. encode then
 * runs libpng over those rows, and its write callback appends every chunk of output to the string.
 */
#include "png_memory.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace panelrun {

namespace {

// This is libpng's write callback. The io pointer is the string passed to png_set_write_fn, so
// each chunk of encoded bytes is appended to it.
void append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// The output goes to memory, so there is nothing to flush.
void no_flush(png_structp) {}

// libpng reports errors by a long jump back into the function that set it up; nothing in that
// function has a destructor, so the jump skips none. False when libpng failed.
bool encode(std::string& out, int width, int height, bool alpha, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when libpng jumps back here on an error. The same cleanup path also
    // serves the case where the info struct could not be created.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append, no_flush);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string encode_png(cairo_surface_t* surface, int x0, int y0, int width, int height) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // cairo stores each ARGB32 pixel as one native-endian 32-bit word, and memcpy reads it whole,
    // so the shifts below give A, R, G and B on any byte order. For example, with x0=10, y0=5 and
    // stride=400, pixel(0,0) starts at byte 5*400+40=2040.
    const auto pixel = [&](int x, int y) {
        std::uint32_t argb;
        std::memcpy(&argb,
                    data + static_cast<std::size_t>(y0 + y) * stride + 4 * std::size_t(x0 + x), 4);
        return argb;
    };
    bool alpha = false;
    // The scan stops at the first pixel that is not fully opaque, because one such pixel is enough
    // to need four channels.
    for (int y = 0; y < height && !alpha; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixel(x, y) >> 24) != 0xFF) {
                alpha = true;
                break;
            }
    const std::size_t channels = alpha ? 4 : 3;
    const std::size_t row_bytes = channels * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> bytes(row_bytes * static_cast<std::size_t>(height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bytes.data() + row_bytes * static_cast<std::size_t>(y);
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < width; ++x, row += channels) {
            const std::uint32_t argb = pixel(x, y);
            const std::uint32_t a = argb >> 24;
            std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            // A fully transparent pixel has no meaningful colour, so it is written as black.
            if (a == 0) {
                r = g = b = 0;
            } else if (a != 0xFF) {
                // cairo keeps colour premultiplied by alpha, and this divides it back out with
                // rounding. For example, r=64 and a=128 give (16320+64)/128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            row[0] = static_cast<std::uint8_t>(r);
            row[1] = static_cast<std::uint8_t>(g);
            row[2] = static_cast<std::uint8_t>(b);
            if (alpha) row[3] = static_cast<std::uint8_t>(a);
        }
    }
    std::string out;
    // If libpng fails, the partly written string is dropped and an exception is thrown.
    if (!encode(out, width, height, alpha, rows.data()))
        throw std::runtime_error("cannot encode a PNG picture");
    return out;
}

}  // namespace panelrun
