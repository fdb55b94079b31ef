// Gauges drawn from the host's element states: the test module HostFixture with bitmaps of the
// test's own; the frame cache; missing and malformed bitmaps.
#include "gauge_renderer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "gauge_test.h"
#include "render_support.h"
#include "resource_store.h"

namespace {

using render::Light;
using render_test::colour_at;

// The fixture module's name, used both to load the test module and to name its bitmaps. Error
// messages are expected to begin with it, as in "HostFixture bitmap 11 (0xB)".
constexpr const char* kModule = "HostFixture";
constexpr render_test::Colour kGrey = 0x808080;
constexpr render_test::Colour kRed = 0xFF0000;

// Every bitmap the fixture's gauges name: "First" (face 10, needle 11), "Kinds" (face 20, needles
// 21 to 23, slider 24, icon 30 to 32, the self-hiding icon's first images from 40, strip 50 and
// its window 51, sprite 60 and its window 61), "Third" (face 90).
void write_fixture_bitmaps(const render_test::TempResources& res) {
    // The needle, bitmap 11, is 40 x 10 and black except for a red band in rows 4 and 5 from x = 5
    // onward. So only that band shows red once the needle has been turned and drawn.
    res.fill(kModule, 10, 100, 100, kGrey);
    res.write(kModule, 11, 40, 10,
              [](int x, int y) { return y >= 4 && y < 6 && x >= 5 ? kRed : render_test::kBlack; });
    res.fill(kModule, 20, 200, 200, kGrey);
    for (int id : {21, 22, 23}) res.fill(kModule, id, 30, 6, 0x00FF00);
    res.fill(kModule, 24, 8, 8, 0x0000FF);
    // Icon images get shades that differ from one another: 30 gives 0x101010, 31 gives 0x202020
    // and 32 gives 0x303030. EveryKindDrawsFromTheHost checks for 0x202020 to tell that image 1
    // was chosen.
    for (int id = 30; id < 33; ++id) res.fill(kModule, id, 8, 8, 0x101010 * (id - 29));
    for (int id = 40; id < 50; ++id) res.fill(kModule, id, 8, 8, 0xFFFF00);
    // The strip is ten 10-row cells with shade 0x0A0000 * (y / 10 + 1): rows 0 to 9 give 0x0A0000,
    // and rows 90 to 99 give 0x640000. A pixel of 0x0A0000 seen through the window therefore means
    // cell 0.
    res.write(kModule, 50, 10, 100, [](int, int y) { return 0x0A0000 * (y / 10 + 1); });
    // Both window bitmaps, 51 and 61, are filled with render_test::kOpening rather than a visible
    // colour.
    res.fill(kModule, 51, 10, 10, render_test::kOpening);
    res.fill(kModule, 60, 20, 20, 0xFF00FF);
    res.fill(kModule, 61, 30, 30, render_test::kOpening);
    res.fill(kModule, 90, 30, 30, kGrey);
}

// Members are built in declaration order, res_ first, then store_ on res_.dir(), then renderer_ on
// store_. The bitmaps are written in the constructor body, after all three exist.
class GaugeRendering : public gauge_test::HostTest {
  protected:
    GaugeRendering() { write_fixture_bitmaps(res_); }

    host::Gauge& place_fixture(const std::string& gauge) {
        // The fixture module is loaded on the first placement and reused for later ones. Each
        // gauge is placed under its own name as alias.
        if (module_ == nullptr) module_ = &host_.load(gauge_test::fixture_path(kModule));
        return host_.place(*module_, gauge, gauge);
    }

    // The message of the error that drawing `gauge` raises; "no error" when it draws.
    std::string render_error(host::Gauge& gauge) {
        // Only render::RenderError is caught and turned into its message. Any other exception
        // escapes and fails the test.
        try {
            renderer_.render(gauge, 0, Light::Day);
            return "no error";
        } catch (const render::RenderError& e) {
            return e.what();
        }
    }

