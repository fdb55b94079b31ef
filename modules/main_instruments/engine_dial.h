// What the two engine dials with a digital readout, "Rpm" and "Man", have in common: a click on
// the upper part of the dial opens or closes panel window 1009 (the same window for both), a click
// on the lower part flips the dial's own readout switch, and the readout is a green whole number
// in bold that no failure blanks. The needle of each freezes on an engine or panel electrical
// failure.
#pragma once

#include <cstdint>

#include "behaviours.h"
#include "element_rows.h"

inline constexpr std::uint32_t WINDOW_ENGINE_DIALS = 1009;

namespace engine_dial {
using namespace gauge_table;

inline constexpr const FAILURE_RECORD* needle_failures =
    failures<ENGINE / FREEZE, ELECTRICAL_PANELS / FREEZE>;

// The readout: T+E+B, no failure list, the dial's token as its only variable, green on grey,
// bold.
constexpr StringRow readout(PIXPOINT position, std::uint32_t token, StringCallback callback,
                            PIXPOINT box, std::uint32_t chars) {
    return {position, T | E | B, none, {token}, callback, box, chars, green_readout, FW_BOLD};
}

// The two dial areas; the strip y 130..139 between them takes no click.
// Upper part: toggles window 1009 and returns the service's result.
// Columns of both: mouse_area(x, y, w, h, cursor, clicks, callback)
//                  (x and y from the top-left corner of the enclosing group)
inline constexpr MOUSERECT upper_area =
    mouse_area(0, 0, 300, 130, HAND, LEFT_CLICK, window_toggle_click<WINDOW_ENGINE_DIALS>);
// Lower part: flips the readout switch and returns the value it had before the click.
template <auto& ReadoutSwitch>
inline constexpr MOUSERECT lower_area = mouse_area(0, 140, 300, 100, HAND, LEFT_CLICK,
                                                   flip_click_previous<ReadoutSwitch>);

}  // namespace engine_dial
