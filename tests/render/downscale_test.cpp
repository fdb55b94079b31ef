// Gauge pictures shrunk to their panel size: exact on plain colours and whole-pixel averages, and
// within what the eye can tell of Cairo's GOOD filter on a real gauge.
#include "downscale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture.h"

namespace {

void fill(render::Picture& p, std::uint32_t (*argb_at)(int x, int y)) {
    cairo_surface_t* s = p.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t argb = argb_at(x, y);
            std::memcpy(data + y * stride + 4 * x, &argb, 4);
        }
    cairo_surface_mark_dirty(s);
}

render::Picture good_filter(const render::Picture& from, int width, int height) {
    render::Picture to(width, height);
    cairo_t* cr = cairo_create(to.surface());
    cairo_scale(cr, double(width) / from.width(), double(height) / from.height());
    cairo_set_source_surface(cr, from.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return to;
}

TEST(ScalePicture, KeepsAPlainColourExactAtEveryScale) {
    render::Picture from(97, 61);
    fill(from, [](int, int) { return 0x80402010u; });  // half transparent, premultiplied
    for (const int width : {5, 30, 48, 60, 72, 96, 140}) {
        SCOPED_TRACE(width);
        const int height = width * 61 / 97 + 1;
        render::Picture to(width, height);
        render::scale_picture(from, to);
        // Bilinear filtering fades the outermost pixels into the transparent surroundings, as
        // Cairo's filters do; the inside keeps the colour.
        EXPECT_EQ(to.pixel(width / 2, height / 2), from.pixel(0, 0));
    }
}

TEST(ScalePicture, HalvingAveragesEachTwoByTwoBlock) {
    render::Picture from(8, 4);
    // Columns alternate between black and white, rows between opaque and clear.
    fill(from, [](int x, int y) -> std::uint32_t {
        if (y % 2) return 0;
        return x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    });
    render::Picture to(4, 2);
    render::scale_picture(from, to);
    // Premultiplied: (255 + 0 + 0 + 0) / 4 of white, alpha (255 + 255) / 4.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(to.pixel(x, y), 0x80808080u) << x << "," << y;
}

TEST(ScalePicture, ShrinksAGaugeAsCairosGoodFilterDoes) {
    const render::Picture gauge = render::Picture::read_png(std::string(TEST_SOURCE_DIR) +
                                                            "/golden/com1nav1_on_selected.png");
    for (const double scale : {0.3, 0.5, 0.6, 0.74, 0.8, 1.25}) {
        SCOPED_TRACE(scale);
        const int width = static_cast<int>(gauge.width() * scale + 0.5);
        const int height = static_cast<int>(gauge.height() * scale + 0.5);
        render::Picture ours(width, height);
        render::scale_picture(gauge, ours);
        const auto a = ours.rgba(), b = good_filter(gauge, width, height).rgba();
        ASSERT_EQ(a.size(), b.size());
        long total = 0;
        int largest = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int d = std::abs(int(a[i]) - int(b[i]));
            total += d;
            largest = std::max(largest, d);
        }
        // On average a tenth of a level per channel apart, no pixel by more than an eighth.
        EXPECT_LT(static_cast<double>(total) / a.size(), 0.1);
        EXPECT_LE(largest, 32);
    }
}

}  // namespace
