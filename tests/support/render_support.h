// Helpers for the renderer's tests: bitmaps written into a resources folder of the test's own,
// pixel reads, and comparison with the committed reference pictures under tests/golden/.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "element_view.h"
#include "host.h"
#include "manifest.h"
#include "picture.h"

namespace render_test {

// 0xRRGGBB
using Colour = std::uint32_t;
constexpr Colour kBlack = 0x000000;
constexpr Colour kOpening = 0x010101;

// A resources folder under the system's temporary folder, removed when the test ends.
class TempResources {
  public:
    TempResources();
    ~TempResources();
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // Writes MODULE/ID.bmp of w x h pixels coloured by `colour(x, y)`, and lists it with that size
    // and depth in MODULE/bitmaps.tsv.
    void write(const std::string& module, int id, int w, int h,
               const std::function<Colour(int, int)>& colour, int bits_per_pixel = 24) const;
    // A bitmap of one colour.
    void fill(const std::string& module, int id, int w, int h, Colour colour) const {
        write(module, id, w, h, [colour](int, int) { return colour; });
    }
    // Writes any bytes as MODULE/ID.bmp (its manifest entry, if any, left as it is).
    void write_raw(const std::string& module, int id, const std::string& bytes) const;

    // Lists MODULE/ID.bmp in MODULE/bitmaps.tsv with the size and depth given.
    void list(const std::string& module, int id, int w, int h, int bits_per_pixel) const;

