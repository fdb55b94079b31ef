// PNG files and in-memory PNGs the renderer writes read back as the same pixels, whatever their
// alpha.
#include "png_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "picture.h"

namespace {

std::filesystem::path temp_file(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("png_file_test_" + name + ".png");
}

// A picture of every premultiplied value a pixel can hold at a few alphas, beside opaque colours.
render::Picture sample_picture(bool opaque) {
    // 256 columns so that x runs through every value a colour byte can take, and 8 rows, one for
    // each alpha in the table below.
    render::Picture p(256, 8);
    cairo_surface_t* s = p.surface();
    // Flushed before the pixel bytes are written directly, and rows are reached through the
    // stride, which can be wider than 4 bytes times the width.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const std::uint32_t alphas[] = {0, 1, 2, 127, 128, 200, 254, 255};
    for (int y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 256; ++x) {
            // The opaque picture uses alpha 255 on every row, so c equals x there.
            const std::uint32_t a = opaque ? 255 : alphas[y];
            // x never exceeds 255, so c never exceeds a. Example: x = 128 and a = 127 gives 16256
            // / 255, which truncates to 63.
            const std::uint32_t c = x * a / 255;  // premultiplied: never above the alpha
            // Cairo's ARGB32 word has alpha in the top byte, then red, green and blue. Red is c,
            // green is a - c and blue is c / 2, so each channel stays within the alpha. With a =
            // 0, every channel is 0.
            const std::uint32_t argb = (a << 24) | (c << 16) | ((a - c) << 8) | (c / 2);
            // Copied as a native 32-bit word, which is how cairo stores ARGB32 pixels.
            std::memcpy(data + y * stride + 4 * x, &argb, 4);
        }
    // Tells cairo the surface changed outside its own drawing calls.
    cairo_surface_mark_dirty(s);
    return p;
}

TEST(PngFile, ReadsBackAsTheSamePixelsAsCairosOwnWriter) {
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "with alpha");
        const render::Picture picture = sample_picture(opaque);
        const auto ours = temp_file("ours"), cairos = temp_file("cairos");
        // The same surface is written once by our writer and once by cairo's, and both files are
        // read back through the same reader.
        render::write_png_file(picture.surface(), ours);
        ASSERT_EQ(cairo_surface_write_to_png(picture.surface(), cairos.c_str()),
                  CAIRO_STATUS_SUCCESS);
        const render::Picture a = render::Picture::read_png(ours);
        const render::Picture b = render::Picture::read_png(cairos);
        ASSERT_EQ(a.width(), 256);
        ASSERT_EQ(a.height(), 8);
        EXPECT_EQ(a.rgba(), b.rgba());
        // The read-back pixels must also equal the source picture's own rgba(), so the round trip
        // through the file changes nothing.
        EXPECT_EQ(a.rgba(), picture.rgba());
        std::filesystem::remove(ours);
        std::filesystem::remove(cairos);
    }
}

TEST(PngFile, InMemoryARectangleReadsBackAsThoseSamePixels) {
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "with alpha");
        const render::Picture picture = sample_picture(opaque);
        // The rectangle starts at x 100, y 2 and is 50 wide and 5 high, as the size checks and
        // offsets below expect.
        const std::string png = render::encode_png(picture.surface(), 100, 2, 50, 5);
        const auto file = temp_file("region");
        // The string holds the PNG bytes and is written in binary mode. The temporary stream
        // closes at the end of the statement, before the file is read.
        std::ofstream(file, std::ios::binary) << png;
        const render::Picture region = render::Picture::read_png(file);
        std::filesystem::remove(file);
        ASSERT_EQ(region.width(), 50);
        ASSERT_EQ(region.height(), 5);
        // Row by row against the same rectangle of the picture, alpha undone the same way.
        const auto all = picture.rgba(), cut = region.rgba();
        // Row y of the cut starts at byte y * 200. It matches row y + 2 of the full picture from
        // column 100. For y = 0 that is (2 * 256 + 100) * 4 = 2448.
        for (int y = 0; y < 5; ++y)
            EXPECT_TRUE(std::equal(cut.begin() + y * 50 * 4, cut.begin() + (y + 1) * 50 * 4,
                                   all.begin() + ((y + 2) * 256 + 100) * 4))
                << "row " << y;
    }
}

TEST(PngFile, RefusesWhatItCannotWrite) {
    const render::Picture picture = sample_picture(true);
    // A path inside a folder that does not exist must raise RenderError.
    EXPECT_THROW(render::write_png_file(picture.surface(), "/nonexistent-folder/out.png"),
                 render::RenderError);
    // An RGB24 surface has no alpha channel and must be refused. It is created and destroyed by
    // hand because no Picture owns it.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    EXPECT_THROW(render::write_png_file(rgb, temp_file("rgb")), render::RenderError);
    cairo_surface_destroy(rgb);
}

}  // namespace
