// Artwork of "Succion" (Tarvic0's, SolmenVFR's and Solmen4's): the suction face and the pointer.
//
// The pivot lies below the dial's centre; the marks come from the pointer's own scale table
// about it, every 0.2 inches of mercury from 3 to 7, long at the whole inches, numbered 4, 5
// and 6 beyond the marks, with a green arc over the normal range.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr double GREEN_FROM = 4.5, GREEN_TO = 5.5;
constexpr art::Colour kArcGreen{40, 170, 60};

// The face and pointer ids are the module's own (SolmenVFR draws the same gauge under other ids):
// the gauge's root image and its needle's.
void draw_suction(art::ModuleArt& a) {
    const ELEMENT_HEADER& root = *a.gauge("Succion").elements_list[0];
    const int FACE = root.image_id;
    const int POINTER = root.next_element[0]->image_id;
    const auto& needle = a.element<ELEMENT_NEEDLE>("Succion", POINTER);
    const art::Point pivot = art::position_of(needle.header);
    // The pointer reaches this far from the pivot; the marks stand just beyond its tip.
    const double reach = a.bitmap(POINTER).width - needle.header.offset.x;
    a.draw(FACE, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        art::round_dial(cr, c.centre(), c.radius_about(c.centre()), c.radius_about(c.centre()) - 9);
        const double r_marks = reach + 16;
        art::scale_band(cr, pivot, art::needle_angle(needle, GREEN_FROM),
                        art::needle_angle(needle, GREEN_TO), r_marks - 6, r_marks, kArcGreen);
        art::Scale scale = art::table_scale(needle);
        scale.step = 0.2;
        scale.long_every = 1;
        scale.numeral_every = 1;
        scale.numeral = [](double inches) {
            const long whole = std::lround(inches);
            return whole == 3 || whole == 7 ? std::string() : std::to_string(whole);
        };
        scale.outer = r_marks;
        scale.short_length = 10, scale.long_length = 20, scale.long_width = 4;
        scale.numeral_size = 26, scale.numeral_inset = -22;  // beyond the marks
        art::scale_marks(cr, pivot, scale);
        art::labels(cr, pivot, {{"SUCTION", 0, 38, 15}, {"IN HG", 0, 56, 12}});
    });
    a.draw(POINTER, [&](art::Canvas& c) {
        art::pointer(c, art::pivot_of(needle.header), {.width = 8, .tail = 0.8, .hub = true});
    });
}

// The same drawing for each module that carries the gauge.
void draw_solmenvfr_suction(art::ModuleArt& a) {
    draw_suction(a);
}
void draw_solmen4_suction(art::ModuleArt& a) {
    draw_suction(a);
}

}  // namespace

ART_FOR("Tarvic0", "Succion", draw_suction);
ART_FOR("SolmenVFR", "Succion", draw_solmenvfr_suction);
ART_FOR("Solmen4", "Succion", draw_solmen4_suction);
