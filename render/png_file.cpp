#include "png_file.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "output_file.h"
#include "picture.h"

namespace render {

namespace {

// Deflate level: libdeflate's fastest matcher. Panel pictures are mostly runs of one colour,
// which it finds as well as slower levels do; on the aircraft's panel level 1 writes a file
// a little smaller than zlib's level 1 did, several times faster.
constexpr int kDeflateLevel = 1;

// The picture's rows as a PNG stores them before compression: each row a filter byte (0, none:
// panel pictures compress best as they stand) then R, G, B (and A) bytes, alpha not premultiplied.
struct Rows {
    int width = 0, height = 0;
    bool alpha = false;
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes;  // not cleared first: every byte is written
};

// The rectangle (x0, y0, width, height) of an ARGB32 surface, which it must lie within.
Rows rows_of(cairo_surface_t* surface, int x0, int y0, int width, int height) {
    cairo_surface_flush(surface);
    Rows out;
    out.width = width;
    out.height = height;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    const auto row_of = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(data +
                                                      static_cast<std::size_t>(y0 + y) * stride) +
               x0;
    };
    for (int y = 0; y < height && !out.alpha; ++y) {
        const std::uint32_t* row = row_of(y);
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x) all &= row[x];
        out.alpha = (all >> 24) != 0xFF;
    }
    const std::size_t channels = out.alpha ? 4 : 3;
    const std::size_t row_bytes = 1 + channels * static_cast<std::size_t>(width);
    out.size = row_bytes * static_cast<std::size_t>(height);
    out.bytes.reset(new std::uint8_t[out.size]);
    std::uint8_t* to = out.bytes.get();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = row_of(y);
        *to++ = 0;  // filter: none
        if (!out.alpha) {
            // Every pixel opaque: its colour as it stands, nothing to undo.
            for (int x = 0; x < width; ++x, to += 3) {
                const std::uint32_t argb = row[x];
                to[0] = static_cast<std::uint8_t>(argb >> 16);
                to[1] = static_cast<std::uint8_t>(argb >> 8);
                to[2] = static_cast<std::uint8_t>(argb);
            }
            continue;
        }
        for (int x = 0; x < width; ++x, to += 4) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            if (a == 0) {
                r = g = b = 0;
            } else if (a != 0xFF) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            to[0] = static_cast<std::uint8_t>(r);
            to[1] = static_cast<std::uint8_t>(g);
            to[2] = static_cast<std::uint8_t>(b);
            to[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

void put32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(bytes, 4);
}

// One chunk: its length, type and data, and the CRC-32 of type and data.
void chunk(std::string& out, const char (&type)[5], std::string_view data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    put32(out, libdeflate_crc32(0, out.data() + start, 4 + data.size()));
}

// The PNG file of the rows: signature, header, the zlib stream of the rows as one data chunk,
// end. Empty when the rows are more than a chunk can hold or the compressor cannot be made.
std::string encode(const Rows& rows) {
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    const std::unique_ptr<libdeflate_compressor, Free> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor) return {};
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows.size);
    if (bound > 0x7FFFFFFFu) return {};  // a chunk's length is 31 bits
    const std::unique_ptr<char[]> packed(new char[bound]);
    const std::size_t packed_size = libdeflate_zlib_compress(compressor.get(), rows.bytes.get(),
                                                             rows.size, packed.get(), bound);
    if (packed_size == 0) return {};

    std::string out;
    out.reserve(8 + 25 + 12 + packed_size + 12);
    out.append("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(rows.width));
    put32(header, static_cast<std::uint32_t>(rows.height));
    // 8 bits a channel, RGB (2) or RGBA (6), deflate, a filter byte per row, no interlace.
    header.append({8, static_cast<char>(rows.alpha ? 6 : 2), 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", {packed.get(), packed_size});
    chunk(out, "IEND", {});
    return out;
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
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0) fail("empty picture");
    const std::string bytes = encode(rows_of(surface, 0, 0, width, height));
    if (bytes.empty()) fail("cannot encode the picture");
    try {
        fileio::replace_file(path, bytes);
    } catch (const fileio::FileError& e) {
        fail(e.reason());
    }
}

std::string encode_png(cairo_surface_t* surface, int x, int y, int width, int height) {
    std::string out = encode(rows_of(surface, x, y, width, height));
    if (out.empty()) throw RenderError("cannot encode a PNG picture");
    return out;
}

}  // namespace render
