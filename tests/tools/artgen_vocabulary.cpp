// The artwork generator's drawing vocabulary, drawn on small canvases and read back pixel by
// pixel: marks where the needle table points, drums cut into whole cells, window openings in the
// exact opening colour, labels clear of the circle they stand round, a key pointing at its
// position, a pulled knob moved by its pull, a rocker or button showing its position, levers and
// knobs reaching the way they are told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(const art::Canvas& canvas, art::Point at) {
    const render::RgbImage image = canvas.pixels();
    const auto i =
        (static_cast<std::size_t>(at.y) * image.width + static_cast<std::size_t>(at.x)) * 3;
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

bool bright(Rgb c) {
    return c.r > 180 && c.g > 180 && c.b > 180;
}

// A needle pivoting at (50, 50) whose table puts 0 at three o'clock, 10 at six and 20 at nine.
constexpr NONLINEARITY kTable[] = {{{90, 50}, 0, 0}, {{50, 90}, 10, 0}, {{10, 50}, 20, 0}};
ELEMENT_NEEDLE needle_with_table() {
    ELEMENT_NEEDLE needle{};
    needle.header.type = ELEMENT_TYPE_NEEDLE;
    needle.header.position = {50, 50};
    needle.nonlinearity = kTable;
    needle.nonlinearity_count = 3;
    return needle;
}

struct MarkCase {
    const char* name;
    double degrees;  // where to look, clockwise from three o'clock
    bool marked;
};
constexpr MarkCase kMarkCases[] = {
    {"value_0_at_three_oclock", 0, true},   {"value_10_at_six_oclock", 90, true},
    {"value_20_at_nine_oclock", 180, true}, {"nothing_at_twelve_oclock", -90, false},
    {"nothing_between_marks", 45, false},
};

class ScaleMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(ScaleMarks, SitWhereTheNeedleTablePoints) {
    const ELEMENT_NEEDLE needle = needle_with_table();
    art::Canvas canvas(101, 101);
    art::Scale scale = art::table_scale(needle);
    scale.step = 10, scale.outer = 45, scale.long_every = 10, scale.long_length = 12;
    art::scale_marks(canvas.cr(), {50, 50}, scale);
    EXPECT_EQ(bright(pixel(canvas, art::polar({50, 50}, 40, GetParam().degrees))),
              GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(All, ScaleMarks, testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleMarks, NeedleWithoutTableIsRefused) {
    ELEMENT_NEEDLE needle = needle_with_table();
    needle.nonlinearity = nullptr;
    EXPECT_THROW(art::table_scale(needle), std::runtime_error);
}

TEST(DrumStrip, CellsMustDivideTheHeight) {
    art::Canvas uneven(18, 100);
    EXPECT_THROW(art::drum_strip(uneven, art::drum_numbers(0, 6), 12), std::runtime_error);
}

TEST(DrumStrip, EveryCellCarriesItsDigit) {
    art::Canvas strip(18, 240);
    art::drum_strip(strip, art::drum_numbers(0, 9), 19);
    const render::RgbImage image = strip.pixels();
    for (int cell = 0; cell < 10; ++cell) {
        int lit = 0;
        for (int y = cell * 24; y < (cell + 1) * 24; ++y)
            for (int x = 0; x < 18; ++x)
                lit += bright(pixel(strip, {static_cast<double>(x), static_cast<double>(y)}));
        EXPECT_GT(lit, 10) << "cell " << cell;
    }
}

// Ten cells of 22.7 pixels on a 227-pixel strip, in either pair of colours: the middle row of
// cell k carries ink, the row between two cells is drum.
TEST(CounterWheel, TenDigitsInCellsOfATenthOfTheHeight) {
    for (const art::WheelColours colours : {art::kWheelLightOnDark, art::kWheelDarkOnLight}) {
        art::Canvas strip(16, 227);
        art::counter_wheel(strip, 15, colours);
        const auto inked = [&](Rgb c) {
            return std::abs(c.r - colours.ink.r) < 60 && std::abs(c.g - colours.ink.g) < 60;
        };
        for (int cell = 0; cell < 10; ++cell) {
            const double middle = (cell + 0.5) * 22.7;
            int ink = 0, edge = 0;
            for (int x = 0; x < 16; ++x) {
                ink += inked(pixel(strip, {static_cast<double>(x), middle}));
                edge += inked(pixel(strip, {static_cast<double>(x), cell * 22.7}));
            }
            EXPECT_GT(ink, 0) << "cell " << cell;
            EXPECT_EQ(edge, 0) << "top of cell " << cell;
        }
    }
}

TEST(DrumNumbers, CountFromFirstToLastWithTheLead) {
    EXPECT_EQ(art::drum_numbers(0, 2, 10), (std::vector<std::string>{"10", "11", "12"}));
}

TEST(StripWindow, OpeningIsExactlyTheOpeningColourInsideItsFrame) {
    art::Canvas window(34, 50);
    art::strip_window(window, 1);
    const Rgb inside = pixel(window, {1, 1}), frame = pixel(window, {0, 0});
    EXPECT_TRUE(inside.r == 1 && inside.g == 1 && inside.b == 1);
    EXPECT_FALSE(frame.r <= 1 && frame.g <= 1 && frame.b <= 1);
}

struct FringeCase {
    const char* name;
    int grey, threshold, level, expected;
};
constexpr FringeCase kFringeCases[] = {
    {"faint_fringe_becomes_key", 3, 4, 0, 0},
    {"faint_fringe_becomes_opening", 3, 3, 1, 1},
    {"visible_dark_paint_stays", 12, 4, 0, 12},
};

class Fringe : public testing::TestWithParam<FringeCase> {};

TEST_P(Fringe, SnapsOnlyTheFaintestGreys) {
    const FringeCase& c = GetParam();
    art::Canvas canvas(4, 4);
    art::solid_rect(canvas.cr(), canvas.box(), {c.grey, c.grey, c.grey});
    canvas.snap_dark_pixels(c.threshold, static_cast<std::uint8_t>(c.level));
    EXPECT_EQ(pixel(canvas, {2, 2}).g, c.expected);
}

INSTANTIATE_TEST_SUITE_P(All, Fringe, testing::ValuesIn(kFringeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StripedFlag, RedAndWhiteStripes) {
    art::Canvas flag(40, 42);
    art::striped_flag(flag, "NAV");
    const render::RgbImage image = flag.pixels();
    int red = 0, white = 0;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
        const Rgb c{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
        red += c.r == art::kFlagRed.r && c.g == art::kFlagRed.g && c.b == art::kFlagRed.b;
        white += bright(c);
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);
}

// A lit picture drawn over its unlit one on the face must hide it: lit or not, a piece paints
// the same pixels, all inside its box, and lighting it changes what they show.
struct LitCase {
    const char* name;
    void (*draw)(cairo_t* cr, const art::Box& b, bool lit);
};
const LitCase kLitCases[] = {
    {"legend_key",
     [](cairo_t* cr, const art::Box& b, bool lit) {
         art::legend_key(cr, b, "HDG", {.legend = lit ? art::kAmberLit : art::kWhite, .lit = lit});
     }},
    {"indicator_bar", [](cairo_t* cr, const art::Box& b,
                         bool lit) { art::indicator_bar(cr, b, art::kAmberLit, lit); }},
    {"square_lamp", [](cairo_t* cr, const art::Box& b,
                       bool lit) { art::square_lamp(cr, b, "M", art::kAmberLit, lit); }},
};

class LitPieces : public testing::TestWithParam<LitCase> {};

TEST_P(LitPieces, CoverTheirUnlitPictureExactly) {
    const art::Box box{3, 4, 34, 20};
    art::Canvas unlit(40, 28), lit(40, 28);
    GetParam().draw(unlit.cr(), box, false);
    GetParam().draw(lit.cr(), box, true);
    const render::RgbImage off = unlit.pixels(), on = lit.pixels();
    int mismatched = 0, outside = 0, differ = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto i = (static_cast<std::size_t>(y) * 40 + x) * 3;
            const bool painted_off = off.rgb[i] + off.rgb[i + 1] + off.rgb[i + 2] > 0;
            const bool painted_on = on.rgb[i] + on.rgb[i + 1] + on.rgb[i + 2] > 0;
            const bool inside = x >= box.x && x < box.right() && y >= box.y && y < box.bottom();
            mismatched += painted_off != painted_on;
            outside += painted_on && !inside;
            differ += off.rgb[i] != on.rgb[i] || off.rgb[i + 1] != on.rgb[i + 1] ||
                      off.rgb[i + 2] != on.rgb[i + 2];
        }
    EXPECT_EQ(mismatched, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(differ, 20);
}

INSTANTIATE_TEST_SUITE_P(All, LitPieces, testing::ValuesIn(kLitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of a rocker pressed in lies in shadow: the top (or right end) when on.
struct RockerCase {
    const char* name;
    art::Rocking rocking;
    bool on;
    bool first_end_darker;  // the top, or the left end
};
constexpr RockerCase kRockerCases[] = {
    {"up_down_on", art::Rocking::UpDown, true, true},
    {"up_down_off", art::Rocking::UpDown, false, false},
    {"across_on", art::Rocking::Across, true, false},
    {"across_off", art::Rocking::Across, false, true},
};

class RockerSwitch : public testing::TestWithParam<RockerCase> {};

TEST_P(RockerSwitch, PressedEndInShadow) {
    const RockerCase& c = GetParam();
    art::Canvas canvas(60, 30);
    art::rocker_switch(canvas.cr(), canvas.box(), c.on, c.rocking);
    const bool across = c.rocking == art::Rocking::Across;
    // Half way between the middle and each outer end.
    const Rgb first = pixel(canvas, across ? art::Point{15, 15} : art::Point{30, 7});
    const Rgb second = pixel(canvas, across ? art::Point{45, 15} : art::Point{30, 22});
    EXPECT_EQ(first.g < second.g, c.first_end_darker);
}

INSTANTIATE_TEST_SUITE_P(All, RockerSwitch, testing::ValuesIn(kRockerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Names round a selector knob stand outside the circle whatever their direction.
TEST(LabelBeyond, StaysClearOfTheCircle) {
    for (double degrees : {art::kUp, art::kRight, art::kDown, art::kLeft, -135.0, 30.0}) {
        art::Canvas canvas(200, 200);
        art::label_beyond(canvas.cr(), "TEST", {100, 100}, 30, degrees, 12);
        const render::RgbImage image = canvas.pixels();
        int inside = 0, drawn = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const auto i = (static_cast<std::size_t>(y) * 200 + x) * 3;
                if (image.rgb[i] == 0) continue;
                ++drawn;
                inside += (x - 100) * (x - 100) + (y - 100) * (y - 100) < 30 * 30;
            }
        EXPECT_GT(drawn, 0) << degrees;
        EXPECT_EQ(inside, 0) << degrees;
    }
}

// The key's bow points at the position it is turned to: brass along that direction, not across.
struct KeyCase {
    const char* name;
    double angle;
};
constexpr KeyCase kKeyCases[] = {
    {"ten_oclock", art::kUp - 60}, {"twelve_oclock", art::kUp}, {"two_oclock", art::kUp + 66}};

class KeySwitch : public testing::TestWithParam<KeyCase> {};

TEST_P(KeySwitch, KeyPointsAtItsPosition) {
    const std::vector<art::Position> positions = {
        {art::kUp - 60, "OFF"}, {art::kUp, "ON"}, {art::kUp + 66, "START"}};
    art::Canvas canvas(200, 200);
    art::key_switch(canvas.cr(), {100, 100}, 46, positions, GetParam().angle, 12);
    const auto brass = [](Rgb c) { return c.r > c.b + 40; };
    EXPECT_TRUE(brass(pixel(canvas, art::polar({100, 100}, 36, GetParam().angle))));
    EXPECT_FALSE(brass(pixel(canvas, art::polar({100, 100}, 36, GetParam().angle + 90))));
    EXPECT_FALSE(brass(pixel(canvas, art::polar({100, 100}, 36, GetParam().angle - 90))));
}

INSTANTIATE_TEST_SUITE_P(All, KeySwitch, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pulled out, the knob moves down by the pull and the shaft joins it to the collar without a gap.
TEST(PushPullKnob, MovesDownByThePullOnItsShaft) {
    const art::PushPull control{
        .collar = {40, 15}, .collar_radius = 12, .reach = 36, .knob_radius = 25, .shaft_width = 8};
    const auto painted = [](const art::Canvas& c, double x, double y) {
        const Rgb p = pixel(c, {x, y});
        return p.r + p.g + p.b > 0;
    };
    // The knob's top edge half a radius off the shaft, where only the knob paints.
    const auto knob_top = [&](const art::Canvas& c) {
        int y = 0;
        while (y < c.height() && !painted(c, control.collar.x + 12.5, y)) ++y;
        return y;
    };
    art::Canvas pushed_in(80, 160);
    art::push_pull_knob(pushed_in.cr(), control, 0);
    for (const double pull : {10.0, 22.0, 44.0}) {
        art::Canvas pulled(80, 160);
        art::push_pull_knob(pulled.cr(), control, pull);
        EXPECT_EQ(knob_top(pulled) - knob_top(pushed_in), pull);
        for (double y = control.collar.y; y < control.collar.y + control.reach + pull; ++y)
            EXPECT_TRUE(painted(pulled, control.collar.x, y)) << "pull " << pull << ", row " << y;
    }
}

// A labelled rocker on its plate: the pressed end (the top when on) in shadow, in the rocker's
// colours, the screws above and below the room the plate leaves for the switch.
struct LabelledRockerCase {
    const char* name;
    art::RockerColours colours;
    bool on;
    bool top_darker;
    bool red;
};
const LabelledRockerCase kLabelledRockerCases[] = {
    {"black_off", art::kBlackRocker, false, false, false},
    {"black_on", art::kBlackRocker, true, true, false},
    {"red_off", art::kRedRocker, false, false, true},
    {"red_on", art::kRedRocker, true, true, true},
};

class LabelledRocker : public testing::TestWithParam<LabelledRockerCase> {};

TEST_P(LabelledRocker, PressedEndInShadowBetweenTheScrews) {
    const LabelledRockerCase& c = GetParam();
    art::Canvas plate(115, 292);
    const art::Box room = art::switch_plate(plate);
    art::Canvas canvas(115, 292);
    art::labelled_rocker(canvas, {.top = "PUSH ON", .name = "LDG LITE", .colours = c.colours},
                         c.on);
    // Near the rocker's left edge, clear of the legends, a quarter of the way in from each end.
    const double x = room.x + 20;
    const Rgb top = pixel(canvas, {x, room.y + room.h * 0.25});
    const Rgb bottom = pixel(canvas, {x, room.y + room.h * 0.75});
    EXPECT_EQ(top.r + top.g < bottom.r + bottom.g, c.top_darker);
    const Rgb raised = c.top_darker ? bottom : top;
    EXPECT_EQ(raised.r > raised.g + 60, c.red);
    // The screw heads stand on the middle column above and below the room.
    const auto lit = [](Rgb p) { return p.r > 90 && p.g > 90; };
    EXPECT_TRUE(lit(pixel(plate, {57, room.y / 2})));
    EXPECT_TRUE(lit(pixel(plate, {57, (room.bottom() + 292) / 2})));
}

INSTANTIATE_TEST_SUITE_P(All, LabelledRocker, testing::ValuesIn(kLabelledRockerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pressed round button's cap sits deeper and darker than the button out: the middle of the
// cap and the ring just inside the bezel both darken.
TEST(RoundPushButton, PressedCapSinksAndDarkens) {
    art::Canvas out(100, 100), in(100, 100);
    art::round_push_button(out.cr(), {50, 50}, 46, false);
    art::round_push_button(in.cr(), {50, 50}, 46, true);
    for (const art::Point at : {art::Point{50, 50}, art::Point{50, 50 - 46 * 0.72}}) {
        const Rgb o = pixel(out, at), i = pixel(in, at);
        EXPECT_LT(i.r + i.g + i.b + 60, o.r + o.g + o.b) << at.x << ", " << at.y;
    }
}

// Pieces that reach somewhere: paint where they reach, key where they do not.
struct ReachCase {
    const char* name;
    int width, height;
    void (*draw)(art::Canvas&);
    art::Point painted, clear;
};
const ReachCase kReachCases[] = {
    {"lever_up",
     115,
     116,
     [](art::Canvas& c) {
         art::tab_lever(c.cr(), {60, 50}, -38, 44);
     },
     {78, 12},
     {78, 88}},
    {"lever_down",
     115,
     116,
     [](art::Canvas& c) {
         art::tab_lever(c.cr(), {60, 50}, 38, 44);
     },
     {78, 88},
     {78, 12}},
    {"knob_shaft_up_left", 100, 100,
     [](art::Canvas& c) {
         art::slanted_knob(
             c.cr(),
             {.face = {62, 62}, .radius = 30, .depth = 12, .back = -135, .colour = {200, 30, 30}});
     },
     art::polar({62, 62}, 45, -135), art::polar({62, 62}, 44, -45)},
    {"knob_shaft_up_steep", 100, 100,
     [](art::Canvas& c) {
         art::slanted_knob(
             c.cr(),
             {.face = {62, 62}, .radius = 30, .depth = 12, .back = -110, .colour = {40, 80, 200}});
     },
     art::polar({62, 62}, 45, -110), art::polar({62, 62}, 50, -160)},
    {"pointer_frame_clear_middle",
     23,
     15,
     [](art::Canvas& c) { art::frame_pointer(c.cr(), c.box()); },
     {11, 0},
     {11, 7}},
};

class Reach : public testing::TestWithParam<ReachCase> {};

TEST_P(Reach, PaintsWhereItReachesOnly) {
    const ReachCase& c = GetParam();
    art::Canvas canvas(c.width, c.height);
    c.draw(canvas);
    const Rgb painted = pixel(canvas, c.painted), clear = pixel(canvas, c.clear);
    EXPECT_GT(painted.r + painted.g + painted.b, 60);
    EXPECT_EQ(clear.r + clear.g + clear.b, 0);
}

INSTANTIATE_TEST_SUITE_P(All, Reach, testing::ValuesIn(kReachCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A vertical scale's marks lie across it at their y from the edge given, the face light between.
TEST(VerticalScale, MarksAtTheirYFromTheirEdge) {
    for (const art::Edge edge : {art::Edge::Left, art::Edge::Right}) {
        art::Canvas canvas(24, 100);
        art::vertical_scale(canvas.cr(), canvas.box(), {{.y = 20.5}, {.y = 70, .long_mark = true}},
                            9, edge);
        const double at_edge = edge == art::Edge::Left ? 1 : 22;
        const double across = edge == art::Edge::Left ? 22 : 1;
        const auto dark = [](Rgb p) { return p.r < 80; };
        EXPECT_TRUE(dark(pixel(canvas, {at_edge, 20})));
        EXPECT_TRUE(dark(pixel(canvas, {at_edge, 70})));
        EXPECT_FALSE(dark(pixel(canvas, {across, 20})));
        EXPECT_FALSE(dark(pixel(canvas, {at_edge, 45})));
    }
}

}  // namespace