    render_test::TempResources res_;
    render::ResourceStore store_{res_.dir()};
    render::GaugeRenderer renderer_{store_};
    host::Module* module_ = nullptr;
};

TEST_F(GaugeRendering, DrawsTheGaugeAfterItsUpdate) {
    host::Gauge& first = place_fixture("First");
    set(500, 90);  // the needle turns a quarter clockwise: from the pivot (50, 50) downwards
    host_.update();
    const render::Picture& picture = renderer_.render(first, 0, Light::Day).picture;
    EXPECT_EQ(picture.width(), 100);
    EXPECT_EQ(picture.height(), 100);
    EXPECT_EQ(colour_at(picture, 50, 70), kRed);
    EXPECT_EQ(colour_at(picture, 70, 50), kGrey);
}

TEST_F(GaugeRendering, EveryKindDrawsFromTheHost) {
    host::Gauge& kinds = place_fixture("Kinds");
    set(505, 1);
    host_.update();
    const render::Picture& picture = renderer_.render(kinds, 0, Light::Day).picture;
    EXPECT_EQ(picture.width(), 200);
    EXPECT_EQ(colour_at(picture, 31, 31), 0x202020u);  // icon image 1 at (30, 30)
    EXPECT_EQ(colour_at(picture, 61, 61), 0x0A0000u);  // strip cell 0 through its window
}

TEST_F(GaugeRendering, UnchangedGaugeKeepsItsFrame) {
    host::Gauge& first = place_fixture("First");
    host_.update();
    const auto& frame = renderer_.render(first, 0, Light::Day);
    const std::uint64_t drawn = frame.version;
    // The surface pointer is kept to show that the unchanged gauge comes back on the very same
    // cairo surface, not on a redrawn copy.
    cairo_surface_t* surface = frame.picture.surface();

    host_.update(3);  // nothing it shows has changed
    EXPECT_EQ(renderer_.render(first, 0, Light::Day).version, drawn);
    // After three updates with nothing shown changed, the version and the surface both stay the
    // same. Turning the needle then changes the version, and switching to night changes it again.
    // A second night request then keeps that night version.
    EXPECT_EQ(renderer_.render(first, 0, Light::Day).picture.surface(), surface);

    set(500, 45);
    host_.update();
    const std::uint64_t turned = renderer_.render(first, 0, Light::Day).version;
    EXPECT_NE(turned, drawn);

    const std::uint64_t night = renderer_.render(first, 0, Light::Night).version;
    EXPECT_NE(night, turned);
    EXPECT_EQ(renderer_.render(first, 0, Light::Night).version, night);
}

TEST_F(GaugeRendering, FrozenElementKeepsItsPicture) {
    host::Gauge& kinds = place_fixture("Kinds");
    set(501, 10);  // the table needle at three o'clock
    host_.update();
    // The pixels are copied into a vector, so that later renders cannot change the picture being
    // compared against.
    const std::vector<std::uint8_t> drawn = renderer_.render(kinds, 0, Light::Day).picture.rgba();
    host_.set_failed(FAIL_GAUGE_VERTICAL_SPEED, true);  // it freezes there
    set(501, 20);
    host_.update();
    // With the failure set, the new value 20 must not move the needle: the picture stays byte for
    // byte the same. Clearing the failure and updating lets it move.
    EXPECT_EQ(renderer_.render(kinds, 0, Light::Day).picture.rgba(), drawn);
    host_.set_failed(FAIL_GAUGE_VERTICAL_SPEED, false);
    host_.update();
    EXPECT_NE(renderer_.render(kinds, 0, Light::Day).picture.rgba(), drawn);
}

TEST_F(GaugeRendering, MissingBitmapNamesModuleAndId) {
    // The needle's bitmap is removed before the gauge is placed. The error must name the module
    // and the id in decimal and hex, and also give the file's own reason.
    std::filesystem::remove(render::bitmap_path(res_.dir(), kModule, 11));
    host::Gauge& first = place_fixture("First");
    host_.update();
    const std::string message = render_error(first);
    EXPECT_NE(message.find("HostFixture bitmap 11 (0xB)"), std::string::npos) << message;
    EXPECT_NE(message.find("11.bmp: cannot open bitmap"), std::string::npos) << message;
}

struct MalformedCase {
    const char* name;
    // The raw file contents, or the word "cut", which means halving the real needle file instead
    // of writing these bytes.
    std::string bytes;
    const char* reason;
};

class MalformedBitmap : public GaugeRendering, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedBitmap, NamesModuleAndId) {
    const MalformedCase& c = GetParam();
    if (c.bytes == "cut") {
        const auto path = render::bitmap_path(res_.dir(), kModule, 11);
        // Cutting the file to half its size keeps the header but loses part of the pixels, so the
        // reason expected is "pixel data cut short".
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    } else {
        res_.write_raw(kModule, 11, c.bytes);
    }
    host::Gauge& first = place_fixture("First");
    host_.update();
    const std::string message = render_error(first);
    EXPECT_NE(message.find("HostFixture bitmap 11 (0xB)"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
}

// A bitmap header (14 + 40 bytes) of a 4 x 4 24-bit picture with the given compression and no
// pixel data.
std::string header_only(std::uint32_t compression) {
    // Standard little-endian BMP fields: file size 54 at offset 2, pixel offset 54 at 10, info
    // size 40 at 14, width and height 4 at 18 and 22, one plane at 26, 24 bits at 28, and
    // compression at 30. With the file ending at its pixel offset, the 4 rows of 12 bytes each are
    // all missing.
    std::string h(54, '\0');
    // Writes v low byte first. For example, 54 is 0x36 and becomes the bytes 36 00 00 00.
    const auto put = [&h](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    h[0] = 'B';
    h[1] = 'M';
    put(2, 54);
    put(10, 54);
    put(14, 40);
    put(18, 4);
    put(22, 4);
    h[26] = 1;
    h[28] = 24;
    put(30, compression);
    return h;
}

// Each reason only has to appear somewhere in the message. The module-and-id prefix is checked
// separately.
const MalformedCase kMalformedCases[] = {
    {"empty", "", "not a bitmap file"},
    {"not_a_bitmap", "GIF89a this is no bitmap at all, whatever its name says ..........",
     "not a bitmap file"},
    {"pixels_cut_short", "cut", "pixel data cut short"},
    {"header_only", header_only(0), "pixel data cut short"},
    {"unknown_compression", header_only(7), "malformed bitmap"},
};

// Each case's name becomes its test's suffix, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(All, MalformedBitmap, testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's needle, bitmap 11, is 40 x 10 at 24 bits per pixel; each case puts a file and a
// manifest that disagree, or something that is no regular file, in its place.
struct StoreCase {
    const char* name;
    void (*arrange)(const render_test::TempResources& res);
    const char* reason;
    // The prefix the message must start with. The no_manifest case overrides it to name the face,
    // bitmap 10.
    const char* bitmap = "HostFixture bitmap 11 (0xB)";
};

const StoreCase kStoreCases[] = {
    {"eight_bit_listed_as_24",
     [](const render_test::TempResources& res) {
         // The final argument writes the file at 8 bits per pixel, while the manifest entry
         // written next claims 24.
         res.write(
             kModule, 11, 40, 10, [](int, int) { return kRed; }, 8);
         res.list(kModule, 11, 40, 10, 24);
     },
     "40 x 10 at 8 bits per pixel, but the manifest says 40 x 10 at 24 bits per pixel"},
    {"wider_than_listed",
     [](const render_test::TempResources& res) {
         res.fill(kModule, 11, 41, 10, kRed);
         res.list(kModule, 11, 40, 10, 24);
     },
     "41 x 10 at 24 bits per pixel, but the manifest says 40 x 10"},
    {"taller_than_listed",
     [](const render_test::TempResources& res) {
         res.fill(kModule, 11, 40, 11, kRed);
         res.list(kModule, 11, 40, 10, 24);
     },
     "40 x 11 at 24 bits per pixel, but the manifest says 40 x 10"},
    {"not_listed",
     [](const render_test::TempResources& res) {
         // The manifest is deleted and rebuilt listing only the face, so the needle file exists
         // but is unlisted.
         const auto manifest = res.dir() / kModule / "bitmaps.tsv";
         std::filesystem::remove(manifest);
         res.list(kModule, 10, 100, 100, 24);
     },
     "11.bmp: not listed in "},
    {"no_manifest",
     [](const render_test::TempResources& res) {
         std::filesystem::remove(res.dir() / kModule / "bitmaps.tsv");
     },
     "HostFixture/bitmaps.tsv: cannot open manifest", "HostFixture bitmap 10 (0xA)"},
    {"fifo",
     [](const render_test::TempResources& res) {
         const auto path = render::bitmap_path(res.dir(), kModule, 11);
         std::filesystem::remove(path);
         // A named pipe takes the needle's place. Opening it for reading would wait for a writer,
         // which the test below guards against.
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
     },
     "11.bmp: not a regular file"},
    {"directory",
     [](const render_test::TempResources& res) {
         const auto path = render::bitmap_path(res.dir(), kModule, 11);
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
     },
     "11.bmp: not a regular file"},
};

// Lets gtest print a case by its name instead of by its raw bytes, function pointer included.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreRefuses : public GaugeRendering, public testing::WithParamInterface<StoreCase> {};

// Refused before drawing, and at once: a FIFO is never opened, so nothing waits for a writer.
TEST_P(StoreRefuses, NamesModuleIdAndReason) {
    const StoreCase& c = GetParam();
    c.arrange(res_);
    host::Gauge& first = place_fixture("First");
    host_.update();
    // Drawing runs on its own thread, so a render that blocks shows up as a failed timing check
    // instead of a hung test run.
    auto drawing = std::async(std::launch::async, [&] { return render_error(first); });
    EXPECT_TRUE(render_test::ends_promptly(drawing, render::bitmap_path(res_.dir(), kModule, 11)));
    const std::string message = drawing.get();
    // rfind from position 0 succeeds only when the message begins with the bitmap prefix followed
    // by ": ".
    EXPECT_EQ(message.rfind(std::string(c.bitmap) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(All, StoreRefuses, testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
