// Panel configurations: reading them, their errors (named by file and line), placing their gauges,
// the window states and the drawn panel.
#include "panel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "bitmap_file.h"
#include "drawing_commands.h"
#include "gauge_renderer.h"
#include "gauge_test.h"
#include "number_cases.h"
#include "render_support.h"
#include "resource_store.h"
#include "script.h"

namespace {

using render::Light;
using render_test::colour_at;

// Colours of the fixture bitmaps written in the constructor, compared with pixels read back from
// drawn pictures and PNG files.
constexpr render_test::Colour kGrey = 0x808080;
constexpr render_test::Colour kRed = 0xFF0000;

// The folder named by the FIXTURE_DIR macro, handed to panels and script runners as the folder
// list in which module files such as HostFixture.gau are looked for.
std::filesystem::path fixture_dir() {
    return std::filesystem::path(FIXTURE_DIR);
}

// Each test gets its own TempResources folder. The constructor writes the HostFixture bitmaps
// there before any gauge is drawn, and panel.ini is written into the same folder, so names the
// file gives resolve beside it.
class PanelTest : public gauge_test::HostTest {
  protected:
    // Bitmap 10 is what sizes "First": a later test refills it at 1 x 100 and "First" changes with
    // it. Bitmap 90 is 30 x 30 green, the size and colour later tests find where "Third" is drawn.
    PanelTest() {
        res_.fill("HostFixture", 10, 100, 100, kGrey);
        // A 40 x 10 black bitmap with a red band in rows 4 and 5 from column 5 rightwards. The
        // unchanged-panel test later finds red once the host's state changes.
        res_.write("HostFixture", 11, 40, 10, [](int x, int y) {
            return y >= 4 && y < 6 && x >= 5 ? kRed : render_test::kBlack;
        });
        res_.fill("HostFixture", 90, 30, 30, 0x00FF00);
    }

    // Writes panel.ini into the test's folder.
    std::filesystem::path write_panel(const std::string& text) {
        // Every call overwrites the same file, so a test that reads twice parses only the latest
        // text. Errors then begin with "panel.ini:" followed by the line number.
        const auto file = res_.dir() / "panel.ini";
        std::ofstream(file) << text;
        return file;
    }

    // Parsing faults come back as render::PanelError thrown from read_panel_config. The bad-config
    // and number tests catch that type.
    render::PanelConfig read(const std::string& text) {
        return render::read_panel_config(write_panel(text));
    }

