// What each element kind draws, on small bitmaps made by the tests: transparency, needles about
// their pivot, strips through their window, sprites through theirs, icons, hidden elements,
// readouts and the night light. Elements are records of the test's own, with the states the
// host would give them after an update.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gauge_renderer.h"
#include "render_support.h"
#include "resource_store.h"

namespace {

using render::Light;
using render_test::Colour;
using render_test::colour_at;

constexpr const char* kModule = "Synthetic";
constexpr Colour kGrey = 0x808080;
constexpr Colour kRed = 0xFF0000;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kBlue = 0x0000FF;
constexpr Colour kWhite = 0xFFFFFF;

// Bitmap ids.
constexpr int kFace = 1;       // 40 x 40 grey
constexpr int kSquare = 2;     // 4 x 4: left half black, right half red
constexpr int kNeedle = 3;     // 10 x 3: a red line along row 1, its tip (9, 1) blue
constexpr int kStrip = 4;      // 6 x 50: ten cells of 5 pixels, cell k in kCellColours[k]
constexpr int kTexture = 6;    // 8 x 8: top half red, bottom half blue
constexpr int kIcon = 8;       // 4 x 4 red, and 9: 4 x 4 green
constexpr int kRedBox = 10;    // 4 x 4 red
constexpr int kGreenBox = 11;  // 4 x 4 green

constexpr Colour kCellColours[10] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000,
                                     0x600000, 0x700000, 0x800000, 0x900000, 0xA00000};

class ElementDrawing : public testing::Test {
  protected:
    ElementDrawing() {
        res_.fill(kModule, kFace, 40, 40, kGrey);
        res_.write(kModule, kSquare, 4, 4,
                   [](int x, int) { return x < 2 ? render_test::kBlack : kRed; });
        res_.write(kModule, kNeedle, 10, 3, [](int x, int y) {
            if (y != 1) return render_test::kBlack;
            return x == 9 ? kBlue : kRed;
        });
        res_.write(kModule, kStrip, 6, 50, [](int, int y) { return kCellColours[y / 5]; });
        // Strip window: column 0 a white frame, column 5 outside (black), the rest the opening.
        res_.write(kModule, kStrip + 1, 6, 5, [](int x, int) {
            return x == 0 ? kWhite : x == 5 ? render_test::kBlack : render_test::kOpening;
        });
        res_.write(kModule, kTexture, 8, 8, [](int, int y) { return y < 4 ? kRed : kBlue; });
        // Sprite window, 13 x 13 at (10, 10): row 0 a white frame, column 12 outside.
        res_.write(kModule, kTexture + 1, 13, 13, [](int x, int y) {
            return y == 0 ? kWhite : x == 12 ? render_test::kBlack : render_test::kOpening;
        });
        res_.fill(kModule, kIcon, 4, 4, kRed);
        res_.fill(kModule, kIcon + 1, 4, 4, kGreen);
        res_.fill(kModule, kRedBox, 4, 4, kRed);
        res_.fill(kModule, kGreenBox, 4, 4, kGreen);
        face_.header = {.type = ELEMENT_TYPE_STATIC_IMAGE, .image_id = kFace};
        add(face_.header);
    }

    // An element whose state is its header alone. Readouts go through the ELEMENT_STRING overload:
    // only the string record itself says how long its text is.
    host::ElementState& add(ELEMENT_HEADER& element, int depth = 1) {
        if (element.type == ELEMENT_TYPE_STRING) ADD_FAILURE() << "add a readout as ELEMENT_STRING";
        states_.push_back({.element = &element, .depth = depth});
        return states_.back();
    }

    // A readout: its text holds the character count plus the terminating zero, as the host's does.
    host::ElementState& add(ELEMENT_STRING& element, int depth = 1) {
        states_.push_back({.element = &element.header, .depth = depth});
        states_.back().text.assign(static_cast<std::size_t>(element.char_count) + 1, '\0');
        return states_.back();
    }

    render::Picture draw(Light light = Light::Day, std::int32_t selection = 0) {
        return renderer_.draw(kModule, states_, selection, light);
    }

    render_test::TempResources res_;
    render::ResourceStore store_{res_.dir()};
    render::GaugeRenderer renderer_{store_};
    ELEMENT_STATIC_IMAGE face_{};
    std::vector<host::ElementState> states_;
};

