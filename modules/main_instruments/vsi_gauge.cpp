// "Vsi" of Tarvic0: the vertical speed indicator's rows, and a click anywhere on the dial but
// its lowest strip toggles panel window 1007.
#include "behaviours.h"
#include "tarvic0_gauge_headers.h"
#include "vsi.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t WINDOW_VSI = 1007;

extern ELEMENT_NEEDLE pointer;
ELEMENT_STATIC_IMAGE face = static_image(vsi_rows::face, elements<pointer>);
ELEMENT_NEEDLE pointer = needle(vsi_rows::pointer);

// Columns: mouse_group(x, y, w, h, help id)
//          mouse_area (x, y, w, h, cursor, clicks, callback)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB76),
    mouse_area(0, 0, 300, 230, HAND, LEFT_CLICK, window_toggle_click<WINDOW_VSI>),
    mouse_end_group(),
    mouse_end_of_list(),
};
static_assert(mouse_areas_inside(mouse, 302, 302));

}  // namespace

GAUGEHDR gauge_vsi = gauge_header("Vsi", elements<face>, 115, mouse);
