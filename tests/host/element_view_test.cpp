// The element view: which bitmaps each kind of element draws from and which variables it reads.
#include "element_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One record of every kind, each of its variables naming its own token.
struct Records {
    // Every variable gets its own token (1 to 12), so the reads list shows both which variables an
    // element reads and in what order.
    Records() {
        needle.source_var.id = 1;
        for (std::uint32_t i = 0; i < 3; ++i) string.source_var[i].id = 2 + i;
        slider.source_var_x.id = 5;
        slider.source_var_y.id = 6;
        icon.source_var.id = 7;
        moving.source_var_x.id = 8;
        moving.source_var_y.id = 9;
        sprite.source_var_x.id = 10;
        sprite.source_var_y.id = 11;
        sprite.source_var_0.id = 12;
    }
    // headers is indexed by kind, so its order must follow ELEMENT_TYPE from static image (0) to
    // sprite (6).
    ELEMENT_HEADER& of(ELEMENT_TYPE kind, std::uint32_t icons) {
        // Only the icon record uses the count. It is set before the record is picked so that each
        // case can choose it.
        icon.num_icons = icons;
        ELEMENT_HEADER* headers[] = {&image.header, &needle.header, &string.header, &slider.header,
                                     &icon.header,  &moving.header, &sprite.header};
        ELEMENT_HEADER& e = *headers[kind];
        e.type = kind;
        // With base id 10, any extra bitmap appears as 11, 12, … in the expected strings.
        e.image_id = 10;
        return e;
    }
    ELEMENT_STATIC_IMAGE image{};
    ELEMENT_NEEDLE needle{};
    ELEMENT_STRING string{};
    ELEMENT_SLIDER slider{};
    ELEMENT_ICON icon{};
    ELEMENT_MOVING_IMAGE moving{};
    ELEMENT_SPRITE sprite{};
};

struct Case {
    const char* name;
    ELEMENT_TYPE kind;
    std::uint32_t icons;
    const char* bitmaps;  // "ID ROLE[ FRAME][ optional][ in place]", comma-separated
    std::vector<std::uint32_t> reads;
};

// Builds the same text format the cases write, so the whole list can be compared as one string.
std::string describe(const std::vector<host::ElementBitmap>& bitmaps) {
    std::string out;
    for (const host::ElementBitmap& b : bitmaps) {
        out += (out.empty() ? "" : ", ") + std::to_string(b.id);
        switch (b.role) {
            case host::ElementBitmap::Role::Image:
                out += " image";
                break;
            case host::ElementBitmap::Role::Frame:
                out += " frame " + std::to_string(b.frame);
                break;
            case host::ElementBitmap::Role::Window:
                out += " window";
                break;
        }
        if (b.optional) out += " optional";
        if (b.in_place) out += " in place";
    }
    return out;
}

// An icon of three draws image 10 and frames 1 and 2 as ids 11 and 12. With no images, or more
// than kMaxIconImages, it lists no bitmaps but still reads its variable. A string element draws
// none.
const Case kCases[] = {
    {"static_image", ELEMENT_TYPE_STATIC_IMAGE, 0, "10 image in place", {}},
    {"needle", ELEMENT_TYPE_NEEDLE, 0, "10 image", {1}},
    {"string", ELEMENT_TYPE_STRING, 0, "", {2, 3, 4}},
    {"slider", ELEMENT_TYPE_SLIDER, 0, "10 image", {5, 6}},
    {"icon_of_three",
     ELEMENT_TYPE_ICON,
     3,
     "10 image in place, 11 frame 1 optional in place, 12 frame 2 optional in place",
     {7}},
    {"icon_of_none", ELEMENT_TYPE_ICON, 0, "", {7}},
    {"icon_of_too_many", ELEMENT_TYPE_ICON, host::kMaxIconImages + 1, "", {7}},
    {"moving_image", ELEMENT_TYPE_MOVING_IMAGE, 0, "10 image, 11 window", {8, 9}},
    // The rotation's variable is resolved first.
    {"sprite", ELEMENT_TYPE_SPRITE, 0, "10 image, 11 window", {12, 10, 11}},
};

// Runs the one test below once for each entry of kCases.
class ElementView : public testing::TestWithParam<Case> {};

TEST_P(ElementView, SaysWhatTheElementDrawsAndReads) {
    Records records;
    ELEMENT_HEADER& e = records.of(GetParam().kind, GetParam().icons);
    EXPECT_EQ(describe(host::element_bitmaps(e)), GetParam().bitmaps);
    std::vector<std::uint32_t> reads;
    for (const MODULE_VAR* var : host::element_vars(e)) reads.push_back(var->id);
    EXPECT_EQ(reads, GetParam().reads);
    // Every kind listed in kCases must have a name.
    EXPECT_NE(host::element_kind_name(GetParam().kind), nullptr);
}

// Each instance is named after its case, so case names must be unique valid test names.
INSTANTIATE_TEST_SUITE_P(All, ElementView, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElementView, AnUnknownKindHasNoName) {
    // 7 is one past the sprite kind, the last index in Records::of.
    EXPECT_EQ(host::element_kind_name(static_cast<ELEMENT_TYPE>(7)), nullptr);
}

}  // namespace