TEST_F(ElementDrawing, PictureIsTheRootBitmapsSize) {
    const render::Picture picture = draw();
    EXPECT_EQ(picture.width(), 40);
    EXPECT_EQ(picture.height(), 40);
    EXPECT_EQ(colour_at(picture, 39, 39), kGrey);
}

TEST_F(ElementDrawing, BlackIsTransparentOnlyWithTheTransparencyFlag) {
    ELEMENT_STATIC_IMAGE keyed{.header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
                                          .image_id = kSquare,
                                          .position = {10, 10},
                                          .image_flags = IMAGE_USE_TRANSPARENCY}};
    ELEMENT_STATIC_IMAGE opaque{
        .header = {.type = ELEMENT_TYPE_STATIC_IMAGE, .image_id = kSquare, .position = {20, 10}}};
    add(keyed.header);
    add(opaque.header);
    const render::Picture picture = draw();
    EXPECT_EQ(colour_at(picture, 10, 10), kGrey);  // the face shows through the black half
    EXPECT_EQ(colour_at(picture, 12, 10), kRed);
    EXPECT_EQ(colour_at(picture, 20, 10), render_test::kBlack);
    EXPECT_EQ(colour_at(picture, 22, 10), kRed);
}

TEST_F(ElementDrawing, TransparentRootLeavesThePictureClear) {
    states_.clear();
    ELEMENT_STATIC_IMAGE root{.header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
                                         .image_id = kSquare,
                                         .image_flags = IMAGE_USE_TRANSPARENCY}};
    add(root.header, 0);
    const render::Picture picture = draw();
    EXPECT_EQ(render_test::alpha_at(picture, 0, 0), 0);
    EXPECT_EQ(render_test::alpha_at(picture, 3, 0), 255);
}

struct NeedleCase {
    const char* name;
    PIXPOINT pivot;  // in the needle bitmap
    double angle;    // clockwise
    PIXPOINT tip;    // the pixel of the gauge the tip lands on
};
// The needle is placed with its pivot on (20, 20); its bitmap points to three o'clock.
constexpr NeedleCase kNeedleCases[] = {
    {"as_stored", {0, 1}, 0, {29, 20}},
    {"quarter_turn_clockwise", {0, 1}, 90, {19, 29}},
    {"half_turn", {0, 1}, 180, {10, 19}},
    {"three_quarters", {0, 1}, 270, {20, 10}},
    {"unwrapped_angle", {0, 1}, 360 + 90, {19, 29}},
    {"negative_angle", {0, 1}, -90, {20, 10}},
    // A pivot left of the bitmap: the picture stands 5 pixels off the pivot.
    {"pivot_outside", {-5, 1}, 0, {34, 20}},
    {"pivot_outside_half_turn", {-5, 1}, 180, {5, 19}},
};

class NeedleDrawing : public ElementDrawing, public testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleDrawing, TurnsClockwiseAboutItsPivot) {
    const NeedleCase& c = GetParam();
    ELEMENT_NEEDLE needle{.header = {.type = ELEMENT_TYPE_NEEDLE,
                                     .image_id = kNeedle,
                                     .position = {20, 20},
                                     .offset = c.pivot,
                                     .image_flags = IMAGE_USE_TRANSPARENCY}};
    add(needle.header).angle = c.angle;
    const render::Picture picture = draw();
    EXPECT_EQ(colour_at(picture, c.tip.x, c.tip.y), kBlue);
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) blue += colour_at(picture, x, y) == kBlue;
    EXPECT_EQ(blue, 1);
}

INSTANTIATE_TEST_SUITE_P(All, NeedleDrawing, testing::ValuesIn(kNeedleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementDrawing, BilinearFilteringBlendsATurnedNeedle) {
    const auto colours_at_45 = [this](std::uint32_t flags) {
        ELEMENT_NEEDLE needle{.header = {.type = ELEMENT_TYPE_NEEDLE,
                                         .image_id = kNeedle,
                                         .position = {20, 20},
                                         .offset = {0, 1},
                                         .image_flags = IMAGE_USE_TRANSPARENCY | flags}};
        states_.resize(1);
        add(needle.header).angle = 45;
        const render::Picture picture = draw();
        std::set<Colour> colours;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) colours.insert(colour_at(picture, x, y));
        return colours;
    };
    EXPECT_EQ(colours_at_45(0), (std::set<Colour>{kGrey, kRed, kBlue}));
    EXPECT_GT(colours_at_45(IMAGE_BILINEAR_COLOR).size(), 3u);
}