    // Declared first on purpose: members are built in declaration order, so store_ can take
    // res_.dir() only because res_ already exists. renderer_ likewise needs store_.
    render_test::TempResources res_;
    render::ResourceStore store_{res_.dir()};
    render::GaugeRenderer renderer_{store_};
};

// Comments starting with ';' or '#' are skipped, as are blank lines and a trailing "; width,
// height". Keys ignore case ("IDENT"). A background is three numbers or #RRGGBB. "open" defaults
// to yes.
TEST_F(PanelTest, ReadsWindowsAndGaugeLines) {
    const render::PanelConfig config = read(
        "; the main panel\n"
        "[Main]\n"
        "ident = 0\n"
        "size = 300, 200   ; width, height\n"
        "background = 10, 20, 30\n"
        "gauge00 = HostFixture!First as one, 10, 20, 50\n"
        "gauge01 = HostFixture!Third, -5, 7\n"
        "\n"
        "# a pop-up\n"
        "[Pop-up]\n"
        "IDENT = 1003\n"
        "size = 100, 100\n"
        "position = 300, 50\n"
        "background = #FF8000\n"
        "open = no\n");
    ASSERT_EQ(config.windows.size(), 2u);
    const render::WindowSection& main = config.windows[0];
    EXPECT_EQ(main.name, "Main");
    EXPECT_EQ(main.ident, 0u);
    EXPECT_EQ(main.width, 300);
    EXPECT_EQ(main.height, 200);
    EXPECT_TRUE(main.open);
    ASSERT_TRUE(main.background_colour);
    EXPECT_EQ(main.background_colour->b, 30);
    ASSERT_EQ(main.gauges.size(), 2u);
    EXPECT_EQ(main.gauges[0].module, "HostFixture");
    EXPECT_EQ(main.gauges[0].gauge, "First");
    EXPECT_EQ(main.gauges[0].alias, "one");
    EXPECT_EQ(main.gauges[0].x, 10);
    EXPECT_EQ(main.gauges[0].y, 20);
    EXPECT_EQ(main.gauges[0].width, 50);
    EXPECT_EQ(main.gauges[0].line, 6);
    EXPECT_EQ(main.gauges[1].alias, "Third");
    EXPECT_EQ(main.gauges[1].x, -5);
    EXPECT_FALSE(main.gauges[1].width);
    const render::WindowSection& popup = config.windows[1];
    EXPECT_EQ(popup.ident, 1003u);
    EXPECT_EQ(popup.x, 300);
    EXPECT_FALSE(popup.open);
    EXPECT_EQ(popup.background_colour->r, 0xFF);
    EXPECT_EQ(popup.background_colour->g, 0x80);
    // The panel picture spans all windows. Width is the pop-up's x 300 plus its width 100 = 400.
    // Height is the larger of Main's 200 and the pop-up's 50 + 100 = 150.
    EXPECT_EQ(config.width(), 400);
    EXPECT_EQ(config.height(), 200);
}

// name becomes the test's suffix. message is matched as a substring and begins with the line
// number.
struct BadConfig {
    const char* name;
    const char* text;
    const char* message;  // after "panel.ini:"
};

const BadConfig kBadConfigs[] = {
    {"key_before_section", "ident = 0\n", "1: \"ident\" before the first window section"},
    {"no_ident", "[Main]\nsize = 10, 10\n", "1: window \"Main\" has no ident"},
    {"no_size", "[Main]\nident = 0\n[Other]\nident = 1\nsize = 1, 1\n",
     "1: window \"Main\" has no size"},
    {"bad_size", "[Main]\nident = 0\nsize = 10\n", "3: size: expected two numbers"},
    {"zero_size", "[Main]\nident = 0\nsize = 0, 10\n", "3: size: expected a whole number from 1"},
    {"unknown_key", "[Main]\nident = 0\nsize = 1, 1\ncolour = red\n", "4: unknown key \"colour\""},
    {"twice", "[Main]\nident = 0\nident = 1\n", "3: \"ident\" given twice"},
    {"same_ident", "[A]\nident = 5\nsize = 1, 1\n[B]\nident = 5\n",
     "5: ident 5 is also window \"A\""},
    {"no_equals", "[Main]\nident 0\n", "2: expected KEY = VALUE"},
    {"bad_section", "[Main\n", "1: expected a section header"},
    {"bad_background", "[Main]\nbackground = blue\n", "2: background: expected none"},
    {"bad_open", "[Main]\nopen = perhaps\n", "2: open: expected yes or no"},
    {"gauge_without_module", "[Main]\ngauge00 = First, 1, 2\n", "2: gauge: expected MODULE!GAUGE"},
    {"gauge_without_y", "[Main]\ngauge00 = HostFixture!First, 1\n",
     "2: gauge: expected MODULE!GAUGE"},
    {"gauge_bad_width", "[Main]\ngauge00 = HostFixture!First, 1, 2, 0\n", "2: gauge width"},
    {"gauge_no_alias", "[Main]\ngauge00 = HostFixture!First as , 1, 2\n", "2: gauge: the alias"},
    {"gauge_two_names", "[Main]\ngauge00 = HostFixture!First Third, 1, 2\n", "2: gauge: expected"},
    // Bounds of the panel picture and of a gauge on it.
    {"size_beyond", "[Main]\nident = 0\nsize = 16385, 1\n",
     "3: size: expected a whole number from 1 to 16384"},
    {"position_beyond", "[Main]\nident = 0\nsize = 1, 1\nposition = 0, 16385\n",
     "4: position: expected a whole number from 0 to 16384"},
    {"window_beyond_the_panel_side",
     "[Main]\nident = 0\nsize = 16384, 16384\nposition = 16383, 16383\n",
     "1: window \"Main\" reaches to (32767, 32767); the panel picture is at most 16384 x 16384"},
    {"window_one_pixel_beyond", "[Main]\nident = 0\nsize = 16384, 1\nposition = 1, 0\n",
     "1: window \"Main\" reaches to (16385, 1)"},
    {"panel_beyond_its_pixels",
     "[Wide]\nident = 0\nsize = 16384, 1\n[Tall]\nident = 1\nsize = 1, 2049\n",
     "4: window \"Tall\" makes the panel picture 16384 x 2049 pixels; it is at most 33554432"},
    {"gauge_x_beyond", "[Main]\ngauge00 = HostFixture!First, -16385, 0\n",
     "2: gauge x: expected a whole number from -16384 to 16384"},
    {"gauge_wider_than_a_gauge", "[Main]\ngauge00 = HostFixture!First, 0, 0, 4097\n",
     "2: gauge width: expected a whole number from 1 to 4096"},
    {"hex_with_sign", "[Main]\nident = 0x-1\n", "2: ident: expected a whole number"},
    {"colour_with_sign", "[Main]\nbackground = #-12345\n", "2: background: expected a whole"},
};

class BadPanelConfig : public PanelTest, public testing::WithParamInterface<BadConfig> {};

// A read that returns fails the test, and any exception other than PanelError escapes and fails it
// too. find() allows text around the expected part, such as the folder before "panel.ini".
TEST_P(BadPanelConfig, NamesFileAndLine) {
    try {
        read(GetParam().text);
        FAIL() << "no error";
    } catch (const render::PanelError& e) {
        const std::string expected = "panel.ini:" + std::string(GetParam().message);
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
}

// The name generator takes each case's name, so failures are reported by case rather than by
// index.
INSTANTIATE_TEST_SUITE_P(All, BadPanelConfig, testing::ValuesIn(kBadConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole numbers of tests/host/numbers_test.cpp, read as a gauge's x (which may be negative)
// and as a window's ident (which may not).
class PanelNumbers : public PanelTest,
                     public testing::WithParamInterface<number_cases::WholeNumber> {
  protected:
    void expect(const std::string& line, const std::optional<long long>& value,
                long long (*read_back)(const render::PanelConfig&)) {
        const std::string text = "[Main]\nident = 7\nsize = 1, 1\n" + line + "\n";
        try {
            const render::PanelConfig config = read(text);
            ASSERT_TRUE(value) << line << ": read as " << read_back(config);
            EXPECT_EQ(read_back(config), *value) << line;
        } catch (const render::PanelError& e) {
            EXPECT_FALSE(value) << line << ": " << e.what();
            const std::string got = "got \"" + std::string(GetParam().text) + "\"";
            EXPECT_NE(std::string(e.what()).find("panel.ini:4: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(got), std::string::npos) << e.what();
        }
    }
};

// Each whole-number case is read twice. As a gauge's x it is checked against where_signed; as an
// ident it is checked against where_unsigned.
TEST_P(PanelNumbers, ReadAsScriptsReadThem) {
    const std::string text = GetParam().text;
    expect("gauge00 = HostFixture!First, " + text + ", 0", GetParam().where_signed,
           [](const render::PanelConfig& c) -> long long { return c.windows[0].gauges[0].x; });
    // The ident replaces the 7 above: the window is read from a section without it.
    const std::string config = "[Main]\nsize = 1, 1\nposition = 0, 0\nident = " + text + "\n";
    try {
        const render::PanelConfig c = read(config);
        // where_unsigned empty means the number must be refused. Reaching here with it empty
        // fails, printing the value that was read.
        ASSERT_TRUE(GetParam().where_unsigned) << text << ": read as " << c.windows[0].ident;
        EXPECT_EQ(c.windows[0].ident, *GetParam().where_unsigned);
    } catch (const render::PanelError& e) {
        EXPECT_FALSE(GetParam().where_unsigned) << text << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find("panel.ini:4: ident: expected a whole number"),
                  std::string::npos)
            << e.what();
    }
}

// Every case shared with the host's number tests, so the panel reader and scripts agree on what a
// whole number is.
INSTANTIATE_TEST_SUITE_P(All, PanelNumbers, testing::ValuesIn(number_cases::kWholeNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, CountsOfWindowsAndGaugeLinesAreBounded) {
    // Returns an empty string when nothing is thrown. find on it yields npos, so the EXPECT_NE
    // below fails.
    const auto error_of = [this](const std::string& text) -> std::string {
        try {
            read(text);
        } catch (const render::PanelError& e) {
            return e.what();
        }
        return "";
    };
    std::string windows;
    for (int i = 0; i <= render::kMaxWindows; ++i)
        windows += "[W" + std::to_string(i) + "]\nident = " + std::to_string(i) + "\nsize = 1, 1\n";
    EXPECT_NE(error_of(windows).find("panel.ini:769: more than 256 windows"), std::string::npos)
        << error_of(windows);
    std::string gauges = "[Main]\nident = 0\nsize = 1, 1\n";
    for (int i = 0; i <= render::kMaxGaugeLines; ++i)
        gauges += "gauge" + std::to_string(i) + " = HostFixture!First as g" + std::to_string(i) +
                  ", 0, 0\n";
    EXPECT_NE(error_of(gauges).find("panel.ini:1028: more than 1024 gauge lines"),
              std::string::npos)
        << error_of(gauges);
}

// Sizes that depend on the module are checked before the panel is first drawn, naming the gauge
// line: its height in the gauge's proportions, and all gauges' pictures together.
TEST_F(PanelTest, GaugeSizesOnThePanelAreBounded) {
    // Each call builds a fresh Host and Panel, then draws, so a size error thrown either while
    // placing or at the first render is caught.
    const auto error_of = [this](const std::string& gauges) -> std::string {
        host::Host host;
        try {
            render::Panel panel(host, read("[Main]\nident = 0\nsize = 100, 100\n" + gauges),
                                {fixture_dir()});
            panel.render(renderer_, Light::Day);
        } catch (const render::PanelError& e) {
            return e.what();
        }
        return "";
    };
    // Two gauges scaled to 4096 x 4096: 2 x (100 x 100 + 4096 x 4096) pixels.
    const std::string two_large =
        "gauge00 = HostFixture!First as a, 0, 0, 4096\ngauge01 = HostFixture!First as b, 0, 0, "
        "4096\n";
    EXPECT_NE(error_of(two_large).find("panel.ini:5: gauge \"b\" takes the gauges' pictures to "
                                       "33574432 pixels; together they are at most 33554432"),
              std::string::npos)
        << error_of(two_large);
    {
        host::Host host;
        // Only the first gauge line is kept: 10000 + 16777216 = 16787216 pixels stay under the
        // bound, and check_sizes alone raises nothing.
        render::Panel one_large(host,
                                read("[Main]\nident = 0\nsize = 100, 100\n" +
                                     two_large.substr(0, two_large.find('\n') + 1)),
                                {fixture_dir()});
        EXPECT_NO_THROW(one_large.check_sizes(renderer_));
    }
    // "First" one pixel wide and 100 high, at its default width of 50: 5000 high.
    res_.fill("HostFixture", 10, 1, 100, kGrey);
    // Store and renderer are built after the refill, so the sizes checked come from the 1 x 100
    // bitmap.
    render::ResourceStore store(res_.dir());
    render::GaugeRenderer renderer(store);
    host::Host host;
    render::Panel panel(
        host, read("[Main]\nident = 0\nsize = 100, 100\ngauge00 = HostFixture!First, 0, 0\n"),
        {fixture_dir()});
    try {
        // check_sizes is called directly, with no render, to show the size check runs on its own.
        panel.check_sizes(renderer);
        FAIL() << "no error";
    } catch (const render::PanelError& e) {
        EXPECT_NE(std::string(e.what()).find("panel.ini:4: gauge \"First\" would be 50 x 5000 "
                                             "pixels on the panel; a gauge is at most 4096 x 4096"),
                  std::string::npos)
            << e.what();
    }
}

// Background bitmaps are weighed from their headers, all before any is read.
TEST_F(PanelTest, BackgroundBitmapsTogetherAreBounded) {
    // 4096 x 1024 in each of nine windows: 37748736 pixels.
    render::RgbImage image{4096, 1024, std::vector<std::uint8_t>(4096 * 1024 * 3, 0x40)};
    // Each window's bitmap is 4096 x 1024 = 4194304 pixels. Eight of them make exactly 33554432,
    // so the ninth passes the bound. Windows take four lines each, putting the ninth's background
    // line at 8 x 4 + 4 = 36.
    render::write_bitmap(res_.dir() / "large.bmp", image, 8);
    std::string text;
    for (int i = 0; i < 9; ++i)
        text += "[W" + std::to_string(i) + "]\nident = " + std::to_string(i) +
                "\nsize = 10, 10\nbackground = large.bmp\n";
    try {
        render::Panel panel(host_, read(text), {fixture_dir()});
        FAIL() << "no error";
    } catch (const render::PanelError& e) {
        EXPECT_NE(std::string(e.what()).find("panel.ini:36: background bitmap "), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("(4096 x 1024) takes the background bitmaps to "
                                             "37748736 pixels; together they are at most 33554432"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(PanelTest, UnknownGaugeNamesFileAndLine) {
    render::PanelConfig config = read(
        "[Main]\n"
        "ident = 0\n"
        "size = 100, 100\n"
        "gauge00 = HostFixture!First, 0, 0\n"
        "gauge01 = HostFixture!Fifth, 0, 0\n");
    try {
        render::Panel panel(host_, std::move(config), {fixture_dir()});
        FAIL() << "no error";
    } catch (const render::PanelError& e) {
        EXPECT_NE(
            std::string(e.what()).find("panel.ini:5: module HostFixture has no gauge \"Fifth\""),
            std::string::npos)
            << e.what();
    }
}

// The module is looked for as a file named after the text before '!' with ".gau" added.
TEST_F(PanelTest, MissingModuleNamesFileAndLine) {
    render::PanelConfig config =
        read("[Main]\nident = 0\nsize = 10, 10\ngauge00 = Nowhere!First, 0, 0\n");
    try {
        render::Panel panel(host_, std::move(config), {fixture_dir()});
        FAIL() << "no error";
    } catch (const render::PanelError& e) {
        EXPECT_NE(std::string(e.what()).find("panel.ini:4: no module file Nowhere.gau in "),
                  std::string::npos)
            << e.what();
    }
}

// Each gauge line places one host gauge, even twice of the same gauge under two aliases. Both
// aliases' gauges share one module object with "Third".
TEST_F(PanelTest, LoadsEachModuleOnceAndPlacesEveryGauge) {
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 10, 10\n"
                             "gauge00 = HostFixture!First as a, 0, 0\n"
                             "gauge01 = HostFixture!First as b, 0, 0\n"
                             "gauge02 = HostFixture!Third, 0, 0\n"),
                        {fixture_dir()});
    ASSERT_EQ(host_.gauges().size(), 3u);
    EXPECT_EQ(&host_.gauge("a").module(), &host_.gauge("Third").module());
    // panel.gauge takes the window index and the gauge's index within that window.
    EXPECT_EQ(&panel.gauge(0, 1), &host_.gauge("b"));
}

// "small" at (10, 10) covers 10..59, so (58, 58) is grey and (62, 62) shows the blue background.
// "large" at (100, 10), 100 wide, covers 100..199 across and 10..109 down, hence the checks at 198
// and 202.
TEST_F(PanelTest, GaugesAtTheirPlaceAndWidth) {
    // "First" is 100 x 100 with a default size of 50: drawn 50 x 50 unless a width is given.
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 300, 120\nbackground = #0000FF\n"
                             "gauge00 = HostFixture!First as small, 10, 10\n"
                             "gauge01 = HostFixture!First as large, 100, 10, 100\n"),
                        {fixture_dir()});
    host_.update();
    const render::Picture& picture = panel.render(renderer_, Light::Day);
    EXPECT_EQ(picture.width(), 300);
    EXPECT_EQ(picture.height(), 120);
    EXPECT_EQ(colour_at(picture, 5, 5), 0x0000FFu);
    EXPECT_EQ(colour_at(picture, 12, 12), kGrey);
    EXPECT_EQ(colour_at(picture, 58, 58), kGrey);
    EXPECT_EQ(colour_at(picture, 62, 62), 0x0000FFu);
    EXPECT_EQ(colour_at(picture, 198, 108), kGrey);
    EXPECT_EQ(colour_at(picture, 202, 108), 0x0000FFu);
}

// The boxes the panel keeps are what the live page places and addresses: the scaled box, the
// panel pixel in the gauge's own pixels, the topmost gauge of an open window at a pixel.
TEST_F(PanelTest, BoxesAnswerWhichGaugeIsAtAPoint) {
    // "First" is 100 x 100 (default size 50); it has no mouse areas and no help.
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 200, 120\n"
                             "gauge00 = HostFixture!First as under, 10, 10\n"
                             "gauge01 = HostFixture!First as over, 40, 10, 200\n"
                             "[Pop-up]\nident = 1007\nsize = 50, 50\nposition = 200, 0\nopen = no\n"
                             "gauge00 = HostFixture!First as hidden, 0, 0, 100\n"),
                        {fixture_dir()});
    // Boxes are filled by check_sizes, which is why later tests call it, or render, before asking
    // for boxes.
    EXPECT_TRUE(panel.boxes().empty());  // until the sizes are checked
    panel.check_sizes(renderer_);
    ASSERT_EQ(panel.boxes().size(), 3u);
    const render::GaugeBox& under = panel.box(0, 0);
    const render::GaugeBox& over = panel.box(0, 1);
    const render::GaugeBox& hidden = panel.box(1, 0);
    // Boxes are kept window by window, then gauge by gauge, so window 1's first gauge follows
    // Main's two at index 2.
    EXPECT_EQ(&panel.boxes()[2], &hidden);
    EXPECT_EQ((std::array{under.x, under.y, under.width, under.height}),
              (std::array{10, 10, 50, 50}));
    EXPECT_TRUE(under.scaled());
    // Scaled from 100 to 200, a factor of 2 used by gauge_point below.
    EXPECT_EQ((std::array{over.x, over.width, over.height, over.own_width}),
              (std::array{40, 200, 200, 100}));
    // A box's place is in panel pixels, including its window's position: the pop-up at (200, 0)
    // puts its gauge at (200, 0).
    EXPECT_EQ((std::array{hidden.x, hidden.y}), (std::array{200, 0}));

    // The window clips what it shows of a box.
    const auto shown = panel.visible_area(over);
    ASSERT_TRUE(shown.has_value());
    // Main is 200 x 120, so "over" (40..239 by 10..209) is cut to 200 - 40 = 160 by 120 - 10 =
    // 110.
    EXPECT_EQ((std::array{shown->x, shown->y, shown->width, shown->height}),
              (std::array{40, 10, 160, 110}));

    // Panel pixels in the gauge's own pixels: the scale undone, rounded down.
    const PIXPOINT p = render::Panel::gauge_point(over, 41, 13);
    // (41 - 40) / 2 = 0 and (13 - 10) / 2 = 1.5, rounded down to 1.
    EXPECT_EQ((std::array{p.x, p.y}), (std::array{0, 1}));

    // The topmost gauge covering the pixel, within its window; no help anywhere.
    EXPECT_EQ(panel.gauge_at(45, 20, render::Panel::Aim::Mouse).box, &over);
    EXPECT_EQ(panel.gauge_at(15, 20, render::Panel::Aim::Mouse).box, &under);
    EXPECT_EQ(panel.gauge_at(5, 5, render::Panel::Aim::Mouse).box, nullptr);
    EXPECT_EQ(panel.gauge_at(45, 20, render::Panel::Aim::Help).box, nullptr);
    EXPECT_EQ(panel.gauge_at(210, 10, render::Panel::Aim::Mouse).box, nullptr);  // closed
    host_.set_window_open(1007, true);
    const render::GaugeHit hit = panel.gauge_at(210, 10, render::Panel::Aim::Mouse);
    EXPECT_EQ(hit.box, &hidden);
    // The pop-up gauge is unscaled at (200, 0), so (210, 10) is its own pixel (10, 10).
    EXPECT_EQ((std::array{hit.point.x, hit.point.y}), (std::array{10, 10}));
    // (260, 10) lies inside the 100-wide box but outside the pop-up's 50 x 50 window, so clipping
    // by the window hides it.
    EXPECT_EQ(panel.gauge_at(260, 10, render::Panel::Aim::Mouse).box, nullptr);  // off its window
}

TEST_F(PanelTest, OpenWindowsFollowTheHostsWindowCalls) {
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 100, 100\nbackground = 0, 0, 255\n"
                             "[Pop-up]\nident = 1007\nsize = 50, 50\nposition = 100, 0\n"
                             "background = 255, 0, 0\nopen = no\n"),
                        {fixture_dir()});
    // Listed by ident, in the order the file gives the windows.
    EXPECT_EQ(panel.open_windows(), std::vector<std::uint32_t>{0});
    const render::Picture& closed = panel.render(renderer_, Light::Day);
    // A closed window still counts towards the picture's size: 100 + 50 = 150. Its area is left
    // fully transparent.
    EXPECT_EQ(closed.width(), 150);
    EXPECT_EQ(render_test::alpha_at(closed, 120, 20), 0);

    // Window calls as a gauge makes them, through the services table.
    const host::Host::CallScope call(host_);
    PANELS& services = *host::Host::services();
    // A toggle of the closed pop-up opens it, so the next render draws its red background.
    services.panel_window_toggle(1007);
    EXPECT_EQ(panel.open_windows(), (std::vector<std::uint32_t>{0, 1007}));
    EXPECT_EQ(colour_at(panel.render(renderer_, Light::Day), 120, 20), kRed);

    services.panel_window_close_ident(0);
    // Closing window 0 leaves Main's area transparent, while the picture keeps its size.
    EXPECT_EQ(render_test::alpha_at(panel.render(renderer_, Light::Day), 20, 20), 0);
}

// The windows start as the file says before the gauges are set up: a gauge's window calls at its
// initialisation (Solmen2's "OpenPanel" opens 65 and opens and closes 25) act on that state.
TEST_F(PanelTest, WindowCallsOfTheGaugesSetUpActOnTheStartingState) {
    // Modules come from GAUGE_OUTPUT_DIR rather than the fixture folder. Window 25 starts open, so
    // its open and close leave it closed. Window 65 starts closed and is left open by the gauge's
    // set-up.
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 100, 100\nopen = no\n"
                             "gauge00 = Solmen2!OpenPanel, 0, 0\n"
                             "[Window 25]\nident = 25\nsize = 50, 50\nopen = yes\n"
                             "[Window 65]\nident = 65\nsize = 50, 50\nopen = no\n"),
                        {GAUGE_OUTPUT_DIR});
    EXPECT_EQ(panel.open_windows(), (std::vector<std::uint32_t>{0, 65}));
}

