// The one walk of each of a gauge's two trees, for the host, the tools, the tests and the
// compile-time checks beside the records.
//
// Both walks are bounded: a mouse list is read at most kMaxMouseRecords records and up to its
// end-of-list record, groups nest at most kMaxMouseDepth deep, and an element tree is followed at
// most kMaxElementDepth levels down and kMaxElements elements in all (a tree whose lists share
// elements could otherwise hold billions within the depth). A walk that meets a limit or a
// malformed list stops and reports false, so a broken module cannot make its reader loop or
// overrun. A module's gauge list is read at most kMaxGauges headers, an element's failure list
// and a readout's highlight list at most kMaxListRecords records, their end record included.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gauge_model.h"

inline constexpr int kMaxMouseRecords = 4096;
inline constexpr int kMaxMouseDepth = 32;
inline constexpr int kMaxElementDepth = 64;
inline constexpr int kMaxElements = 4096;
inline constexpr int kMaxGauges = 256;
inline constexpr int kMaxListRecords = 64;

// Whether a failure list (null for none) ends with its end record within kMaxListRecords.
inline bool failure_list_ended(const FAILURE_RECORD* list) {
    if (list == nullptr) return true;
    for (int i = 0; i < kMaxListRecords; ++i)
        if (list[i].key == FAIL_NONE && list[i].action == FAIL_ACTION_NONE) return true;
    return false;
}

// Whether a highlight list (null for none) ends with its end record within kMaxListRecords.
inline bool highlight_list_ended(const HIGHLIGHT_RECORD* list) {
    if (list == nullptr) return true;
    for (int i = 0; i < kMaxListRecords; ++i)
        if (list[i].id == 0 && list[i].first == 0 && list[i].last == 0) return true;
    return false;
}

namespace tree_walk_detail {

// a + b in two's complement: boxes are the module's data, and no value of theirs may make the
// walk's own arithmetic undefined. Readers compare boxes in wider integers.
constexpr std::int32_t wrapping_sum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace tree_walk_detail

// One record of a mouse tree as the walk meets it.
struct MouseVisit {
    const MOUSERECT* rect;
    // Nesting as the tables write it: the outermost group and its end are 0, the records inside
    // it 1, and so on.
    int depth;
    // The record's box in gauge pixels: its (x, y) offset by every enclosing group. For an end
    // of group, the box of the group it closes.
    PIXPOINT origin;
    std::int32_t w, h;
    // The group this record lies in (for a group or an end of group: the group itself); null
    // only for an end-of-list record outside every group.
    const MOUSERECT* group;
};

namespace tree_walk_detail {

// The walk of a list that is not null.
template <class Visit>
constexpr bool walk_mouse_records(const MOUSERECT* list, Visit& visit) {
    struct Frame {
        const MOUSERECT* group;
        PIXPOINT origin;
    };
    Frame stack[kMaxMouseDepth + 1] = {};
    int depth = 0;  // open groups
    for (int i = 0; i < kMaxMouseRecords; ++i) {
        const MOUSERECT& r = list[i];
        const Frame& parent = stack[depth];
        const PIXPOINT at{tree_walk_detail::wrapping_sum(parent.origin.x, r.x),
                          tree_walk_detail::wrapping_sum(parent.origin.y, r.y)};
        switch (r.rect_type) {
            case MOUSE_RECT_EOL:
                visit(MouseVisit{&r, 0, {0, 0}, 0, 0, nullptr});
                return depth == 0;
            case MOUSE_RECT_PARENT:
                if (depth == kMaxMouseDepth) return false;
                visit(MouseVisit{&r, depth, at, r.w, r.h, &r});
                stack[++depth] = Frame{&r, at};
                break;
            case MOUSE_RECT_END_PARENT: {
                if (depth == 0) return false;
                const Frame closed = stack[depth--];
                visit(MouseVisit{&r, depth, closed.origin, closed.group->w, closed.group->h,
                                 closed.group});
                break;
            }
            default:  // areas, tooltip texts and records of unknown type
                visit(MouseVisit{&r, depth, at, r.w, r.h, parent.group});
                break;
        }
    }
    return false;
}

}  // namespace tree_walk_detail

// Calls visit(const MouseVisit&) for every record of a mouse list up to and including its
// end-of-list record. True when the list is well formed: every group closed before the end of
// the list, no end without its group, within the limits above. A null list is an empty one.
template <class Visit>
constexpr bool walk_mouse_tree(const MOUSERECT* list, Visit&& visit) {
    if (list == nullptr) return true;
    return tree_walk_detail::walk_mouse_records(list, visit);
}

// True when every area of a mouse tree lies inside a gauge of width x height pixels and the tree
// is well formed: for static_asserts beside each tree.
template <std::size_t N>
constexpr bool mouse_areas_inside(const MOUSERECT (&tree)[N], int width, int height) {
    bool inside = true;
    auto check = [&](const MouseVisit& v) {
        if (v.rect->rect_type != MOUSE_RECT_CHILD) return;
        if (v.origin.x < 0 || v.origin.y < 0 || v.origin.x + v.w > width ||
            v.origin.y + v.h > height)
            inside = false;
    };
    // An array is never null: no address is compared, so the check stays a constant expression
    // for a tree of vague linkage (a variable template), whose address a sanitized build keeps
    // comparable with null only at run time.
    const bool formed = tree_walk_detail::walk_mouse_records(tree, check);
    return formed && inside;
}

namespace tree_walk_detail {

// `left`: how many more elements the walk may visit.
template <class Visit>
bool walk_elements(ELEMENT_HEADER* element, int depth, int& left, Visit& visit) {
    if (element == nullptr) return true;
    if (depth >= kMaxElementDepth || left == 0) return false;
    --left;
    visit(element, depth);
    if (element->next_element == nullptr) return true;
    for (ELEMENT_LIST child = element->next_element; *child != nullptr; ++child)
        if (!walk_elements(*child, depth + 1, left, visit)) return false;
    return true;
}

}  // namespace tree_walk_detail

// Calls visit(ELEMENT_HEADER*, int depth) for every element of a null-terminated root list in
// draw order (pre-order: an element, then each of its children with theirs), roots at depth 0.
// False, after visiting what lies within the limits, when the tree is deeper than
// kMaxElementDepth (as a tree that links back into itself is) or holds more than kMaxElements
// elements.
template <class Visit>
bool walk_element_tree(ELEMENT_LIST roots, Visit&& visit) {
    if (roots == nullptr) return true;
    int left = kMaxElements;
    for (ELEMENT_LIST root = roots; *root != nullptr; ++root)
        if (!tree_walk_detail::walk_elements(*root, 0, left, visit)) return false;
    return true;
}