struct StripCase {
    const char* name;
    double value;
    Colour top;     // window row 0
    Colour bottom;  // window row 4
};
// Cell k of the strip (5 pixels, values 0..9) shows when the value is k.
constexpr StripCase kStripCases[] = {
    {"minimum", 0, kCellColours[0], kCellColours[0]},
    {"digit_3", 3, kCellColours[3], kCellColours[3]},
    {"maximum", 9, kCellColours[9], kCellColours[9]},
    {"halfway_between_7_and_8", 7.5, kCellColours[7], kCellColours[8]},
};

class StripDrawing : public ElementDrawing, public testing::WithParamInterface<StripCase> {};

TEST_P(StripDrawing, MovesUpByTheValueAndShowsThroughItsWindow) {
    const StripCase& c = GetParam();
    ELEMENT_MOVING_IMAGE strip{
        .header = {.type = ELEMENT_TYPE_MOVING_IMAGE, .image_id = kStrip, .position = {5, 5}},
        .min_y = 0,
        .max_y = 9};
    add(strip.header).y = c.value;
    const render::Picture picture = draw();
    EXPECT_EQ(colour_at(picture, 7, 5), c.top);
    EXPECT_EQ(colour_at(picture, 7, 9), c.bottom);
    EXPECT_EQ(colour_at(picture, 5, 7), kWhite);  // the window's frame, over the strip
    EXPECT_EQ(colour_at(picture, 10, 7), kGrey);  // outside the window: nothing drawn
    EXPECT_EQ(colour_at(picture, 7, 10), kGrey);  // below the window: the strip is not seen
    EXPECT_EQ(colour_at(picture, 7, 4), kGrey);
}

