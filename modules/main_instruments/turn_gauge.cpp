// "Turn" of Tarvic0: the turn coordinator's rows in one chain (face, flag window, ball, aircraft
// symbol on top), and a click anywhere on the dial but its lowest strip toggles panel window
// 1005, returning the host's result.
#include "behaviours.h"
#include "tarvic0_gauge_headers.h"
#include "turn.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t WINDOW_TURN = 1005;

extern ELEMENT_ICON flag;
extern ELEMENT_SLIDER ball;
extern ELEMENT_NEEDLE aircraft;

ELEMENT_STATIC_IMAGE face = static_image(turn_rows::face, elements<flag>);
ELEMENT_ICON flag = icon(turn_rows::flag, elements<ball>);
ELEMENT_SLIDER ball = slider(turn_rows::ball, elements<aircraft>);
ELEMENT_NEEDLE aircraft = needle(turn_rows::aircraft);

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB71),
    mouse_area(0, 0, 300, 230, HAND, LEFT_CLICK, window_toggle_click<WINDOW_TURN>),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 302, 302));

}  // namespace

GAUGEHDR gauge_turn = gauge_header("Turn", elements<face>, 115, mouse);
