// Artwork of Tarvic0's "Man": the manifold pressure face and the pointer.
//
// The marks come from the pointer's own scale table: every inch of mercury from 10 to 35, long
// and numbered at every 5, with a green arc over the normal operating range. The numerals under
// the pressure readout at the top of the dial (20 and 25) are left out; their marks stay.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 292;
constexpr int POINTER = 293;

constexpr double GREEN_FROM = 15, GREEN_TO = 25;
constexpr art::Colour kArcGreen{40, 170, 60};

void draw_manifold(art::ModuleArt& a) {
    const auto& needle = a.element<ELEMENT_NEEDLE>("Man", POINTER);
    a.draw(FACE, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        art::Scale scale = art::table_scale(needle);
        scale.step = 1;
        scale.long_every = scale.numeral_every = 5;
        scale.numeral = [](double inches) { return std::to_string(std::lround(inches)); };
        scale.short_length = 10, scale.long_length = 20, scale.long_width = 4;
        scale.numeral_size = 22, scale.numeral_inset = 38;
        scale.clear_of = a.readout_boxes(FACE);
        const double r_face = art::dial_face(c, needle, scale, 9);
        const art::Point centre = art::position_of(needle.header);
        const double r_marks = r_face - 9;
        art::scale_band(cr, centre, art::needle_angle(needle, GREEN_FROM),
                        art::needle_angle(needle, GREEN_TO), r_marks - 7, r_marks, kArcGreen);
        // The legends in the free lower half of the dial.
        art::labels(cr, centre,
                    {{"MANIFOLD", 0, 36, 14},
                     {"PRESSURE", 0, 53, 14},
                     {"INCHES OF MERCURY", 0, 78, 9},
                     {"ABSOLUTE", 0, 91, 9}});
    });
    a.draw(POINTER, [&](art::Canvas& c) {
        art::pointer(c, art::pivot_of(needle.header), {.width = 7, .tail = 0.5, .hub = true});
    });
}

}  // namespace

ART_FOR("Tarvic0", "Man", draw_manifold);
