// A gauge's mouse tree as the host reads it: which area takes a click at a point and which help
// the point shows. Boxes are in gauge pixels, offset by every enclosing group, and half-open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gauge_model.h"

namespace host {

struct MouseHit {
    const MOUSERECT* area;
    PIXPOINT origin;  // the area's top-left corner in gauge pixels
};

struct HelpInfo {
    std::uint32_t help_id = 0;
    std::string tooltip;
};

// The point `step` steps of `steps` (steps > 0) from a to b along one axis, a <= it <= b or
// b <= it <= a: where a drag from a to b in `steps` steps is after `step` of them.
int along(int a, int b, int step, int steps);

// True when the host can route the list: every group closed, no end of group without its group,
// an end of list within the framework's record and nesting limits. A null list is an empty one.
bool mouse_list_formed(const MOUSERECT* list);

// The first area in list order whose box contains (x, y).
std::optional<MouseHit> area_at(const MOUSERECT* list, int x, int y);

// The help id and tooltip text of the innermost group containing (x, y) that has either; of two
// such groups at the same depth, the later. A group box of (0, 0, 0, 0) is the whole gauge.
std::optional<HelpInfo> help_in(const MOUSERECT* list, int x, int y);

// One area of a mouse list as the host routes it, for the tools that list areas.
struct MouseArea {
    const MOUSERECT* area;
    PIXPOINT origin;  // the box's top-left corner in gauge pixels
    std::int32_t w, h;
    HelpInfo help;  // of the innermost group around it that has help; none when no group has
    bool overlaps;  // its box shares a pixel with another area's of the list
    bool outside;   // its box reaches beyond the gauge's width x height
};

// Every area of a list in list order (the order area_at() tries them). `width` and `height` are
// the gauge's own size, for `outside`. A malformed list gives the areas met before the walk
// stopped.
std::vector<MouseArea> mouse_areas(const MOUSERECT* list, int width, int height);

// The name of a cursor: up, down, hand, none; null for a number the framework does not name.
const char* cursor_name(CURSOR_TYPE cursor);

// The names of an area's mouse flags: left (a left press), repeat (acts again while held), drag
// (reports moves while held), and 0xNNNNNNNN for the other bits set, one name each.
std::vector<std::string> mouse_flag_names(std::uint32_t flags);

}  // namespace host
