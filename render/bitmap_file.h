// Device-independent bitmap files: the artwork format of the gauge modules (8-bit palettised or
// 24-bit, uncompressed).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {

class BitmapError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct BitmapInfo {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::uint32_t compression = 0;
};

// What the renderer reads: a regular file holding an uncompressed (BI_RGB) bitmap of 8 bits per
// pixel (with a palette of at most 256 colours between the headers and the pixel data) or 24,
// under an info header of 40, 108 or 124 bytes, from 1 to 16384 pixels wide and high (rows
// bottom-up or top-down), as long as its rows with their padding.

// Reads and checks the headers of a .bmp file as read_bitmap() does, without the pixels. Throws
// BitmapError naming the file and the fault for anything else, such as a FIFO, which is refused
// without being opened.
BitmapInfo read_bitmap_info(const std::filesystem::path& path);

// An RGB picture, row by row from the top, three bytes a pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Reads a .bmp file into an RGB picture. Every header field is checked before any memory is
// allocated for the pixels; a pixel naming a colour beyond the palette is refused too. Throws
// BitmapError naming the file and the fault.
RgbImage read_bitmap(const std::filesystem::path& path);
// The same, the file opened and its headers read once: `check` is called with the checked
// headers before the pixels are read and may throw to refuse the file.
RgbImage read_bitmap(const std::filesystem::path& path,
                     const std::function<void(const BitmapInfo&)>& check);

// Writes an uncompressed bitmap of 8 bits per pixel (a palette of the image's most frequent
// colours; others map to the nearest of them, never to the key colours RGB(0, 0, 0) and
// RGB(1, 1, 1), which only pixels of exactly that colour get) or 24 bits per pixel. The output
// depends only on the picture, so generated artwork is reproducible.
void write_bitmap(const std::filesystem::path& path, const RgbImage& image, int bits_per_pixel);

}  // namespace render
