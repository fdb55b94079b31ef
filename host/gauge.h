// A placed gauge as the host keeps it: its module, its header and the host's picture of each of
// its elements after the last update.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "call_site.h"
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

// The host's picture of one element after the last update. What the update pass reads and
// writes of every element comes first, in one cache line.
struct ElementState {
    ELEMENT_HEADER* element;
    int depth;
    FAILURE_ACTION failure = FAIL_ACTION_NONE;
    bool drawn_once = false;  // has a picture (a frozen element keeps it)
    // What the gauge's change counter last counted of the element's flags, which module code can
    // change at any time; counted when the counter is read.
    mutable bool counted_hidden = false;
    int image_index = -1;                    // icons: image shown, -1 for none; type 3 steps to it
    double value = 0;                        // callback result, or the raw variable
    double angle = 0;                        // needles: unwrapped degrees clockwise, rate-limited
    double x = 0, y = 0, rotation = 0;       // sliders, moving images, sprites
    std::optional<NeedleScale> scale;        // table needles
    std::size_t scale_segment = 0;           // table needles: the segment their last value fell in
    std::vector<char> text;                  // strings: char_count + 1 bytes, zero-filled
    mutable std::vector<char> counted_text;  // strings: `text` as the counter last counted it

    // IMAGE_HIDDEN set or not drawn because of a failure.
    bool hidden() const {
        return (element->image_flags & IMAGE_HIDDEN) != 0 || failure == FAIL_ACTION_NO_DRAW;
    }
};

class Gauge {
  public:
    const std::string& name() const { return name_; }  // as it was placed
    const std::string& alias() const { return alias_; }
    Module& module() const { return *module_; }
    GAUGEHDR& header() const { return *header_; }
    const std::vector<ElementState>& elements() const { return elements_; }

    // Differs from its last value whenever anything the gauge's picture depends on may have
    // changed: what any element shows (hidden or not, angle, text, image, offsets, rotation) or
    // its failure action. A renderer may keep the picture it drew while the counter stays.
    //
    // The update pass counts what the host computes. Flags and texts, which module code may
    // change at any time, are compared with what was counted last when the counter is read, so
    // that updates nobody draws do not pay for them.
    std::uint64_t changes() const;
    // Unique among all gauges placed in this process by any host: what a cache keyed on a
    // gauge's address checks, since a new gauge may take a destroyed one's address.
    std::uint64_t serial() const { return serial_; }

  private:
    friend class Host;
    std::string name_;
    std::string alias_;
    Module* module_;
    GAUGEHDR* header_;
    std::vector<ElementState> elements_;  // tree pre-order
    // Where the update pass is while it calls the gauge: its gauge callback with PRE_UPDATE, the
    // first of the pass's calls. Made once, when the gauge is placed.
    CallSite update_site_;
    // Compares the elements' flags and texts with what was counted last; moves this counter and
    // the host's when they changed.
    void recount() const;

    mutable std::uint64_t changes_ = 0;
    std::uint64_t* host_changes_ = nullptr;  // Host::changes_
    std::uint64_t serial_ = 0;
    // Counts the times the module's code ran outside the update pass (a mouse callback, a
    // service, another placement's set-up): it may have changed any of its gauges' records.
    const std::uint64_t* module_changes_ = nullptr;
};

// The characters first..last (from 0, inclusive, within the element's character count) that a
// string element draws in its highlight colour while the keyboard selection is `selection`; none
// when no record of its highlight list names the selection.
std::optional<std::pair<int, int>> highlighted_characters(const ELEMENT_STRING& element,
                                                          std::int32_t selection);

}  // namespace host
