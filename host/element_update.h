// Element trees: the host's picture of every element of a gauge, and the update that computes it.
#pragma once

#include <vector>

#include "gauge.h"
#include "gauge_model.h"
#include "simulated_state.h"

namespace host {

// A state for every element of a null-terminated root list, in draw order (tree pre-order), none
// of them drawn yet. Throws HostError for a tree deeper than the host walks (as one that links
// back into itself is).
std::vector<ElementState> element_states(ELEMENT_LIST roots);

// One element's update: resolves its variables from the simulated state, calls its callbacks and
// computes what it shows. A frozen element keeps its last picture and is not called; an element
// failed to ZERO is resolved as if each of its variables read 0 and then drawn as usual, so a
// lamp that reads its variable shows dark; every other element, hidden ones included, is
// resolved and called.
void update_element(ElementState& state, const SimulatedState& sim);

}  // namespace host
