// Reading bitmap files: the 8- and 24-bit uncompressed pictures the renderer uses, and every other
// header refused, before any pixel memory is allocated, with a message naming the file and the
// fault; files that are not regular files refused without blocking.
#include "bitmap_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "render_support.h"

namespace {

// The fields of a bitmap file, written as they are however wrong; the defaults make a 4 x 2
// 24-bit picture.
struct Fields {
    // Written at byte 14 as given. bitmap_bytes lays out the file with this size only when it lies
    // in 40..124, and as 40 otherwise, so cases with headers of 12 or 0xFFFFFFFF still get
    // full-length files that are refused only for this field.
    std::uint32_t header_size = 40;
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits_per_pixel = 24;
    std::uint32_t compression = 0;
    // Written at byte 46 only. The palette written is set by palette_entries, so a case can
    // declare more colours than it stores.
    std::uint32_t colours_used = 0;
    std::int64_t palette_entries = -1;  // written after the header; -1: 256 for 8 bits, else 0
    std::int64_t data_offset = -1;      // -1: right after the palette
    std::int64_t data_bytes = -1;       // -1: every row with its padding
    std::vector<std::uint8_t> pixels;   // the start of the pixel data, zeros after
};

// Little-endian, low byte first: 0x01020304 becomes 04 03 02 01. Uses unchecked operator[], so at
// + bytes must lie inside s.
void put(std::string& s, std::size_t at, std::uint32_t v, int bytes = 4) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string bitmap_bytes(const Fields& f) {
    const std::size_t info = f.header_size >= 40 && f.header_size <= 124 ? f.header_size : 40;
    const std::int64_t entries =
        f.palette_entries >= 0 ? f.palette_entries : (f.bits_per_pixel == 8 ? 256 : 0);
    // 14 bytes of file header plus the info header: 54 by default, so an 8-bit default places the
    // data at 54 + 4 * 256 = 1078.
    const std::int64_t headers = 14 + static_cast<std::int64_t>(info);
    const std::int64_t offset = f.data_offset >= 0 ? f.data_offset : headers + 4 * entries;
    // Computed in 64 bits so that negating INT32_MIN gives 2147483648 instead of overflowing.
    const std::int64_t rows = f.height < 0 ? -static_cast<std::int64_t>(f.height) : f.height;
    // Rows are padded to whole 4-byte words. For width 3 at 24 bits, (72 + 31) / 32 * 4 = 12; for
    // the default width 4, 96 bits also need 12.
    const std::int64_t row_bytes = (std::int64_t{f.width} * f.bits_per_pixel + 31) / 32 * 4;
    const std::int64_t data = f.data_bytes >= 0 ? f.data_bytes : row_bytes * rows;

    // The file runs to whichever is later, the palette's end or the offset, plus the data. An
    // offset inside the headers (20) still gives 54 + 24 = 78 bytes.
    std::string s(static_cast<std::size_t>(std::max(headers + 4 * entries, offset) + data), '\0');
    s[0] = 'B';
    s[1] = 'M';
    put(s, 2, static_cast<std::uint32_t>(s.size()));
    put(s, 10, static_cast<std::uint32_t>(offset));
    put(s, 14, f.header_size);
    put(s, 18, static_cast<std::uint32_t>(f.width));
    put(s, 22, static_cast<std::uint32_t>(f.height));
    put(s, 26, f.planes, 2);
    put(s, 28, f.bits_per_pixel, 2);
    put(s, 30, f.compression);
    put(s, 46, f.colours_used);
    // Each entry's fourth byte stays zero. Entry 2 is stored B=2, G=4, R=6 and read back as RGB
    // (6, 4, 2).
    for (std::int64_t i = 0; i < entries; ++i)  // entry i is BGR (i, 2i, 3i)
        for (int c = 0; c < 3; ++c)
            s[static_cast<std::size_t>(headers + 4 * i + c)] =
                static_cast<char>((i * (c + 1)) & 0xFF);
    // Pixel bytes that would fall past the end of the string are dropped, not written.
    for (std::size_t i = 0; i < f.pixels.size() && offset + static_cast<std::int64_t>(i) <
                                                       static_cast<std::int64_t>(s.size());
         ++i)
        s[static_cast<std::size_t>(offset) + i] = static_cast<char>(f.pixels[i]);
    return s;
}

class BitmapFile : public testing::Test {
  protected:
    std::filesystem::path write(const std::string& bytes) {
        const auto path = res_.dir() / "picture.bmp";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the path is returned. Each write replaces the previous picture.bmp.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    render_test::TempResources res_;
};

struct HostileCase {
    // Used as the test's name, so each must be unique and made only of letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    // Only needs to appear somewhere in the message after the "path: " prefix.
    const char* reason;
};

// Copies the bytes and overwrites one 32-bit field. This gives headers bitmap_bytes cannot
// produce, since it sizes the file from the offset it writes.
std::string patched(std::string bytes, std::size_t at, std::uint32_t value) {
    put(bytes, at, value);
    return bytes;
}

// Takes captureless lambdas, which convert to the function pointer, and applies them to the
// default 4 x 2 picture.
Fields with(void (*change)(Fields&)) {
    Fields f;
    change(f);
    return f;
}

const HostileCase kHostileCases[] = {
    {"empty", "", "not a bitmap file"},
    {"shorter_than_its_headers", bitmap_bytes({}).substr(0, 40), "not a bitmap file"},
    {"not_bm", "XM" + bitmap_bytes({}).substr(2), "not a bitmap file"},
    {"height_int_min", bitmap_bytes(with([](Fields& f) {
         f.height = INT32_MIN;
         // The padded data would be 2147483648 rows of 12 bytes, far too large to build, so none
         // is written.
         f.data_bytes = 0;
     })),
     "bad size"},
    {"height_zero", bitmap_bytes(with([](Fields& f) { f.height = 0; })), "bad size"},
    {"width_zero", bitmap_bytes(with([](Fields& f) { f.width = 0; })), "bad size"},
    {"width_negative", bitmap_bytes(with([](Fields& f) {
         f.width = -4;
         // Row bytes come out negative here: (-96 + 31) / 32 truncates to -2, so a row is -8 bytes
         // and the data -16. The explicit 32 keeps the string from shrinking.
         f.data_bytes = 32;
     })),
     "bad size"},
    {"width_int_min", bitmap_bytes(with([](Fields& f) {
         f.width = INT32_MIN;
         f.data_bytes = 0;
     })),
     "bad size"},
    {"width_beyond_bound", bitmap_bytes(with([](Fields& f) {
         f.width = 16385;
         // 16384 passes the size check in the huge cases below, so this is the first width refused
         // for size.
         f.data_bytes = 0;
     })),
     "bad size"},
    {"height_beyond_bound", bitmap_bytes(with([](Fields& f) {
         f.height = 16385;
         f.data_bytes = 0;
     })),
     "bad size"},
    {"top_down_height_beyond_bound", bitmap_bytes(with([](Fields& f) {
         f.height = -16385;
         // The magnitude of a top-down height is bounded as well.
         f.data_bytes = 0;
     })),
     "bad size"},
    // 66 bytes claiming 16384 x 16384: refused from the headers, nothing allocated for it.
    {"huge_bitfields", bitmap_bytes(with([](Fields& f) {
         f.width = f.height = 16384;
         f.compression = 3;
         f.data_bytes = 12;
     })),
     "compression 3"},
    {"huge_unknown_compression", bitmap_bytes(with([](Fields& f) {
         f.width = f.height = 16384;
         f.compression = 0xFFFFFFFF;
         f.data_bytes = 12;
     })),
     "compression 4294967295"},
    {"huge_uncompressed_cut_short", bitmap_bytes(with([](Fields& f) {
         f.width = f.height = 16384;
         // Only the data length is wrong. The headers imply 49152-byte rows times 16384, about 805
         // MB, which must be found missing from the 66-byte file.
         f.data_bytes = 12;
     })),
     "pixel data cut short"},
    {"rle8", bitmap_bytes(with([](Fields& f) {
         f.bits_per_pixel = 8;
         f.compression = 1;
     })),
     "compression 1"},
    {"rle4", bitmap_bytes(with([](Fields& f) {
         f.bits_per_pixel = 4;
         f.compression = 2;
     })),
     "compression 2"},
    {"jpeg", bitmap_bytes(with([](Fields& f) { f.compression = 4; })), "compression 4"},
    {"depth_0", bitmap_bytes(with([](Fields& f) { f.bits_per_pixel = 0; })), "0 bits per pixel"},
    {"depth_1", bitmap_bytes(with([](Fields& f) { f.bits_per_pixel = 1; })), "1 bits per pixel"},
    {"depth_4", bitmap_bytes(with([](Fields& f) { f.bits_per_pixel = 4; })), "4 bits per pixel"},
    {"depth_16", bitmap_bytes(with([](Fields& f) { f.bits_per_pixel = 16; })), "16 bits per pixel"},
    {"depth_32", bitmap_bytes(with([](Fields& f) { f.bits_per_pixel = 32; })), "32 bits per pixel"},
    {"planes_2", bitmap_bytes(with([](Fields& f) { f.planes = 2; })), "planes"},
    {"core_header", bitmap_bytes(with([](Fields& f) { f.header_size = 12; })), "info header of 12"},
    {"os2_header", bitmap_bytes(with([](Fields& f) { f.header_size = 64; })), "info header of 64"},
    {"odd_header", bitmap_bytes(with([](Fields& f) { f.header_size = 41; })), "info header of 41"},
    {"header_size_max", bitmap_bytes(with([](Fields& f) { f.header_size = 0xFFFFFFFF; })),
     "info header of 4294967295"},
    // The pixel data starts where only 4 of the 256 palette entries fit.
    {"palette_overlaps_data", bitmap_bytes(with([](Fields& f) {
         f.bits_per_pixel = 8;
         // The default offset becomes 54 + 16 = 70, while an 8-bit picture with colours_used 0
         // needs all 256 entries, up to 1078.
         f.palette_entries = 4;
     })),
     "overlaps the headers and palette"},
    {"palette_of_used_colours_overlaps_data", bitmap_bytes(with([](Fields& f) {
         f.bits_per_pixel = 8;
         f.colours_used = 16;
         // Sixteen declared colours need 54 + 64 = 118 bytes, but the offset lands at 114.
         f.palette_entries = 15;
     })),
     "overlaps the headers and palette"},
    {"palette_too_large", bitmap_bytes(with([](Fields& f) {
         f.bits_per_pixel = 8;
         f.colours_used = 257;
         f.palette_entries = 257;
     })),
     "palette of 257 colours"},
    {"data_inside_headers", bitmap_bytes(with([](Fields& f) { f.data_offset = 20; })),
     "overlaps the headers"},
    {"pixel_beyond_palette", bitmap_bytes(with([](Fields& f) {
         f.bits_per_pixel = 8;
         f.colours_used = 2;
         // The palette is cut to 2 colours by colours_used, while 256 entries are still written.
         // The third pixel's index 2 lies outside it.
         f.pixels = {0, 1, 2};
     })),
     "is colour 2 of a palette of 2"},
    // 3 pixels of 24 bits: 9 bytes a row, stored in 12.
    {"rows_without_padding", bitmap_bytes(with([](Fields& f) {
         f.width = 3;
         // Two rows of 9 unpadded bytes instead of the 24 padded ones.
         f.data_bytes = 18;
     })),
     "pixel data cut short"},
    {"last_row_a_byte_short", bitmap_bytes(with([](Fields& f) { f.data_bytes = 23; })),
     "pixel data cut short"},
    {"eight_bit_rows_short", bitmap_bytes(with([](Fields& f) {
         f.bits_per_pixel = 8;
         f.width = 5;
         // Five 8-bit pixels pad to 8 bytes a row, so two rows need 16 and 15 is a byte short.
         f.data_bytes = 15;
     })),
     "pixel data cut short"},
    {"offset_past_the_end", patched(bitmap_bytes({}), 10, 0xFFFFFFFF), "pixel data cut short"},
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileBitmap : public BitmapFile, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileBitmap, IsRefusedWithItsFault) {
    const HostileCase& c = GetParam();
    const auto path = write(c.bytes);
    // Both entry points must refuse on their own, not only the full read.
    for (const bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "read_bitmap" : "read_bitmap_info");
        try {
            if (pixels)
                render::read_bitmap(path);
            else
                render::read_bitmap_info(path);
            // A palette index is only seen with the pixels.
            if (!pixels && std::string(c.name) == "pixel_beyond_palette") continue;
            // Reached only when neither call threw.
            ADD_FAILURE() << "accepted";
        } catch (const render::BitmapError& e) {
            const std::string message = e.what();
            // rfind starting at 0 returns 0 only for a prefix, so the message must begin with the
            // path.
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, HostileBitmap, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValidCase {
    const char* name;
    Fields fields;
    // RGB, while the file stores BGR, so stored bytes 1, 2, 3 appear here as 3, 2, 1.
    std::vector<std::uint8_t> top_row;  // RGB of the first row of the picture
};

// Pixel data starts with the first stored row: the bottom one unless the height is negative.
const ValidCase kValidCases[] = {
    {"bottom_up_24",
     with([](Fields& f) {
         // The height is positive, so these bytes fill the picture's bottom row. The top row stays
         // zero, and the check at the end finds them reversed in the bottom row.
         f.pixels = {1, 2, 3};
     }),
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"top_down_24",
     with([](Fields& f) {
         f.height = -2;
         f.pixels = {1, 2, 3, 4, 5, 6};
     }),
     {3, 2, 1, 6, 5, 4, 0, 0, 0, 0, 0, 0}},
    {"top_down_padded_rows",
     with([](Fields& f) {
         f.width = 1;
         f.height = -2;
         // A 1-pixel row is padded to 4 bytes, so 99 is padding that must be skipped. The next
         // stored row is 7, 8, 9.
         f.pixels = {1, 2, 3, 99, 7, 8, 9};
     }),
     {3, 2, 1}},
    {"eight_bit_small_palette",
     with([](Fields& f) {
         f.bits_per_pixel = 8;
         f.height = -1;
         f.colours_used = 3;
         f.palette_entries = 3;
         // Three palette entries put the data at 54 + 12 = 66. Index 2 reads entry BGR (2, 4, 6),
         // giving RGB (6, 4, 2).
         f.pixels = {2, 1, 0, 2};
     }),
     {6, 4, 2, 3, 2, 1, 0, 0, 0, 6, 4, 2}},
    {"eight_bit_full_palette",
     with([](Fields& f) {
         f.bits_per_pixel = 8;
         f.height = INT32_C(-1);
         // Index 255 reads entry BGR (255, 254, 253) after wrapping, and index 10 reads (10, 20,
         // 30).
         f.pixels = {255, 0, 0, 10};
     }),
     {(3 * 255) & 0xFF, (2 * 255) & 0xFF, 255, 0, 0, 0, 0, 0, 0, 30, 20, 10}},
    {"v4_header",
     with([](Fields& f) {
         f.header_size = 108;
         f.height = -1;
         f.pixels = {1, 2, 3};
     }),
     {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"v5_header_eight_bit",
     with([](Fields& f) {
         f.header_size = 124;
         f.bits_per_pixel = 8;
         f.height = -1;
         // A 124-byte header puts the palette at 138 and the data at 138 + 1024 = 1162.
         f.pixels = {1};
     }),
     {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"gap_before_data",
     with([](Fields& f) {
         f.height = -1;
         f.data_offset = 100;
         // Bytes 54..99 are an unused gap that the reader must skip by honouring the offset. The
         // file is 100 + 12 bytes.
         f.pixels = {1, 2, 3};
     }),
     {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << c.name;
}

class ValidBitmap : public BitmapFile, public testing::WithParamInterface<ValidCase> {};

TEST_P(ValidBitmap, ReadsItsPixels) {
    const ValidCase& c = GetParam();
    const auto path = write(bitmap_bytes(c.fields));
    const render::BitmapInfo info = render::read_bitmap_info(path);
    // The info and the image report heights as positive row counts, whichever way the rows are
    // stored.
    const int rows = c.fields.height < 0 ? -c.fields.height : c.fields.height;
    EXPECT_EQ(info.width, c.fields.width);
    EXPECT_EQ(info.height, rows);
    EXPECT_EQ(info.bits_per_pixel, c.fields.bits_per_pixel);
    const render::RgbImage image = render::read_bitmap(path);
    ASSERT_EQ(image.width, c.fields.width);
    ASSERT_EQ(image.height, rows);
    ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(image.width) * image.height * 3);
    // The image holds rows top to bottom, 3 bytes per pixel, so its first width * 3 bytes are the
    // top row.
    const std::vector<std::uint8_t> top(image.rgb.begin(), image.rgb.begin() + image.width * 3);
    EXPECT_EQ(top, c.top_row);
    // Only bottom_up_24 takes this branch. Its stored blue, green, red become red, green, blue.
    if (c.fields.height > 0) {  // the first stored row is the picture's last
        const std::vector<std::uint8_t> bottom(image.rgb.end() - image.width * 3, image.rgb.end());
        EXPECT_EQ(bottom[0], c.fields.pixels[2]);
        EXPECT_EQ(bottom[2], c.fields.pixels[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(All, ValidBitmap, testing::ValuesIn(kValidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapFile, WrittenBitmapsReadBackExactly) {
    render::RgbImage image{.width = 5, .height = 3, .rgb = {}};
    // Fifteen distinct colours whose values stay under 256 (at most 17 * 14 + 2 = 240), so a
    // palette of 256 can hold each one exactly.
    for (int i = 0; i < 15; ++i)
        for (int c = 0; c < 3; ++c) image.rgb.push_back(static_cast<std::uint8_t>(17 * i + c));
    for (const int depth : {8, 24}) {
        SCOPED_TRACE(depth);
        // The same path is rewritten at each depth.
        const auto path = res_.dir() / "round.bmp";
        render::write_bitmap(path, image, depth);
        const render::RgbImage back = render::read_bitmap(path);
        EXPECT_EQ(back.width, 5);
        EXPECT_EQ(back.height, 3);
        EXPECT_EQ(back.rgb, image.rgb);
    }
}

// A FIFO would block the opening until something writes to it; a directory cannot be read. Both
// are refused from their status alone.
TEST_F(BitmapFile, OnlyRegularFilesAreOpened) {
    const auto fifo = res_.dir() / "fifo.bmp";
    // POSIX mkfifo. Named .bmp so that only the file's type, not its name, can cause the refusal.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = res_.dir() / "folder.bmp";
    std::filesystem::create_directory(folder);
    for (const auto& path : {fifo, folder}) {
        SCOPED_TRACE(path.filename().string());
        // Read on another thread, so an open that blocks stalls only that thread and ends_promptly
        // can report it.
        auto reading = std::async(std::launch::async, [&path] {
            try {
                render::read_bitmap(path);
                return std::string("accepted");
            } catch (const render::BitmapError& e) {
                return std::string(e.what());
            }
        });
        EXPECT_TRUE(render_test::ends_promptly(reading, path)) << "still reading after 10 s";
        const std::string message = reading.get();
        // The whole message is fixed, with no other text after the path.
        EXPECT_EQ(message, path.string() + ": not a regular file (a bitmap must be one)");
    }
}

}  // namespace