INSTANTIATE_TEST_SUITE_P(All, StripDrawing, testing::ValuesIn(kStripCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpriteCase {
    const char* name;
    float texture_scale;
    double x, rotation;  // offset in pixels, degrees counterclockwise
    std::vector<std::pair<PIXPOINT, Colour>> pixels;
};

// The window lies at (10, 10); the texture's centre goes on (16, 16) plus the offset.
const SpriteCase kSpriteCases[] = {
    {"as_stored", 1, 0, 0, {{{16, 13}, kRed}, {{16, 19}, kBlue}, {{16, 11}, kGrey}}},
    {"quarter_turn_counterclockwise", 1, 0, 90, {{{13, 16}, kRed}, {{19, 16}, kBlue}}},
    {"half_turn", 1, 0, 180, {{{16, 13}, kBlue}, {{16, 19}, kRed}}},
    // Reduced by 2: the 8-pixel texture covers 4 pixels.
    {"reduced", 2, 0, 0, {{{16, 14}, kRed}, {{16, 17}, kBlue}, {{16, 13}, kGrey}}},
    // Enlarged by 1/0.5: 16 pixels, filling the window's opening.
    {"enlarged", 0.5, 0, 0, {{{16, 11}, kRed}, {{16, 21}, kBlue}}},
    // The shift turns with the texture: x = 3 moves it right at 0 degrees, up at 90.
    {"shifted", 1, 3, 0, {{{19, 13}, kRed}, {{19, 19}, kBlue}, {{14, 16}, kGrey}}},
    {"shifted_and_turned", 1, 3, 90, {{{14, 13}, kRed}, {{18, 13}, kBlue}, {{16, 18}, kGrey}}},
};

class SpriteDrawing : public ElementDrawing, public testing::WithParamInterface<SpriteCase> {};

TEST_P(SpriteDrawing, TurnsCounterclockwiseAboutItsCentreThroughItsWindow) {
    const SpriteCase& c = GetParam();
    ELEMENT_SPRITE sprite{.header = {.type = ELEMENT_TYPE_SPRITE,
                                     .image_id = kTexture,
                                     .position = {10, 10},
                                     .offset = {16, 16}},
                          .texture_scale_x = c.texture_scale,
                          .texture_scale_y = c.texture_scale};
    host::ElementState& state = add(sprite.header);
    state.x = c.x;
    state.rotation = c.rotation;
    const render::Picture picture = draw();
    for (const auto& [at, colour] : c.pixels)
        EXPECT_EQ(colour_at(picture, at.x, at.y), colour) << "at (" << at.x << ", " << at.y << ")";
    EXPECT_EQ(colour_at(picture, 16, 10), kWhite);  // the window's frame, over the texture
}

TEST_F(ElementDrawing, SpriteShowsNothingWhereItsWindowIsBlack) {
    ELEMENT_SPRITE sprite{.header = {.type = ELEMENT_TYPE_SPRITE,
                                     .image_id = kTexture,
                                     .position = {10, 10},
                                     .offset = {22, 16}},  // the texture reaches x = 25
                          .texture_scale_x = 1,
                          .texture_scale_y = 1};
    add(sprite.header);
    const render::Picture picture = draw();
    EXPECT_EQ(colour_at(picture, 21, 13), kRed);   // inside the opening
    EXPECT_EQ(colour_at(picture, 22, 13), kGrey);  // the window's black column
    EXPECT_EQ(colour_at(picture, 24, 13), kGrey);  // beyond the window
}

INSTANTIATE_TEST_SUITE_P(All, SpriteDrawing, testing::ValuesIn(kSpriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementDrawing, IconShowsImageIdPlusIndexAndNothingForMinusOne) {
    ELEMENT_ICON icon{.header = {.type = ELEMENT_TYPE_ICON, .image_id = kIcon, .position = {5, 5}},
                      .num_icons = 2};
    host::ElementState& state = add(icon.header);
    for (const auto& [index, colour] :
         std::vector<std::pair<int, Colour>>{{-1, kGrey}, {0, kRed}, {1, kGreen}}) {
        state.image_index = index;
        EXPECT_EQ(colour_at(draw(), 6, 6), colour) << "index " << index;
    }
}

// An icon of five images whose module carries frames 0, 2 and 5 (past the five) of the first
// image's size, and 6 of another size: a frame it lacks shows the nearest earlier one; past the
// declared images, the value shows its bitmap when carried at the first image's size, nothing
// otherwise. The states are the host's: the declared image named, or -1 and the value.
TEST_F(ElementDrawing, IconFramesTheModuleLacks) {
    constexpr int kWheel = 40;
    res_.fill(kModule, kWheel, 4, 4, kRed);
    res_.fill(kModule, kWheel + 2, 4, 4, kGreen);
    res_.fill(kModule, kWheel + 5, 4, 4, kBlue);
    res_.fill(kModule, kWheel + 6, 8, 2, kWhite);
    ELEMENT_ICON icon{.header = {.type = ELEMENT_TYPE_ICON, .image_id = kWheel, .position = {5, 5}},
                      .num_icons = 5};
    host::ElementState& state = add(icon.header);
    // clang-format off
    const std::pair<double, Colour> cases[] = {
        {-1, kGrey},    {NAN, kGrey},  {0, kRed},   {1, kRed},   {1.9, kRed},   {2, kGreen},
        {3, kGreen},    {4.5, kGreen}, {5, kBlue},  {5.7, kBlue}, {6, kGrey},   {7, kGrey},
        {1000, kGrey},  {2147483647.0, kGrey},      {1e300, kGrey}};
    // clang-format on
    for (const auto& [value, colour] : cases) {
        state.value = value;
        state.image_index = value >= 0 && value < 5 ? static_cast<int>(value) : -1;
        EXPECT_EQ(colour_at(draw(), 6, 6), colour) << "value " << value;
    }
}

// The first image is always needed: where the icon falls back to it, it fails as the first
// image itself does; frames after one the module carries fall back to that one.
TEST_F(ElementDrawing, IconWithoutItsFirstImageFailsWhereItFallsBackToIt) {
    constexpr int kFirst = 50;
    res_.fill(kModule, kFirst + 1, 4, 4, kGreen);
    ELEMENT_ICON icon{.header = {.type = ELEMENT_TYPE_ICON, .image_id = kFirst, .position = {5, 5}},
                      .num_icons = 3};
    host::ElementState& state = add(icon.header);
    for (int index : {1, 2}) {
        state.image_index = index;
        EXPECT_EQ(colour_at(draw(), 6, 6), kGreen) << "index " << index;
    }
    state.image_index = 0;
    EXPECT_THROW(draw(), render::RenderError);
}

TEST_F(ElementDrawing, SliderMovesByItsOffsets) {
    ELEMENT_SLIDER slider{
        .header = {.type = ELEMENT_TYPE_SLIDER, .image_id = kRedBox, .position = {5, 5}}};
    host::ElementState& state = add(slider.header);
    state.x = 10;
    state.y = -3;
    const render::Picture picture = draw();
    EXPECT_EQ(colour_at(picture, 15, 2), kRed);
    EXPECT_EQ(colour_at(picture, 18, 5), kRed);
    EXPECT_EQ(colour_at(picture, 5, 5), kGrey);
    EXPECT_EQ(colour_at(picture, 15, 6), kGrey);
}

struct HiddenCase {
    const char* name;
    std::uint32_t flags;
    FAILURE_ACTION failure;
};
constexpr HiddenCase kHiddenCases[] = {
    {"hidden_flag", IMAGE_HIDDEN, FAIL_ACTION_NONE},
    {"no_draw_failure", 0, FAIL_ACTION_NO_DRAW},
};

class HiddenDrawing : public ElementDrawing, public testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenDrawing, HidesTheElementButNotItsChildren) {
    ELEMENT_STATIC_IMAGE child{
        .header = {.type = ELEMENT_TYPE_STATIC_IMAGE, .image_id = kGreenBox, .position = {20, 20}}};
    ELEMENT_HEADER* const children[] = {&child.header, nullptr};
    ELEMENT_STATIC_IMAGE parent{.header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
                                           .image_id = kRedBox,
                                           .position = {5, 5},
                                           .next_element = children,
                                           .image_flags = GetParam().flags}};
    add(parent.header).failure = GetParam().failure;
    add(child.header, 2);
    const render::Picture picture = draw();
    EXPECT_EQ(colour_at(picture, 6, 6), kGrey);
    EXPECT_EQ(colour_at(picture, 21, 21), kGreen);
}

INSTANTIATE_TEST_SUITE_P(All, HiddenDrawing, testing::ValuesIn(kHiddenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementDrawing, NightDimsAllButBrightAndLuminousElements) {
    ELEMENT_STATIC_IMAGE plain{
        .header = {.type = ELEMENT_TYPE_STATIC_IMAGE, .image_id = kRedBox, .position = {0, 0}}};
    ELEMENT_STATIC_IMAGE bright{.header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
                                           .image_id = kRedBox,
                                           .position = {10, 0},
                                           .image_flags = IMAGE_USE_BRIGHT}};
    ELEMENT_STATIC_IMAGE luminous{.header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
                                             .image_id = kRedBox,
                                             .position = {20, 0},
                                             .image_flags = IMAGE_USE_LUMINOUS}};
    add(plain.header);
    add(bright.header);
    add(luminous.header);
    const render::Picture day = draw(Light::Day);
    const render::Picture night = draw(Light::Night);
    for (int x : {0, 10, 20}) EXPECT_EQ(colour_at(day, x, 0), kRed);
    const render::Rgb dim = render::lit({255, 0, 0}, Light::Night);
    EXPECT_LT(dim.r, 128);
    EXPECT_EQ(colour_at(night, 0, 0), Colour{dim.r} << 16);
    EXPECT_EQ(colour_at(night, 10, 0), kRed);
    EXPECT_EQ(colour_at(night, 20, 0), kRed);
    const render::Rgb face = render::lit({128, 128, 128}, Light::Night);
    EXPECT_EQ(colour_at(night, 30, 30), (Colour{face.r} << 16) | (Colour{face.g} << 8) | face.b);
}

