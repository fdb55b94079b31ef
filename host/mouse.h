// A gauge's mouse tree as the host reads it: which area takes a click at a point and which help
// the point shows. Boxes are in gauge pixels, offset by every enclosing group, and half-open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace host
