// The artwork generator's drawing vocabulary, drawn on small canvases and read back pixel by
// pixel: marks where the needle table points, drums cut into whole cells, window openings in the
// exact opening colour, labels clear of the circle they stand round, a key pointing at its
// position, a pulled knob moved by its pull, a rocker or button showing its position, levers and
// knobs reaching the way they are told; and labels kept clear of the readouts a gauge draws over
// its dial, down to the generator refusing a face of a built module with a label under one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "host.h"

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

// The box a canvas notes for a label holds all its ink, upright or turned, and is what label_box
// says beforehand; upright, the ink reaches each of its sides.
TEST(LabelMarks, BoxHoldsTheInk) {
    for (const double turn : {0.0, 30.0, -90.0}) {
        art::Canvas canvas(120, 120);
        const art::TextStyle style{.turn = turn};
        const art::Box expected = art::label_box(canvas.cr(), "25", {60, 60}, 20, style);
        art::label(canvas.cr(), "25", {60, 60}, 20, style);
        ASSERT_EQ(canvas.labels().size(), 1u);
        const art::Box box = canvas.labels()[0].box;
        EXPECT_EQ(canvas.labels()[0].text, "25");
        EXPECT_TRUE(box.x == expected.x && box.y == expected.y && box.w == expected.w &&
                    box.h == expected.h)
            << turn;
        const render::RgbImage image = canvas.pixels();
        int outside = 0;
        double left = 120, top = 120, right = 0, bottom = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const auto i = (static_cast<std::size_t>(y) * 120 + x) * 3;
                if (image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2] == 0) continue;
                outside += !box.contains({static_cast<double>(x), static_cast<double>(y), 1, 1});
                left = std::min<double>(left, x), top = std::min<double>(top, y);
                right = std::max<double>(right, x + 1), bottom = std::max<double>(bottom, y + 1);
            }
        EXPECT_EQ(outside, 0) << turn;
        if (turn == 0) {
            EXPECT_TRUE(left == box.x && top == box.y && right == box.right() &&
                        bottom == box.bottom());
        }
    }
}

// A label meets a readout when their boxes share a pixel in the gauge: the picture's placement
// moves its labels; a box that only touches the label, or holds no pixel, is clear of it.
struct UnderCase {
    const char* name;
    art::Point placed;  // the picture's top left in the gauge
    // The text box, in gauge pixels, as offsets from the label's box placed in the gauge.
    double dx, dy, w, h;
    bool meets;
};
constexpr UnderCase kUnderCases[] = {
    {"box_over_the_label", {0, 0}, -4, -4, 40, 30, true},
    {"box_over_one_corner_pixel", {0, 0}, -29, -19, 30, 20, true},
    {"box_touching_the_label_side", {0, 0}, -30, -2, 30, 20, false},
    {"box_touching_the_label_top", {0, 0}, -2, -20, 30, 20, false},
    {"empty_box_inside_the_label", {0, 0}, 3, 3, 0, 0, false},
    {"placement_brings_the_label_under", {35, 12}, -4, -4, 40, 30, true},
    {"box_where_the_label_lies_in_the_picture", {35, 12}, -37, -14, 20, 15, false},
};

class LabelsUnder : public testing::TestWithParam<UnderCase> {};

TEST_P(LabelsUnder, MeetWhenTheyShareGaugePixels) {
    const UnderCase& c = GetParam();
    art::Canvas canvas(100, 60);
    art::label(canvas.cr(), "20", {30, 30}, 16);
    art::label(canvas.cr(), "FEET", {85, 50}, 8);  // clear of every box here
    const art::Box in_gauge = canvas.labels()[0].box.moved(c.placed);
    const art::ReadoutOver readout{
        .gauge = "Dial",
        .placed = {c.placed.x, c.placed.y, 100, 60},
        .text_box = {in_gauge.x + c.dx, in_gauge.y + c.dy, c.w, c.h},
    };
    const std::vector<art::LabelMark> under = art::labels_under(canvas.labels(), readout);
    ASSERT_EQ(under.size(), c.meets ? 1u : 0u);
    if (c.meets) {
        EXPECT_EQ(under[0].text, "20");
    }
}