// --- Readouts ------------------------------------------------------------------------------

constexpr HIGHLIGHT_RECORD kSecondCharacter[] = {{.id = 7, .first = 1, .last = 1}, {0, 0, 0}};

ELEMENT_STRING readout(PIXPOINT at, std::uint32_t flags) {
    return {.header = {.type = ELEMENT_TYPE_STRING,
                       .image_id = -1,
                       .position = at,
                       .image_flags = flags},
            .size = {30, 20},
            .char_count = 2,
            .fg_color = RGB(0, 255, 0),
            .bg_color = RGB(0, 0, 255),
            .hilite_color = RGB(255, 255, 255),
            .font_name = "Quartz",
            .font_weight = FW_NORMAL,
            .font_charset = DEFAULT_CHARSET,
            .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
            .highlight_list = kSecondCharacter};
}

// Colours found in a box of the picture.
std::set<Colour> colours_in(const render::Picture& p, int x0, int y0, int x1, int y1) {
    std::set<Colour> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.insert(colour_at(p, x, y));
    return out;
}

TEST_F(ElementDrawing, ReadoutFillsItsBoxUnlessTransparent) {
    ELEMENT_STRING boxed = readout({0, 0}, 0);
    ELEMENT_STRING clear = readout({0, 20}, IMAGE_USE_TRANSPARENCY);
    add(boxed);
    add(clear);
    const render::Picture picture = draw();
    EXPECT_EQ(colour_at(picture, 0, 0), kBlue);
    EXPECT_EQ(colour_at(picture, 29, 19), kBlue);
    EXPECT_EQ(colour_at(picture, 30, 0), kGrey);
    EXPECT_EQ(colour_at(picture, 0, 20), kGrey);
}