TEST_F(PanelTest, NightDimsTheBackground) {
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 10, 10\nbackground = 200, 200, 200\n"),
                        {fixture_dir()});
    // The expected colour comes from render::lit itself and is packed as 0xRRGGBB for comparison
    // with the drawn pixel.
    const render::Rgb dim = render::lit({200, 200, 200}, Light::Night);
    EXPECT_EQ(colour_at(panel.render(renderer_, Light::Night), 5, 5),
              (render_test::Colour{dim.r} << 16) | (dim.g << 8) | dim.b);
}

TEST_F(PanelTest, BackgroundBitmapFillsTheWindow) {
    // A 4 x 4 bitmap whose colour must reach both opposite corners of the 40 x 20 window. Copying
    // it to wood.bmp gives the panel file a plain bitmap name beside it.
    res_.fill("panel", 1, 4, 4, 0x336699);
    std::filesystem::copy_file(render::bitmap_path(res_.dir(), "panel", 1),
                               res_.dir() / "wood.bmp");
    render::Panel panel(host_, read("[Main]\nident = 0\nsize = 40, 20\nbackground = wood.bmp\n"),
                        {fixture_dir()});
    const render::Picture& picture = panel.render(renderer_, Light::Day);
    EXPECT_EQ(colour_at(picture, 0, 0), 0x336699u);
    EXPECT_EQ(colour_at(picture, 39, 19), 0x336699u);
}

