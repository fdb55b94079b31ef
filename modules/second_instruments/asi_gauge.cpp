// "Asi" of TarvicM: the airspeed indicator's face and needle callback with TarvicM's own face
// (272, 314 x 315), a slim needle (273, 150 x 19) about (157, 157) on a thirteen-row table, no
// readout and no click area.
#include "airspeed.h"
#include "tarvicm_gauge_headers.h"

namespace {
using namespace gauge_table;

// Seen from the pivot (157, 157), 0 knots points straight up and the scale runs clockwise.
constexpr NONLINEARITY tarvicm_airspeed_table[] = {
    {{157, 30}, 0, 0},   {{222, 50}, 40, 0},   {{250, 75}, 50, 0},   {{273, 117}, 60, 0},
    {{265, 209}, 80, 0}, {{189, 272}, 100, 0}, {{105, 268}, 120, 0}, {{49, 218}, 140, 0},
    {{34, 162}, 160, 0}, {{36, 135}, 170, 0},  {{42, 110}, 180, 0},  {{74, 62}, 200, 0},
    {{97, 45}, 210, 0},
};
static_assert(ascending_values(tarvicm_airspeed_table));

extern ELEMENT_NEEDLE pointer;

// clang-format off
ELEMENT_STATIC_IMAGE face = static_image(airspeed_rows::face, elements<pointer>);
ELEMENT_NEEDLE pointer = needle(changed(airspeed_rows::pointer, [](NeedleRow& r) {
    r.position = {157, 157};
    r.pivot = {43, 9};
    r.table = tarvicm_airspeed_table;
}));
// clang-format on

}  // namespace

GAUGEHDR gauge_asi = gauge_header("Asi", elements<face>, 115, help_only_mouse<0xAB02>);
