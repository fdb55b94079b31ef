// The framework's walks of the mouse and element trees, on well-formed and broken trees.
#include "tree_walk.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Each record as "type depth x,y wxh", the box in gauge pixels.
std::vector<std::string> visits_of(const MOUSERECT* list, bool* formed) {
    std::vector<std::string> out;
    *formed = walk_mouse_tree(list, [&](const MouseVisit& v) {
        out.push_back(std::to_string(v.rect->rect_type) + " " + std::to_string(v.depth) + " " +
                      std::to_string(v.origin.x) + "," + std::to_string(v.origin.y) + " " +
                      std::to_string(v.w) + "x" + std::to_string(v.h));
    });
    return out;
}

// The rect_type numbers in the strings follow the tree's records: 1 group, 2 area, 4 tooltip, 3
// end of group, 0 end of list. Each area is offset by its enclosing group's origin, so the key
// area at 32,1 in the group at 100,200 lands at 132,201. Tooltips report the group's origin with a
// 0x0 box. Each end record reports the box of the group it closes, at that group's depth.
TEST(MouseTreeWalk, OffsetsEveryRecordByItsGroupsAndGivesTableDepths) {
    constexpr MOUSERECT tree[] = {
        mouse_group(0, 0, 0, 0, 1),
        mouse_area(5, 6, 10, 10, CURSOR_HAND, MOUSE_LEFTSINGLE, nullptr),
        mouse_group(100, 200, 64, 64, 2),
        mouse_tooltip("knob"),
        mouse_key_area(32, 1, 31, 63, CURSOR_UPARROW, MOUSE_LEFTSINGLE, 0x10000),
        mouse_end_group(),
        mouse_end_group(),
        mouse_end_of_list(),
    };
    // Starts false, so the later EXPECT_TRUE shows that the walk itself reported the list as well
    // formed.
    bool formed = false;
    const std::vector<std::string> expected = {
        "1 0 0,0 0x0",       "2 1 5,6 10x10",     "1 1 100,200 64x64", "4 2 100,200 0x0",
        "2 2 132,201 31x63", "3 1 100,200 64x64", "3 0 0,0 0x0",       "0 0 0,0 0x0"};
    EXPECT_EQ(visits_of(tree, &formed), expected);
    EXPECT_TRUE(formed);
    // The areas reach x 132+31=163 and y 201+63=264, so 163x264 is the smallest size that passes.
    // The second group's own box reaches x 164 and still passes at 163, so only area records are
    // measured.
    static_assert(mouse_areas_inside(tree, 163, 264));
    static_assert(!mouse_areas_inside(tree, 162, 264));
    static_assert(!mouse_areas_inside(tree, 163, 263));
}

TEST(MouseTreeWalk, ReportsBrokenListsWithoutReadingPastThem) {
    constexpr MOUSERECT unclosed[] = {mouse_group(0, 0, 0, 0, 0), mouse_end_of_list()};
    constexpr MOUSERECT stray_end[] = {mouse_end_group(), mouse_end_of_list()};
    // An open group with no end, and an end with no open group, each make the walk fail. A null
    // list counts as well formed.
    static_assert(!walk_mouse_tree(unclosed, [](const MouseVisit&) {}));
    static_assert(!walk_mouse_tree(stray_end, [](const MouseVisit&) {}));
    static_assert(walk_mouse_tree(nullptr, [](const MouseVisit&) {}));

    // Groups nested deeper than the walk follows.
    std::vector<MOUSERECT> deep(kMaxMouseDepth + 1, mouse_group(0, 0, 0, 0, 0));
    // One more group than kMaxMouseDepth, none of them closed, so the depth limit stops the walk
    // before the end record.
    deep.push_back(mouse_end_of_list());
    EXPECT_FALSE(walk_mouse_tree(deep.data(), [](const MouseVisit&) {}));

    // A list without an end record is read no further than the limit.
    std::vector<MOUSERECT> endless(kMaxMouseRecords,
                                   mouse_area(0, 0, 1, 1, CURSOR_HAND, 0, nullptr));
    // The vector holds exactly kMaxMouseRecords areas and no end record, so any read past the
    // limit would leave the buffer.
    int visited = 0;
    EXPECT_FALSE(walk_mouse_tree(endless.data(), [&](const MouseVisit&) { ++visited; }));
    EXPECT_EQ(visited, kMaxMouseRecords);
}

// a has children b and d, and b has c. The walk visits a parent before its children, and each
// child list in order, so the draw order is 1, 2, 3, 4 at depths 0, 1, 2, 1.
TEST(ElementTreeWalk, VisitsInDrawOrderAndStopsAtALoop) {
    ELEMENT_STATIC_IMAGE a{}, b{}, c{}, d{};
    a.header.image_id = 1;
    b.header.image_id = 2;
    c.header.image_id = 3;
    d.header.image_id = 4;
    // Child lists are arrays ended by a null pointer, and next_element points at the array.
    ELEMENT_HEADER* const b_children[] = {&c.header, nullptr};
    ELEMENT_HEADER* const a_children[] = {&b.header, &d.header, nullptr};
    a.header.next_element = a_children;
    b.header.next_element = b_children;
    ELEMENT_HEADER* const roots[] = {&a.header, nullptr};

    std::vector<std::pair<int, int>> seen;
    EXPECT_TRUE(walk_element_tree(
        roots, [&](ELEMENT_HEADER* e, int depth) { seen.emplace_back(e->image_id, depth); }));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 1}}));

    // c links back to a: the walk ends at the depth limit instead of looping.
    ELEMENT_HEADER* const loop[] = {&a.header, nullptr};
    // This closes the cycle a→b→c→a. The walk keeps descending one level per visit, so it makes
    // exactly kMaxElementDepth visits before giving up.
    c.header.next_element = loop;
    int visited = 0;
    EXPECT_FALSE(walk_element_tree(roots, [&](ELEMENT_HEADER*, int) { ++visited; }));
    EXPECT_EQ(visited, kMaxElementDepth);
}

TEST(ElementTreeWalk, StopsAtTheElementLimitWhenListsShareElements) {
    // Each level lists the next one twice: 2^20 - 1 visits within the depth limit.
    constexpr int kLevels = 20;
    // Both vectors are sized once and never grow, so the header addresses and child arrays stored
    // by the loop stay valid.
    std::vector<ELEMENT_STATIC_IMAGE> levels(kLevels);
    std::vector<std::array<ELEMENT_HEADER*, 3>> children(kLevels);
    for (int i = 0; i + 1 < kLevels; ++i) {
        children[i] = {&levels[i + 1].header, &levels[i + 1].header, nullptr};
        levels[i].header.next_element = children[i].data();
    }
    ELEMENT_HEADER* const roots[] = {&levels[0].header, nullptr};
    int visited = 0;
    EXPECT_FALSE(walk_element_tree(roots, [&](ELEMENT_HEADER*, int) { ++visited; }));
    // Twenty levels stay within the depth limit, so exactly kMaxElements visits shows that the
    // element count limit is what stopped this walk.
    EXPECT_EQ(visited, kMaxElements);
}

}  // namespace
