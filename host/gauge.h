// A placed gauge as the host keeps it: its module, its header and the host's picture of each of
// its elements after the last update.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gauge_model.h"
#include "module.h"
#include "needle_geometry.h"

namespace host {

// A request the host cannot carry out (unknown gauge or alias, bad argument, a gauge whose trees
// it cannot walk).
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Why the host refuses to place a gauge. It looks at the gauge's records only, before any of the
// gauge's set-up runs, and refuses a gauge it could not walk or draw safely.
struct Refusal {
    enum class Kind {
        NoRoot,       // no root element
        ElementTree,  // deeper than kMaxElementDepth or larger than kMaxElements (tree_walk.h)
        ElementKind,  // an element whose kind is none of the seven
        RecordList,   // a failure or highlight list not ended within kMaxListRecords
        MouseList,    // a mouse list walk_mouse_tree reports malformed
    };
    Kind kind;
    std::string reason;  // completes "gauge "NAME" ...", eg: "has no root element"
};
// Every reason the host has to refuse the gauge, in the order above; none when it places it.
std::vector<Refusal> placement_refusals(const GAUGEHDR& header);

// The host's picture of one element after the last update.
struct ElementState {
    ELEMENT_HEADER* element;
    int depth;
    std::vector<char> text;            // strings: char_count + 1 bytes, zero-filled
    std::optional<NeedleScale> scale;  // table needles
    bool drawn_once = false;           // has a picture (a frozen element keeps it)
    FAILURE_ACTION failure = FAIL_ACTION_NONE;
    double value = 0;                   // callback result, or the raw variable
    double angle = 0;                   // needles: unwrapped degrees clockwise, rate-limited
    int image_index = -1;               // icons: image shown, -1 for none; type 3 steps to it
    double x = 0, y = 0, rotation = 0;  // sliders, moving images, sprites

    bool hidden() const;  // IMAGE_HIDDEN set or not drawn because of a failure
};

class Gauge {
  public:
    const std::string& alias() const { return alias_; }
    Module& module() const { return *module_; }
    GAUGEHDR& header() const { return *header_; }
    const std::vector<ElementState>& elements() const { return elements_; }

  private:
    friend class Host;
    std::string alias_;
    Module* module_;
    GAUGEHDR* header_;
    std::vector<ElementState> elements_;  // tree pre-order
};

// The characters first..last (from 0, inclusive, within the element's character count) that a
// string element draws in its highlight colour while the keyboard selection is `selection`; none
// when no record of its highlight list names the selection.
std::optional<std::pair<int, int>> highlighted_characters(const ELEMENT_STRING& element,
                                                          std::int32_t selection);

}  // namespace host