TEST_F(PanelTest, BackgroundThatIsNoRegularFileIsRefusedAtOnce) {
    const auto fifo = res_.dir() / "pipe.bmp";
    // Opening a FIFO for reading waits for a writer, so reading it as a bitmap would hang. The
    // panel is built on another thread so that a hang shows as ends_promptly failing rather than a
    // stuck test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const render::PanelConfig config =
        read("[Main]\nident = 0\nsize = 40, 20\nbackground = pipe.bmp\n");
    // config is captured by reference. It lives until placing.get() below returns.
    auto placing = std::async(std::launch::async, [&] {
        try {
            render::Panel panel(host_, config, {fixture_dir()});
            return std::string("no error");
        } catch (const render::PanelError& e) {
            return std::string(e.what());
        }
    });
    EXPECT_TRUE(render_test::ends_promptly(placing, fifo));
    const std::string message = placing.get();
    EXPECT_NE(message.find("panel.ini:4: "), std::string::npos) << message;
    EXPECT_NE(message.find("pipe.bmp: not a regular file"), std::string::npos) << message;
}

TEST_F(PanelTest, MissingBackgroundBitmapNamesFileAndLine) {
    try {
        render::Panel panel(host_,
                            read("\n[Main]\nident = 0\nsize = 40, 20\nbackground = none.bmp\n"),
                            {fixture_dir()});
        FAIL() << "no error";
    } catch (const render::PanelError& e) {
        EXPECT_NE(std::string(e.what()).find("panel.ini:5: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("none.bmp: cannot open bitmap"), std::string::npos);
    }
}

TEST_F(PanelTest, UnchangedPanelKeepsItsPicture) {
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 200, 100\n"
                             "gauge00 = HostFixture!First, 0, 0, 100\n"
                             "gauge01 = HostFixture!Third, 100, 0\n"),
                        {fixture_dir()});
    host_.update();
    panel.render(renderer_, Light::Day);
    // version() counts pictures drawn. Updates that change nothing keep it, as the render after
    // update(2) shows.
    const std::uint64_t drawn = panel.version();
    host_.update(2);
    panel.render(renderer_, Light::Day);
    EXPECT_EQ(panel.version(), drawn);
    set(500, 90);
    host_.update();
    const render::Picture& turned = panel.render(renderer_, Light::Day);
    EXPECT_NE(panel.version(), drawn);
    EXPECT_EQ(colour_at(turned, 50, 70), kRed);
    panel.render(renderer_, Light::Night);
    // Exactly one new picture for the changed state and one for the change of light: drawn + 2.
    EXPECT_EQ(panel.version(), drawn + 2);
}

