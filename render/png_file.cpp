#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "output_file.h"
#include "picture.h"

namespace render {

namespace {

// Rows of the picture as the file stores them: R, G, B (and A) bytes, alpha not premultiplied.
struct Rows {
    int width = 0, height = 0;
    bool alpha = false;
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows;
};

// The rectangle (x0, y0, width, height) of an ARGB32 surface, which it must lie within.
Rows rows_of(cairo_surface_t* surface, int x0, int y0, int width, int height) {
    cairo_surface_flush(surface);
    Rows out;
    out.width = width;
    out.height = height;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto pixel = [&](int x, int y) {
        std::uint32_t argb;
        std::memcpy(&argb,
                    data + static_cast<std::size_t>(y0 + y) * stride + 4 * std::size_t(x0 + x), 4);
        return argb;
    };
    for (int y = 0; y < out.height && !out.alpha; ++y)
        for (int x = 0; x < out.width; ++x)
            if ((pixel(x, y) >> 24) != 0xFF) {
                out.alpha = true;
                break;
            }
    const std::size_t channels = out.alpha ? 4 : 3;
    const std::size_t row_bytes = channels * static_cast<std::size_t>(out.width);
    out.bytes.resize(row_bytes * static_cast<std::size_t>(out.height));
    out.rows.resize(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t* row = out.bytes.data() + row_bytes * static_cast<std::size_t>(y);
        out.rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < out.width; ++x, row += channels) {
            const std::uint32_t argb = pixel(x, y);
            const std::uint32_t a = argb >> 24;
            std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            if (a == 0) {
                r = g = b = 0;
            } else if (a != 0xFF) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            row[0] = static_cast<std::uint8_t>(r);
            row[1] = static_cast<std::uint8_t>(g);
            row[2] = static_cast<std::uint8_t>(b);
            if (out.alpha) row[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

void append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// Encodes through `write` into `io`.
// libpng reports errors by a long jump back into the function that set it up; nothing in that
// function has a destructor, so the jump skips none. False when libpng failed.
bool encode(const Rows& rows, void* io, png_rw_ptr write, png_flush_ptr flush) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, io, write, flush);
    // Fast deflate and no row filter: panel pictures are mostly runs of one colour, which
    // deflate finds as they stand. On the demo panel this writes a file no larger than Cairo's
    // own writer (deflate level 6, a filter tried per row) in a fraction of the time; the Sub or
    // Up filter made the file larger and the writing slower.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width),
                 static_cast<png_uint_32>(rows.height), 8,
                 rows.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void write_png_file(cairo_surface_t* surface, const std::filesystem::path& path) {
    const auto fail = [&](const std::string& why) {
        throw RenderError(path.string() + ": cannot write picture (" + why + ")");
    };
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        fail("not an ARGB32 picture");
    // Checked before the picture is encoded, so a target that cannot be replaced costs nothing.
    try {
        fileio::check_replaceable(path);
    } catch (const fileio::FileError& e) {
        fail(e.reason());
    }
    const Rows rows = rows_of(surface, 0, 0, cairo_image_surface_get_width(surface),
                              cairo_image_surface_get_height(surface));
    if (rows.width <= 0 || rows.height <= 0) fail("empty picture");
    std::string bytes;
    if (!encode(rows, &bytes, append, no_flush)) fail("cannot encode the picture");
    try {
        fileio::replace_file(path, bytes);
    } catch (const fileio::FileError& e) {
        fail(e.reason());
    }
}

std::string encode_png(cairo_surface_t* surface, int x, int y, int width, int height) {
    std::string out;
    if (!encode(rows_of(surface, x, y, width, height), &out, append, no_flush))
        throw RenderError("cannot encode a PNG picture");
    return out;
}

}  // namespace render