TEST_F(ElementDrawing, ReadoutTextIsCentredInItsBox) {
    ELEMENT_STRING text = readout({5, 10}, IMAGE_USE_TRANSPARENCY);
    add(text).text = {'8', '8', '\0'};
    const render::Picture picture = draw();
    int left = 40, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (colour_at(picture, x, y) != kGrey) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR((left + right + 1) / 2.0, 5 + 15, 2.0);
    EXPECT_NEAR((top + bottom + 1) / 2.0, 10 + 10, 2.0);
    EXPECT_GE(left, 5);
    EXPECT_LE(right, 34);
    EXPECT_GT(bottom - top, 10);  // the digits fill most of the box's height
}

TEST_F(ElementDrawing, BlanksKeepTheirDigitCell) {
    // "%2d" of 5 is " 5": the 5 stands in the right cell, as on a seven-segment display.
    ELEMENT_STRING text = readout({5, 10}, IMAGE_USE_TRANSPARENCY);
    add(text).text = {' ', '5', '\0'};
    const render::Picture picture = draw();
    EXPECT_EQ(colours_in(picture, 5, 10, 20, 30), std::set<Colour>{kGrey});
    EXPECT_TRUE(colours_in(picture, 20, 10, 35, 30).count(kGreen));
}

TEST_F(ElementDrawing, HighlightedCharactersWhileTheSelectionMatches) {
    ELEMENT_STRING text = readout({5, 10}, IMAGE_USE_TRANSPARENCY);
    add(text).text = {'8', '8', '\0'};
    const render::Picture plain = draw(Light::Day, 0);
    const render::Picture selected = draw(Light::Day, 7);
    EXPECT_TRUE(colours_in(plain, 20, 10, 35, 30).count(kGreen));
    EXPECT_FALSE(colours_in(plain, 5, 10, 35, 30).count(kWhite));
    EXPECT_TRUE(colours_in(selected, 20, 10, 35, 30).count(kWhite));
    EXPECT_FALSE(colours_in(selected, 20, 10, 35, 30).count(kGreen));
    EXPECT_TRUE(colours_in(selected, 5, 10, 20, 30).count(kGreen));
    EXPECT_FALSE(colours_in(selected, 5, 10, 20, 30).count(kWhite));
}

TEST_F(ElementDrawing, BrightReadoutKeepsItsColoursAtNight) {
    ELEMENT_STRING bright = readout({0, 0}, IMAGE_USE_BRIGHT);
    ELEMENT_STRING plain = readout({0, 20}, 0);
    add(bright).text = {'8', '8', '\0'};
    add(plain).text = {'8', '8', '\0'};
    const render::Picture night = draw(Light::Night);
    EXPECT_EQ(colour_at(night, 0, 0), kBlue);
    EXPECT_TRUE(colours_in(night, 0, 0, 30, 20).count(kGreen));
    EXPECT_NE(colour_at(night, 0, 20), kBlue);
    EXPECT_FALSE(colours_in(night, 0, 20, 30, 40).count(kGreen));
}

}  // namespace