// --- Script commands -----------------------------------------------------------------------

// The script's `window` opens and closes a window of the panel file by its index in the host's
// window state, as the panel's set-up does: the panel draws it, and no window call is logged.
TEST_F(PanelTest, WindowCommandOpensAndClosesTheWindowAtAnIndex) {
    // The script's index counts the file's sections from 0, so index 1 is the pop-up with ident
    // 1007.
    render::Panel panel(host_,
                        read("[Main]\nident = 0\nsize = 100, 100\nbackground = 0, 0, 255\n"
                             "[Pop-up]\nident = 1007\nsize = 50, 50\nposition = 100, 0\n"
                             "background = 255, 0, 0\nopen = no\n"),
                        {fixture_dir()});
    render::DrawingCommands commands(host_, renderer_, Light::Day, &panel);
    host::ScriptRunner runner(host_, {});
    runner.add_extension(commands.extension());
    std::ostringstream out;
    runner.run_line("window 1 open", out);
    EXPECT_EQ(panel.open_windows(), (std::vector<std::uint32_t>{0, 1007}));
    EXPECT_EQ(colour_at(panel.render(renderer_, Light::Day), 120, 20), kRed);
    runner.run_line("window 0 close", out);
    EXPECT_EQ(panel.open_windows(), std::vector<std::uint32_t>{1007});
    // Opening and closing by script goes straight to the window state, so none of it shows up as a
    // gauge's window call.
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    try {
        runner.run_line("window 2 open", out);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // Two windows allow only indexes 0 and 1, so 2 is refused with that range.
        EXPECT_NE(std::string(e.what()).find("from 0 to 1"), std::string::npos) << e.what();
    }
}

