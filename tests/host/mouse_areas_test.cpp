// The one walk of a gauge's mouse areas that the live page lists them by (host::mouse_areas): each
// area's box with its groups' offsets, its group's help, and the two flags that make an area
// stand out on the page: overlapping another area and reaching outside the gauge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse.h"

namespace {

BOOL FSAPI noop(PIXPOINT*, std::uint32_t) {
    return 0;
}

// A 100 x 50 gauge. The outer group (help 0xAB02) is offset by (10, 5) and holds a group of its
// own at (20, 0) whose help is a tooltip given after its areas, and one without any help.
constexpr MOUSERECT kList[] = {
    mouse_group(10, 5, 80, 40, 0xAB02),
    mouse_area(0, 0, 10, 10, CURSOR_HAND, MOUSE_LEFTSINGLE, noop),  // a: (10, 5)
    mouse_group(20, 0, 40, 40, 0),
    mouse_key_area(0, 0, 10, 10, CURSOR_UPARROW, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT,
                   0x10073),                              // b: (30, 5)
    mouse_area(5, 5, 10, 10, CURSOR_DOWNARROW, 0, noop),  // c: (35, 10), overlaps b
    mouse_tooltip("inner tip"),
    mouse_end_group(),
    mouse_group(50, 0, 20, 20, 0),
    mouse_area(0, 0, 10, 10, CURSOR_NONE, MOUSE_LEFTDRAG, noop),  // d: (60, 5)
    mouse_end_group(),
    mouse_area(85, 40, 10, 10, CURSOR_HAND, MOUSE_LEFTSINGLE, noop),  // e: (95, 45), outside
    mouse_area(-20, 0, 10, 10, CURSOR_HAND, MOUSE_LEFTSINGLE, noop),  // f: (-10, 5), outside
    mouse_end_group(),
    mouse_end_of_list(),
};

TEST(MouseAreas, ListsEachAreaWithItsBoxHelpAndFlags) {
    struct Expected {
        int x, y, w, h;
        std::uint32_t help_id;
        const char* tooltip;
        bool overlaps, outside;
    };
    const Expected expected[] = {
        {10, 5, 10, 10, 0xAB02, "", false, false},      // a
        {30, 5, 10, 10, 0, "inner tip", true, false},   // b: the inner group's help
        {35, 10, 10, 10, 0, "inner tip", true, false},  // c
        {60, 5, 10, 10, 0xAB02, "", false, false},      // d: its group has none, the outer has
        {95, 45, 10, 10, 0xAB02, "", false, true},      // e: past the right and bottom edges
        {-10, 5, 10, 10, 0xAB02, "", false, true},      // f: left of the gauge
    };
    const std::vector<host::MouseArea> areas = host::mouse_areas(kList, 100, 50);
    ASSERT_EQ(areas.size(), std::size(expected));
    for (std::size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE("area " + std::to_string(i));
        const host::MouseArea& a = areas[i];
        const Expected& e = expected[i];
        EXPECT_EQ(a.origin.x, e.x);
        EXPECT_EQ(a.origin.y, e.y);
        EXPECT_EQ(a.w, e.w);
        EXPECT_EQ(a.h, e.h);
        EXPECT_EQ(a.help.help_id, e.help_id);
        EXPECT_EQ(a.help.tooltip, e.tooltip);
        EXPECT_EQ(a.overlaps, e.overlaps);
        EXPECT_EQ(a.outside, e.outside);
    }
    // In the order the host tries them: each is the area area_at() finds at its own corner,
    // unless an earlier one covers it.
    EXPECT_EQ(host::area_at(kList, 30, 5)->area, areas[1].area);
    EXPECT_EQ(host::area_at(kList, 44, 14)->area, areas[2].area);
}

TEST(MouseAreas, EdgesThatOnlyTouchDoNotOverlapAndEmptyListsHaveNone) {
    constexpr MOUSERECT touching[] = {
        mouse_area(0, 0, 10, 10, CURSOR_HAND, MOUSE_LEFTSINGLE, noop),
        mouse_area(10, 0, 10, 10, CURSOR_HAND, MOUSE_LEFTSINGLE, noop),
        mouse_area(0, 10, 20, 10, CURSOR_HAND, MOUSE_LEFTSINGLE, noop),
        mouse_area(5, 5, 0, 0, CURSOR_HAND, MOUSE_LEFTSINGLE, noop),  // empty: covers nothing
        mouse_end_of_list(),
    };
    for (const host::MouseArea& a : host::mouse_areas(touching, 20, 20)) {
        EXPECT_FALSE(a.overlaps);
        EXPECT_FALSE(a.outside);
    }
    EXPECT_TRUE(host::mouse_areas(nullptr, 10, 10).empty());
    EXPECT_TRUE(host::mouse_areas(help_only_mouse<0xAB02>, 10, 10).empty());
}

TEST(MouseAreas, NamesCursorsAndFlags) {
    EXPECT_STREQ(host::cursor_name(CURSOR_UPARROW), "up");
    EXPECT_STREQ(host::cursor_name(CURSOR_DOWNARROW), "down");
    EXPECT_STREQ(host::cursor_name(CURSOR_HAND), "hand");
    EXPECT_STREQ(host::cursor_name(CURSOR_NONE), "none");
    EXPECT_EQ(host::cursor_name(static_cast<CURSOR_TYPE>(3)), nullptr);
    EXPECT_EQ(host::mouse_flag_names(MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT | MOUSE_LEFTDRAG | 0x5),
              (std::vector<std::string>{"left", "repeat", "drag", "0x00000001", "0x00000004"}));
    EXPECT_TRUE(host::mouse_flag_names(0).empty());
}

}  // namespace