  private:
    std::filesystem::path dir_;
};

// Waits up to 10 s for `reading`, which is to refuse `fifo` without opening it. When it is still
// waiting then, blocked opening the FIFO, opens the other end so that it ends, and returns false.
template <class T>
bool ends_promptly(std::future<T>& reading, const std::filesystem::path& fifo) {
    if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
    reading.wait();
    return false;
}

// The colour of a pixel (not premultiplied) and its alpha.
Colour colour_at(const render::Picture& picture, int x, int y);
int alpha_at(const render::Picture& picture, int x, int y);

// Per-channel difference allowed between a picture and its reference (of 255), once the exact
// comparison has failed: room for rounding in filtering and text antialiasing, far below any
// visible change.
constexpr int kGoldenTolerance = 3;

// Compares `picture` with tests/golden/NAME.png: first byte for byte, then channel by channel
// within kGoldenTolerance. On a mismatch NAME.actual.png and NAME.diff.png (differing pixels red
// over a faint copy of the reference) are written into the build folder's golden-diff/. With
// UPDATE_GOLDEN=1 in the environment the reference is (re)written instead.
testing::AssertionResult matches_golden(const render::Picture& picture, const std::string& name);

// True when every bitmap the gauge's elements name exists in the repository's resources/: the art
// a golden picture needs is there.
bool art_present(const host::Gauge& gauge);

// ---------------------------------------------------------------------------------------------

inline TempResources::TempResources() {
    static int serial = 0;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "render";
    for (char& c : name)
        if (c == '/') c = '.';
    dir_ = std::filesystem::temp_directory_path() / ("gauge-render-" + std::to_string(::getpid()) +
                                                     "-" + std::to_string(++serial) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

inline TempResources::~TempResources() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

inline void TempResources::write(const std::string& module, int id, int w, int h,
                                 const std::function<Colour(int, int)>& colour,
                                 int bits_per_pixel) const {
    render::RgbImage image{.width = w, .height = h, .rgb = {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = colour(x, y);
            image.rgb.push_back(c >> 16);
            image.rgb.push_back((c >> 8) & 0xFF);
            image.rgb.push_back(c & 0xFF);
        }
    render::write_bitmap(render::bitmap_path(dir_, module, id), image, bits_per_pixel);
    list(module, id, w, h, bits_per_pixel);
}

inline void TempResources::list(const std::string& module, int id, int w, int h,
                                int bits_per_pixel) const {
    const auto path = dir_ / module / "bitmaps.tsv";
    render::Manifest manifest;
    if (std::filesystem::exists(path)) manifest = render::read_manifest(path);
    manifest[id] = render::BitmapEntry{
        .id = id, .width = w, .height = h, .bits_per_pixel = bits_per_pixel, .what = "test"};
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [listed, e] : manifest)
        out << e.id << '\t' << e.width << '\t' << e.height << '\t' << e.bits_per_pixel << '\t'
            << e.what << '\n';
}

inline void TempResources::write_raw(const std::string& module, int id,
                                     const std::string& bytes) const {
    const auto path = render::bitmap_path(dir_, module, id);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline Colour colour_at(const render::Picture& picture, int x, int y) {
    return picture.pixel(x, y) >> 8;
}

inline int alpha_at(const render::Picture& picture, int x, int y) {
    return static_cast<int>(picture.pixel(x, y) & 0xFF);
}

namespace detail {

inline cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct PngReader {
    const std::string* bytes;
    std::size_t at;
};
inline cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The picture as it comes back from a PNG file: what a reference holds.
inline render::Picture through_png(const render::Picture& picture) {
    std::string bytes;
    cairo_surface_write_to_png_stream(picture.surface(), append_png, &bytes);
    PngReader reader{&bytes, 0};
    render::Picture out(cairo_image_surface_create_from_png_stream(read_png, &reader));
    if (cairo_image_surface_get_format(out.surface()) == CAIRO_FORMAT_ARGB32) return out;
    render::Picture argb(out.width(), out.height());
    cairo_t* cr = cairo_create(argb.surface());
    cairo_set_source_surface(cr, out.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return argb;
}

inline std::filesystem::path diff_dir() {
    return std::filesystem::path(FIXTURE_DIR).parent_path() / "golden-diff";
}

}  // namespace detail

inline testing::AssertionResult matches_golden(const render::Picture& picture,
                                               const std::string& name) {
    const std::filesystem::path reference =
        std::filesystem::path(TEST_SOURCE_DIR) / "golden" / (name + ".png");
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        picture.write_png(reference);
        return testing::AssertionSuccess() << "rewrote " << reference;
    }
    if (!std::filesystem::exists(reference))
        return testing::AssertionFailure()
               << "no reference " << reference << "; run the test with UPDATE_GOLDEN=1 to write it";
    const render::Picture actual = detail::through_png(picture);
    const render::Picture expected = render::Picture::read_png(reference);
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return testing::AssertionFailure()
               << name << ": " << actual.width() << " x " << actual.height() << ", reference "
               << expected.width() << " x " << expected.height();

    const auto bytes = [](const render::Picture& p) {
        cairo_surface_flush(p.surface());
        return cairo_image_surface_get_data(p.surface());
    };
    const int stride = cairo_image_surface_get_stride(actual.surface());
    const std::size_t size = static_cast<std::size_t>(stride) * actual.height();
    if (stride == cairo_image_surface_get_stride(expected.surface()) &&
        std::memcmp(bytes(actual), bytes(expected), size) == 0)
        return testing::AssertionSuccess();

    // Within the tolerance, channel by channel (premultiplied ARGB, as both are stored).
    render::Picture diff(actual.width(), actual.height());
    cairo_surface_flush(diff.surface());
    unsigned char* out = cairo_image_surface_get_data(diff.surface());
    int worst = 0;
    long differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * stride + 4 * x;
            const unsigned char* a = bytes(actual) + at;
            const unsigned char* e = bytes(expected) + at;
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a[c] - e[c]));
            worst = std::max(worst, d);
            const std::uint32_t faint =
                0xFF000000u | ((e[2] / 4u) << 16) | ((e[1] / 4u) << 8) | (e[0] / 4u);
            const std::uint32_t pixel = d > kGoldenTolerance ? 0xFFFF0000u : faint;
            if (d > kGoldenTolerance) ++differing;
            std::memcpy(out + at, &pixel, 4);
        }
    cairo_surface_mark_dirty(diff.surface());
    if (differing == 0) return testing::AssertionSuccess();
    std::filesystem::create_directories(detail::diff_dir());
    const auto actual_file = detail::diff_dir() / (name + ".actual.png");
    const auto diff_file = detail::diff_dir() / (name + ".diff.png");
    picture.write_png(actual_file);
    diff.write_png(diff_file);
    return testing::AssertionFailure()
           << name << ": " << differing << " pixels differ by more than " << kGoldenTolerance
           << " (at most " << worst << "); see " << actual_file << " and " << diff_file;
}

inline bool art_present(const host::Gauge& gauge) {
    const std::filesystem::path resources = RESOURCES_DIR;
    const std::string& module = gauge.module().name();
    for (const host::ElementState& s : gauge.elements()) {
        const ELEMENT_HEADER& e = *s.element;
        // An icon's later frame the module does not carry shows an earlier one
        // (render/icon_frames.h): only the bitmaps an element cannot do without are needed.
        for (const host::ElementBitmap& bitmap : host::element_bitmaps(e))
            if (!bitmap.optional &&
                !std::filesystem::exists(render::bitmap_path(resources, module, bitmap.id)))
                return false;
    }
    return true;
}

// Why a test of the host's placed gauges cannot draw them: the first gauge whose artwork is
// missing from resources/ (the test then fails); nothing when every one is there.
inline std::optional<std::string> missing_art(const host::Host& host) {
    for (const auto& g : host.gauges())
        if (!art_present(*g))
            return "the artwork of \"" + std::string(g->header().gauge_name) +
                   "\" is missing from resources/ (cmake --build BUILD --target artwork draws it)";
    return std::nullopt;
}

}  // namespace render_test
