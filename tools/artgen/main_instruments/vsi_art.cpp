// Artwork of Tarvic0's "Vsi": the dial face and the pointer.
//
// The marks come from the pointer's own scale table: every 100 ft/min from the table's lowest
// value to its highest, long and numbered in hundreds of feet per minute at every 500 (20 down
// through 0 to 20 up). The pointer points along +x from its pivot, as a table needle must.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 256;
constexpr int POINTER = 257;

void draw_vsi(art::ModuleArt& a) {
    const auto& needle = a.element<ELEMENT_NEEDLE>("Vsi", POINTER);
    a.draw(FACE, [&](art::Canvas& c) {
        art::Scale scale = art::table_scale(needle);
        scale.step = 100;
        scale.long_every = scale.numeral_every = 500;
        scale.numeral = [](double v) { return std::to_string(std::lround(std::abs(v) / 100)); };
        scale.short_length = 24, scale.long_length = 32, scale.short_width = 2;
        scale.numeral_size = 21, scale.numeral_inset = 50;
        art::dial_face(c, needle, scale, 6);
        // UP and DOWN above and below the zero at nine o'clock, where the pointer rests, clear
        // of the two 20s that meet at three o'clock; the legends above and below the pivot.
        art::labels(c.cr(), art::position_of(needle.header),
                    {{"UP", -52, -15, 12},
                     {"DOWN", -52, 15, 12},
                     {"VERTICAL", -6, -40, 12},
                     {"SPEED", -6, -25, 12},
                     {"100 FEET", -4, 31, 10},
                     {"PER MINUTE", -4, 44, 10}});
    });
    a.draw(POINTER, [&](art::Canvas& c) {
        art::pointer(c, art::pivot_of(needle.header), {.width = 6, .tail = 0.55, .hub = true});
    });
}

}  // namespace

ART_FOR("Tarvic0", "Vsi", draw_vsi);