// Script commands that draw. Its commands have no panel, so "window" fails here, and modules load
// from the fixture folder.
class DrawingScript : public PanelTest {
  protected:
    // Runs after both members are built, so the extension can be handed to runner_.
    DrawingScript() { runner_.add_extension(commands_.extension()); }

    std::string run(const std::string& line) {
        std::ostringstream out;
        runner_.run_line(line, out);
        return out.str();
    }

    render::DrawingCommands commands_{host_, renderer_};
    host::ScriptRunner runner_{host_, {fixture_dir()}};
};

// Placed gauges are drawn at their own size, side by side with 10 pixels between: 100 + 10 + 30 =
// 140 wide, as tall as the tallest (100). The output line lists the aliases in placing order.
TEST_F(DrawingScript, RenderWritesThePlacedGaugesSideBySide) {
    run("load HostFixture.gau");
    run("place First as one");
    run("place Third");
    run("update");
    const auto file = res_.dir() / "all.png";
    EXPECT_EQ(run("render " + file.string()),
              "{\"render\":\"" + file.string() + "\",\"width\":" + std::to_string(100 + 10 + 30) +
                  ",\"height\":100,\"gauges\":[\"one\",\"Third\"]}\n");
    const render::Picture all = render::Picture::read_png(file);
    EXPECT_EQ(colour_at(all, 0, 0), kGrey);
    // x = 105 falls in the 10-pixel gap, and (111, 50) lies below the 30-high "Third": both are
    // left transparent.
    EXPECT_EQ(render_test::alpha_at(all, 105, 5), 0);
    EXPECT_EQ(colour_at(all, 111, 1), 0x00FF00u);
    EXPECT_EQ(render_test::alpha_at(all, 111, 50), 0);

    const auto third = res_.dir() / "third.png";
    // Naming aliases renders only those gauges, so the picture shrinks to Third's 30 x 30.
    EXPECT_NE(run("render " + third.string() + " Third").find("\"width\":30,\"height\":30"),
              std::string::npos);
}

