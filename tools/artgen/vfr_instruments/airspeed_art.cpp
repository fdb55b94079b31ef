// Artwork of SolmenVFR's "Asi": the dial face and the pointer on its disc.
//
// The marks, the colour arcs and the red line come from the needle's own scale table
// (art::airspeed_face). The pointer points along +x from its pivot, as a table needle must,
// on a disc centred on the pivot.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 272;
constexpr int POINTER = 273;

const char* const GAUGE = "Asi";

constexpr art::Colour kDisc{34, 34, 36};

void face(art::Canvas& c, const ELEMENT_NEEDLE& needle) {
    art::airspeed_face(c, needle,
                       {.short_length = 9,
                        .long_length = 17,
                        .numeral_size = 19,
                        .numeral_inset = 33,
                        .red_line_length = 20});
    const art::Point pivot = art::position_of(needle.header);
    art::label(c.cr(), "AIRSPEED", {pivot.x, pivot.y - 72}, 12);
    art::label(c.cr(), "KNOTS", {pivot.x, pivot.y + 72}, 12);
}

// The pointer: a dark disc about the pivot, as large as the picture's height allows, the white
// blade from it to the picture's right edge with a short tail, and a hub cap.
void pointer(art::Canvas& c, art::Point pivot) {
    const double r_disc = std::fmin(pivot.y, c.height() - 1 - pivot.y);
    cairo_pattern_t* shade = cairo_pattern_create_radial(
        pivot.x - r_disc * 0.3, pivot.y - r_disc * 0.3, 0, pivot.x, pivot.y, r_disc);
    art::add_stop(shade, 0, {52, 52, 55});
    art::add_stop(shade, 1, kDisc);
    art::fill_circle(c.cr(), pivot, r_disc, shade);
    art::blade_path(c.cr(), pivot, c.width() - 1.5 - pivot.x, 7, 24, art::Blade::Tapered);
    art::set_colour(c.cr(), art::kWhite);
    cairo_fill_preserve(c.cr());
    art::set_colour(c.cr(), {40, 40, 40});
    cairo_set_line_width(c.cr(), 1);
    cairo_stroke(c.cr());
    art::hub(c.cr(), pivot, 8);
}

void draw_airspeed(art::ModuleArt& a) {
    const auto& needle = a.element<ELEMENT_NEEDLE>(GAUGE, POINTER);
    a.draw(FACE, [&](art::Canvas& c) { face(c, needle); });
    a.draw(POINTER, [&](art::Canvas& c) { pointer(c, art::pivot_of(needle.header)); });
}

}  // namespace

ART_FOR("SolmenVFR", "Asi", draw_airspeed);