INSTANTIATE_TEST_SUITE_P(All, LabelsUnder, testing::ValuesIn(kUnderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A numeral whose box would meet a box the scale keeps clear of is left out; its mark stays.
TEST(ScaleMarks, NumeralUnderAReadoutLeftOutItsMarkKept) {
    const ELEMENT_NEEDLE needle = needle_with_table();
    art::Scale scale = art::table_scale(needle);
    scale.step = 10, scale.outer = 45, scale.long_every = 10, scale.long_length = 12;
    scale.numeral = [](double v) { return std::to_string(std::lround(v)); };
    scale.numeral_size = 10, scale.numeral_inset = 20;
    scale.clear_of = {{40, 65, 20, 10}};  // over the 10 at six o'clock, 25 below the pivot
    art::Canvas canvas(101, 101);
    art::scale_marks(canvas.cr(), {50, 50}, scale);
    std::vector<std::string> numerals;
    for (const art::LabelMark& l : canvas.labels()) numerals.push_back(l.text);
    EXPECT_EQ(numerals, (std::vector<std::string>{"0", "20"}));
    EXPECT_TRUE(bright(pixel(canvas, art::polar({50, 50}, 40, art::kDown))));
}

// A legend goes to the first place offered that is clear of every readout, and nowhere when none
// is.
TEST(FirstClearPlace, SkipsPlacesUnderAReadout) {
    art::Canvas canvas(100, 100);
    const std::vector<art::Box> readouts = {{20, 10, 60, 20}};
    const art::Point chosen =
        art::first_clear_place(canvas.cr(), "ALT", {{50, 20}, {50, 40}}, 13, readouts);
    EXPECT_EQ(chosen.y, 40);
    EXPECT_THROW(art::first_clear_place(canvas.cr(), "ALT", {{50, 20}, {50, 25}}, 13, readouts),
                 std::runtime_error);
    EXPECT_TRUE(canvas.labels().empty());  // only measured, not drawn
}

// The generator refuses a picture of a built module with a label under one of the readouts a
// gauge draws over it, naming the module, gauge, bitmap, label and text box; it draws the same
// picture with the label clear. Tarvic0's manifold pressure dial: its face, a static image, lies
// under the pressure readout.
struct ReadoutCase {
    const char* name;
    bool under;
};
constexpr ReadoutCase kReadoutCases[] = {{"label_under_the_readout", true},
                                         {"label_clear_of_the_readout", false}};

class DrawUnderReadout : public testing::TestWithParam<ReadoutCase> {};

TEST_P(DrawUnderReadout, RefusedOnlyWhenTheLabelMeetsTheTextBox) {
    const std::filesystem::path resources =
        std::filesystem::path(testing::TempDir()) / ("artgen_" + std::string(GetParam().name));
    std::filesystem::remove_all(resources);
    std::filesystem::create_directories(resources / "Tarvic0");
    std::filesystem::copy_file(std::filesystem::path(RESOURCES_DIR) / "Tarvic0" / "bitmaps.tsv",
                               resources / "Tarvic0" / "bitmaps.tsv");
    host::Host host;
    art::ModuleArt artwork("Tarvic0", resources,
                           host.load(std::string(GAUGE_OUTPUT_DIR) + "/Tarvic0.gau"));
    int face = -1;
    for (const ELEMENT_HEADER* e : artwork.elements("Man"))
        if (e->type == ELEMENT_TYPE_STATIC_IMAGE && face < 0) face = e->image_id;
    const std::vector<art::ReadoutOver> readouts = artwork.readouts_over(face);
    ASSERT_EQ(readouts.size(), 1u);
    const art::Box text = readouts[0].on_picture();
    const art::Box picture = artwork.bitmap_box(face);
    // Under: on the text box's middle. Clear: low on the face, below the readout.
    const art::Point at =
        GetParam().under ? text.centre() : art::Point{picture.centre().x, picture.h - 30};
    const auto draw = [&] {
        artwork.draw(face, [&](art::Canvas& c) { art::label(c.cr(), "OVER", at, 14); });
    };
    if (GetParam().under) {
        try {
            draw();
            ADD_FAILURE() << "a label under the readout was drawn";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            const std::string box = "(" + std::to_string(std::lround(readouts[0].text_box.x)) +
                                    ", " + std::to_string(std::lround(readouts[0].text_box.y)) +
                                    ") ";
            for (const std::string& part :
                 {std::string("Tarvic0 \"Man\""), "bitmap " + std::to_string(face),
                  std::string("label \"OVER\""), "meets text box " + box})
                EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
        }
    } else {
        EXPECT_NO_THROW(draw());
        EXPECT_TRUE(std::filesystem::exists(render::bitmap_path(resources, "Tarvic0", face)));
    }
    std::filesystem::remove_all(resources);
}

INSTANTIATE_TEST_SUITE_P(All, DrawUnderReadout, testing::ValuesIn(kReadoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
