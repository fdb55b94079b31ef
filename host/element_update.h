// Element trees: the host's picture of every element of a gauge, and the update that computes it.
#pragma once

#include <vector>

#include "gauge.h"
#include "gauge_model.h"
#include "simulated_state.h"

namespace host {

// The largest pixel offset the host hands on for a slider's or sprite's axis, either way: far
// beyond any gauge's picture, and small enough that every drawing of it stays exact.
inline constexpr double kMaxPixelOffset = 1e6;

// A slider's or sprite's offset along one axis: the axis value times its scale, in pixels. A
// product that is not a number gives no offset; one beyond kMaxPixelOffset (an infinity, a huge
// value times its scale) stops there.
double pixel_offset(double value, double scale);

// A state for every element of a null-terminated root list, in draw order (tree pre-order), none
// of them drawn yet. Throws HostError for a tree deeper than the host walks (as one that links
// back into itself is).
std::vector<ElementState> element_states(ELEMENT_LIST roots);

// One element's update: resolves its variables from the simulated state, calls its callbacks and
// computes what it shows. A frozen element keeps its last picture and is not called; an element
// failed to ZERO is resolved as if each of its variables read 0 and then drawn as usual, so a
// lamp that reads its variable shows dark; every other element, hidden ones included, is
// resolved and called. An icon of ICON_SWITCH_TYPE_STEP_TO_USING_RANGE moves its picture one
// image per update toward the index its value names.
//
// Returns true when what the element shows or its failure action changed, by the values the
// host computes; its flags and text, which module code may change at any time, are compared by
// recount_elements when a change counter is read.
bool update_element(ElementState& state, const SimulatedState& sim);

// Updates every element of a gauge in draw order; true when any update_element did.
bool update_elements(std::vector<ElementState>& states, const SimulatedState& sim);

// Compares each element's hidden state and text with what was counted last and counts them
// anew; true when any changed.
bool recount_elements(const std::vector<ElementState>& states);

}  // namespace host
