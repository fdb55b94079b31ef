// "Turn" of TarvicM: Tarvic0's turn coordinator with the flag window, ball and aircraft symbol
// moved, the symbol's table moved with its pivot (each point 7 pixels higher), and no click
// area.
#include "tarvicm_gauge_headers.h"
#include "turn.h"

namespace {
using namespace gauge_table;

// Seen from the pivot (151, 147), 0 points straight to the right; -546 and -900 lie 23.3 and
// 52.7 degrees counterclockwise, 546 and 900 lie 19.2 and 49.7 degrees clockwise.
constexpr NONLINEARITY tarvicm_turn_table[] = {
    {{205, 76}, -900, 0}, {{237, 110}, -546, 0}, {{250, 147}, 0, 0},
    {{240, 178}, 546, 0}, {{213, 220}, 900, 0},
};
static_assert(ascending_values(tarvicm_turn_table));

extern ELEMENT_ICON flag;
extern ELEMENT_SLIDER ball;
extern ELEMENT_NEEDLE aircraft;

// clang-format off
ELEMENT_STATIC_IMAGE face = static_image(turn_rows::face, elements<flag>);
ELEMENT_ICON flag = icon(changed(turn_rows::flag, [](IconRow& r) { r.position = {218, 119}; }),
    elements<ball>);
ELEMENT_SLIDER ball = slider(changed(turn_rows::ball, [](SliderRow& r) { r.position = {138, 190}; }),
    elements<aircraft>);
ELEMENT_NEEDLE aircraft = needle(changed(turn_rows::aircraft, [](NeedleRow& r) {
    r.position = {151, 147};
    r.table = tarvicm_turn_table;
}));
// clang-format on

}  // namespace

GAUGEHDR gauge_turn = gauge_header("Turn", elements<face>, 115, help_only_mouse<0xAB71>);