TEST_F(DrawingScript, LightChangesLaterRenders) {
    run("load HostFixture.gau");
    run("place Third");
    run("light night");
    const auto file = res_.dir() / "night.png";
    run("render " + file.string());
    EXPECT_EQ(commands_.light(), Light::Night);
    const render::Rgb dim = render::lit({0, 255, 0}, Light::Night);
    // The light set by "light night" stays for later renders. The expected green comes from
    // render::lit.
    EXPECT_EQ(colour_at(render::Picture::read_png(file), 1, 1), render_test::Colour{dim.g} << 8);
}

TEST_F(DrawingScript, RenderIsBoundedLikeAPanelPicture) {
    run("load HostFixture.gau");
    // The width counts the gaps too: 410 x 30 + 409 x 10 = 16390, over 16384.
    run("place Third");  // 30 pixels wide: 410 of them side by side make 16390
    std::string line = "render " + (res_.dir() / "wide.png").string();
    for (int i = 0; i < 410; ++i) line += " Third";
    try {
        run(line);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "render: the gauges side by side would be more than 16384 pixels wide"),
                  std::string::npos)
            << e.what();
    }
    // The bound is checked before anything is written, so a refused render leaves no file.
    EXPECT_FALSE(std::filesystem::exists(res_.dir() / "wide.png"));
}

