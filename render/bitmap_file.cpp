/*
 * Reads and writes uncompressed 8- and 24-bit bitmap files as RgbImage pictures, which run from
 * the top row, three bytes a pixel. Reading goes through open_bitmap (regular files only) and then
 * read_layout, which checks every header field and size against the file's length. read_bitmap
 * then allocates the rows and converts them from BGR or palette indices to RGB. Writing builds the
 * whole file in memory: bottom-up rows under a 40-byte info header, with a palette chosen by
 * colour frequency for 8-bit output. It then hands the bytes to fileio::replace_file. Refusals are
 * thrown as BitmapError, with the path in front of the message.
 */
#include "bitmap_file.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <unordered_map>

#include "output_file.h"

namespace render {

namespace {

// A little-endian 32-bit value. The top byte is widened first, so shifting a byte of 128 or more
// by 24 cannot overflow a signed int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Both writers append integers least significant byte first, as the bitmap headers store them.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

using Rgb = std::uint32_t;  // 0xRRGGBB
// The key colours keep their palette entries exact: nearest in write_bitmap maps a pixel to them
// only when it has exactly that colour.
constexpr Rgb kKeyBlack = 0x000000;
constexpr Rgb kKeyWindow = 0x010101;

// Packs pixel i, counted row by row from the top left, into 0xRRGGBB. It needs i < width x height
// and an rgb buffer of three bytes a pixel.
Rgb pixel_at(const RgbImage& image, std::size_t i) {
    return (static_cast<Rgb>(image.rgb[3 * i]) << 16) | (image.rgb[3 * i + 1] << 8) |
           image.rgb[3 * i + 2];
}

// The squared distance in RGB space, at most 3 x 255 x 255 = 195075, so it fits an int.
int distance(Rgb a, Rgb b) {
    const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// The 256 most frequent colours (ties broken by colour value), the key colours among them only if
// they occur.
std::vector<Rgb> choose_palette(const RgbImage& image) {
    // A std::map, so by_count starts in ascending colour order. The stable sort keeps that order
    // among equal counts, which is the tie-break by colour value.
    std::map<Rgb, std::size_t> counts;
    // Counted in size_t, so width x height cannot overflow int.
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i) ++counts[pixel_at(image, i)];
    std::vector<std::pair<Rgb, std::size_t>> by_count(counts.begin(), counts.end());
    // Most frequent first. Equal counts keep their ascending colour order.
    std::stable_sort(by_count.begin(), by_count.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<Rgb> palette;
    // The key colours keep their exact entries whatever their count.
    for (Rgb key : {kKeyBlack, kKeyWindow})
        if (counts.count(key)) palette.push_back(key);
    for (const auto& [colour, count] : by_count) {
        // With both key colours present, the palette holds the 2 keys and the 254 most frequent
        // other colours.
        if (palette.size() == 256) break;
        if (colour != kKeyBlack && colour != kKeyWindow) palette.push_back(colour);
    }
    // This is empty only when the image has no pixels; write_bitmap refuses such images before it
    // calls here.
    if (palette.empty()) palette.push_back(kKeyBlack);
    return palette;
}

// The largest width and height read: far above any gauge's artwork, small enough that a picture
// of it fits in memory.
constexpr std::int64_t kMaxSide = 16384;

// The 'BM' file header: the signature, the file size, two reserved words and the pixel data offset
// at byte 10.
constexpr std::size_t kFileHeaderBytes = 14;

// The headers of a bitmap file, checked: what the pixel rows need to be read safely.
struct Layout {
    BitmapInfo info;
    // Set when the stored height is negative; the first stored row is then the top one.
    bool top_down = false;
    std::uint64_t data_offset = 0;  // of the first stored row
    std::uint64_t row_bytes = 0;    // a stored row, padding included
    std::uint32_t colours = 0;      // palette entries (8-bit only)
    // Directly after the info header, at 14 plus its declared size.
    std::uint64_t palette_offset = 0;
};

// [[noreturn]] lets a call end a branch of a function that returns a value.
[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& what) {
    throw BitmapError(path.string() + ": " + what);
}

std::ifstream open_bitmap(const std::filesystem::path& path) {
    // Only regular files: opening a FIFO or a device would wait for a writer or read forever.
    std::error_code ec;
    // The overload with an error_code reports through ec instead of throwing. A missing path and a
    // failed lookup both fail the exists test and are reported as "cannot open".
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) refuse(path, "cannot open bitmap");
    if (!std::filesystem::is_regular_file(status))
        refuse(path, "not a regular file (a bitmap must be one)");
    std::ifstream in(path, std::ios::binary);
    // This covers a regular file that exists but cannot be opened, such as one without read
    // permission.
    if (!in) refuse(path, "cannot open bitmap");
    return in;
}

// Reads and checks the file header and the info header; every size and offset that pixel reading
// relies on is checked here, before anything is allocated for the pixels.
Layout read_layout(const std::filesystem::path& path, std::ifstream& in) {
    // The file header plus the 40 bytes that all three accepted info headers share, read at once.
    // A shorter file is refused as not a bitmap.
    std::array<std::uint8_t, kFileHeaderBytes + 40> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    if (in.gcount() != static_cast<std::streamsize>(h.size()) || h[0] != 'B' || h[1] != 'M')
        refuse(path, "not a bitmap file");
    std::error_code ec;
    // The actual length on disk bounds the pixel data below; the size field stored in the header
    // is never read.
    const std::uint64_t file_bytes = std::filesystem::file_size(path, ec);
    if (ec) refuse(path, "cannot read bitmap size");

    // BITMAPINFOHEADER and its V4 and V5 extensions, which begin with the same fields. The core
    // header (12 bytes) and other variants lay their fields out otherwise.
    const std::uint32_t header_size = le32(&h[14]);
    if (header_size != 40 && header_size != 108 && header_size != 124)
        refuse(path, "malformed bitmap (info header of " + std::to_string(header_size) +
                         " bytes; 40, 108 or 124 are read)");

    Layout l;
    // Width and height are signed in the format; the cast keeps their sign.
    const auto width = static_cast<std::int32_t>(le32(&h[18]));
    const auto height = static_cast<std::int32_t>(le32(&h[22]));  // negative for top-down rows
    // Widened before negating, so a height of INT32_MIN gives 2147483648 rows. That is refused by
    // the bound instead of overflowing.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide)
        refuse(path, "malformed bitmap (bad size " + std::to_string(width) + " x " +
                         std::to_string(height) + "; width and height from 1 to " +
                         std::to_string(kMaxSide) + ")");
    l.info.width = width;
    l.info.height = static_cast<int>(rows);
    l.top_down = height < 0;

    // The planes field, which the format requires to be 1.
    if (le16(&h[26]) != 1) refuse(path, "malformed bitmap (planes other than 1)");
    l.info.bits_per_pixel = le16(&h[28]);
    l.info.compression = le32(&h[30]);
    if (l.info.compression != 0)
        refuse(path, "malformed bitmap (compression " + std::to_string(l.info.compression) +
                         "; only uncompressed bitmaps are read)");
    if (l.info.bits_per_pixel != 8 && l.info.bits_per_pixel != 24)
        refuse(path, "unsupported bitmap (" + std::to_string(l.info.bits_per_pixel) +
                         " bits per pixel; 8 or 24 are read)");

    // The palette follows the info header directly: byte 54 for a 40-byte header.
    l.palette_offset = kFileHeaderBytes + header_size;
    std::uint64_t palette_end = l.palette_offset;
    if (l.info.bits_per_pixel == 8) {
        // The colours-used field at byte 46. For 8 bits, 0 means the full 256.
        const std::uint32_t used = le32(&h[46]);
        if (used > 256)
            refuse(path, "malformed bitmap (palette of " + std::to_string(used) +
                             " colours; at most 256)");
        l.colours = used == 0 ? 256 : used;
        // Four bytes an entry (blue, green, red, reserved), so 256 colours take 1024 bytes.
        palette_end += 4u * l.colours;
    }
    l.data_offset = le32(&h[10]);
    // Pixel data must start after the palette. Since data_end is checked against the file size
    // below, this also keeps the whole palette inside the file.
    if (l.data_offset < palette_end)
        refuse(path, "malformed bitmap (pixel data at byte " + std::to_string(l.data_offset) +
                         " overlaps the headers and palette, which end at byte " +
                         std::to_string(palette_end) + ")");
    // Stored rows are padded to a multiple of four bytes. For width 5 at 24 bits: (120 + 31) / 32
    // x 4 = 16 bytes.
    l.row_bytes = (static_cast<std::uint64_t>(width) * l.info.bits_per_pixel + 31) / 32 * 4;
    // Computed in 64 bits: at most 49152 x 16384 bytes plus a 32-bit offset, which cannot
    // overflow.
    const std::uint64_t data_end = l.data_offset + l.row_bytes * static_cast<std::uint64_t>(rows);
    if (data_end > file_bytes)
        refuse(path, "malformed bitmap (pixel data cut short: " + std::to_string(file_bytes) +
                         " bytes, " + std::to_string(data_end) + " needed)");
    return l;
}

}  // namespace

// Stops after the header checks; no pixel memory is allocated and no pixel is read.
BitmapInfo read_bitmap_info(const std::filesystem::path& path) {
    std::ifstream in = open_bitmap(path);
    return read_layout(path, in).info;
}

RgbImage read_bitmap(const std::filesystem::path& path) {
    // A check that accepts every file.
    return read_bitmap(path, [](const BitmapInfo&) {});
}

RgbImage read_bitmap(const std::filesystem::path& path,
                     const std::function<void(const BitmapInfo&)>& check) {
    std::ifstream in = open_bitmap(path);
    const Layout l = read_layout(path, in);
    // Called before any pixel allocation, so a refusal by the caller costs no memory for the
    // pixels.
    check(l.info);

    // Empty for 24-bit files, whose colours count stays 0.
    std::vector<std::uint8_t> palette(4 * static_cast<std::size_t>(l.colours));
    std::vector<std::uint8_t> data(l.row_bytes * static_cast<std::size_t>(l.info.height));
    // Both reads seek to offsets that read_layout checked; the single stream test after them
    // covers both.
    in.seekg(static_cast<std::streamoff>(l.palette_offset));
    in.read(reinterpret_cast<char*>(palette.data()), static_cast<std::streamsize>(palette.size()));
    in.seekg(static_cast<std::streamoff>(l.data_offset));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Still possible after the size check, for instance when the file shrinks between that check
    // and this read.
    if (!in) refuse(path, "malformed bitmap (pixel data cut short)");

    RgbImage image{.width = l.info.width, .height = l.info.height, .rgb = {}};
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    // Every palette index is checked before any pixel is converted, so the conversion loops
    // test nothing per pixel.
    if (l.info.bits_per_pixel == 8)
        for (int y = 0; y < image.height; ++y) {
            // Bottom-up files store the last picture row first: with height 3, picture row 0 is
            // stored row 2.
            const int stored = l.top_down ? y : image.height - 1 - y;
            const std::uint8_t* row = data.data() + static_cast<std::size_t>(stored) * l.row_bytes;
            // Indices are bytes, so only a palette of fewer than 256 colours can fail this test.
            for (int x = 0; x < image.width; ++x)
                if (row[x] >= l.colours)
                    refuse(path, "malformed bitmap (pixel " + std::to_string(x) + ", " +
                                     std::to_string(y) + " is colour " + std::to_string(row[x]) +
                                     " of a palette of " + std::to_string(l.colours) + ")");
        }
    for (int y = 0; y < image.height; ++y) {
        const int stored = l.top_down ? y : image.height - 1 - y;
        const std::uint8_t* row = data.data() + static_cast<std::size_t>(stored) * l.row_bytes;
        // Output rows are packed at width x 3 bytes, with no padding.
        std::uint8_t* out = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
        if (l.info.bits_per_pixel == 24) {
            for (int x = 0; x < image.width; ++x, out += 3, row += 3) {
                // Stored pixels are blue, green, red; they are swapped into RGB order.
                out[0] = row[2];
                out[1] = row[1];
                out[2] = row[0];
            }
        } else {
            for (int x = 0; x < image.width; ++x, out += 3) {
                // Palette entries are stored as blue, green, red and a reserved byte. The index
                // was checked by the loop above.
                const std::uint8_t* bgr = &palette[4 * static_cast<std::size_t>(row[x])];
                out[0] = bgr[2];
                out[1] = bgr[1];
                out[2] = bgr[0];
            }
        }
    }
    return image;
}

void write_bitmap(const std::filesystem::path& path, const RgbImage& image, int bits_per_pixel) {
    if (bits_per_pixel != 8 && bits_per_pixel != 24)
        throw BitmapError(path.string() + ": only 8- and 24-bit bitmaps are written");
    // The rgb buffer must match width x height x 3 exactly, so pixel_at and the byte reads below
    // stay inside it.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        throw BitmapError(path.string() + ": bad picture");

    // Each row is padded to four bytes: width 5 at 8 bits gives (5 + 3) & ~3 = 8 bytes.
    const std::uint32_t row_bytes = ((image.width * bits_per_pixel / 8) + 3) & ~3u;
    // An 8-bit file always gets a full 256-entry palette, even when fewer colours are chosen.
    const std::uint32_t palette_bytes = bits_per_pixel == 8 ? 256 * 4 : 0;
    const std::uint32_t offset = 14 + 40 + palette_bytes;
    const std::uint32_t data_bytes = row_bytes * image.height;

    std::vector<std::uint8_t> out;
    out.reserve(offset + data_bytes);
    out.push_back('B');
    out.push_back('M');
    // The file size, the reserved words, then the pixel data offset.
    put32(out, offset + data_bytes);
    put32(out, 0);
    put32(out, offset);
    // A 40-byte info header, one of the sizes read_layout accepts.
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height));  // bottom-up rows
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bits_per_pixel));
    put32(out, 0);  // BI_RGB
    put32(out, data_bytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    // Colours used: 256 to match the full palette written below, and 0 for 24 bits.
    put32(out, bits_per_pixel == 8 ? 256 : 0);
    put32(out, 0);

    std::vector<Rgb> palette;
    std::unordered_map<Rgb, std::uint8_t> index_of;
    if (bits_per_pixel == 8) {
        palette = choose_palette(image);
        for (std::size_t i = 0; i < 256; ++i) {
            // Entries beyond the chosen colours are written as black; no pixel index ever points
            // at them.
            const Rgb c = i < palette.size() ? palette[i] : 0;
            out.push_back(c & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back((c >> 16) & 0xFF);
            out.push_back(0);
        }
        // Each palette colour starts mapped to its own entry, so exact matches, the key colours
        // included, never reach the search in nearest.
        for (std::size_t i = 0; i < palette.size(); ++i)
            index_of.emplace(palette[i], static_cast<std::uint8_t>(i));
    }
    // A colour absent from the map takes the closest non-key entry by squared distance, the first
    // one on a tie. It is then remembered, so each distinct colour is searched only once.
    const auto nearest = [&](Rgb c) {
        auto it = index_of.find(c);
        if (it != index_of.end()) return it->second;
        std::size_t best = 0;
        int best_distance = INT32_MAX;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // A non-key entry always exists here: a colour that missed the map is not a key
            // colour, and choose_palette then adds at least one non-key colour.
            if (palette[i] == kKeyBlack || palette[i] == kKeyWindow) continue;
            const int d = distance(c, palette[i]);
            if (d < best_distance) best_distance = d, best = i;
        }
        index_of.emplace(c, static_cast<std::uint8_t>(best));
        return static_cast<std::uint8_t>(best);
    };

    // Rows are written from the bottom, to match the positive height in the header.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
            if (bits_per_pixel == 8) {
                out.push_back(nearest(pixel_at(image, i)));
            } else {
                out.push_back(image.rgb[3 * i + 2]);
                out.push_back(image.rgb[3 * i + 1]);
                out.push_back(image.rgb[3 * i]);
            }
        }
        while (out.size() - start < row_bytes) out.push_back(0);
    }

    // A bare file name has an empty parent path, so the current folder is named instead.
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    // Errors from replace_file are rethrown as BitmapError, with the path and the reason.
    try {
        fileio::replace_file(path, {reinterpret_cast<const char*>(out.data()), out.size()});
    } catch (const fileio::FileError& e) {
        throw BitmapError(path.string() + ": cannot write bitmap (" + e.reason() + ")");
    }
}

}  // namespace render
