// Artwork of SolmenVFR's "Asi": the dial face and the pointer on its disc.
//
// The marks come from the needle's own scale table: every 10 knots from 0 to 40, where the scale
// is close, then every 5 knots to its end, long at every 10 and numbered at every 20 from 40 to
// 200. The colour arcs and the red line are this face's markings of the aircraft's speeds (flap
// range white, normal range green, caution range yellow, never-exceed red), each placed where
// the table puts its speeds. The pointer points along +x from its pivot, as a table needle must,
// on a disc centred on the pivot.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 272;
constexpr int POINTER = 273;

const char* const GAUGE = "Asi";

// The face's speed markings, in knots.
constexpr double FLAP_RANGE_LOW = 45, FLAP_RANGE_HIGH = 100;
constexpr double NORMAL_RANGE_LOW = 55, NORMAL_RANGE_HIGH = 145;
constexpr double NEVER_EXCEED = 190;

constexpr art::Colour kArcWhite{236, 236, 232};
constexpr art::Colour kArcGreen{20, 170, 60};
constexpr art::Colour kArcYellow{240, 200, 0};
constexpr art::Colour kRedLine{215, 30, 30};
constexpr art::Colour kDisc{34, 34, 36};

// A band `width` wide inside radius `outer`, from the angle of one speed to that of another.
void arc(cairo_t* cr, const ELEMENT_NEEDLE& needle, double from, double to, double outer,
         double width, art::Colour c) {
    const art::Point pivot = art::position_of(needle.header);
    double start = art::needle_angle(needle, from), end = art::needle_angle(needle, to);
    while (end < start) end += 360;
    cairo_new_path(cr);
    cairo_arc(cr, pivot.x, pivot.y, outer - width / 2, art::radians(start), art::radians(end));
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    art::set_colour(cr, c);
    cairo_stroke(cr);
}

void face(art::Canvas& c, const ELEMENT_NEEDLE& needle) {
    cairo_t* cr = c.cr();
    const art::Point pivot = art::position_of(needle.header);
    art::Scale close = art::table_scale(needle);
    close.to = 40, close.step = 10, close.long_every = 10;
    art::Scale open = art::table_scale(needle);
    open.from = 40, open.step = 5;
    open.long_every = 10, open.numeral_every = 20;
    open.numeral = [](double knots) { return std::to_string(std::lround(knots)); };
    for (art::Scale* s : {&close, &open}) {
        s->short_length = 9, s->long_length = 17, s->short_width = 2, s->long_width = 3.5;
        s->numeral_size = 19, s->numeral_inset = 33;
    }
    const double r_face = art::dial_face(c, needle, open, 6);
    const double outer = r_face - 6;
    close.outer = outer;
    art::scale_marks(cr, pivot, close);

    // The arcs over the marks' outer ends, the white one inside the others.
    arc(cr, needle, NORMAL_RANGE_LOW, NORMAL_RANGE_HIGH, outer, 6, kArcGreen);
    arc(cr, needle, NORMAL_RANGE_HIGH, NEVER_EXCEED, outer, 6, kArcYellow);
    arc(cr, needle, FLAP_RANGE_LOW, FLAP_RANGE_HIGH, outer - 7, 5, kArcWhite);
    art::radial_tick(cr, pivot, art::needle_angle(needle, NEVER_EXCEED), outer - 20, outer, 4,
                     kRedLine);

    art::label(cr, "AIRSPEED", {pivot.x, pivot.y - 72}, 12);
    art::label(cr, "KNOTS", {pivot.x, pivot.y + 72}, 12);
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