struct BadCommand {
    const char* name;
    const char* line;
    const char* message;
};
// "window_without_panel" holds because commands_ is built without a panel. "still_unknown" shows
// that adding the extension leaves other commands unknown.
const BadCommand kBadCommands[] = {
    {"render_without_file", "render", "usage: render OUT.png [ALIAS ...]"},
    {"render_unknown_alias", "render out.png Nobody", "no gauge is placed as \"Nobody\""},
    {"render_unwritable", "render /nonexistent-folder/out.png",
     "/nonexistent-folder/out.png: cannot write picture"},
    {"light_unknown", "light dusk", "light is \"day\" or \"night\", not \"dusk\""},
    {"window_without_panel", "window 0 open", "window: there is no panel here"},
    {"window_neither_open_nor_close", "window 0 shut", "usage: window INDEX open|close"},
    {"still_unknown", "paint out.png", "unknown command \"paint\""},
};

class BadDrawingCommand : public DrawingScript, public testing::WithParamInterface<BadCommand> {};

// Loading and placing first means a failure comes from the tested line itself, not from having no
// gauge. Any std::exception is accepted, since commands throw more than one type.
TEST_P(BadDrawingCommand, Fails) {
    run("load HostFixture.gau");
    run("place Third");
    try {
        run(GetParam().line);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(All, BadDrawingCommand, testing::ValuesIn(kBadCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
