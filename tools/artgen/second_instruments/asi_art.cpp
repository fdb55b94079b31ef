// Artwork of TarvicM's "Asi": its own dial face and slim pointer.
//
// The marks come from the needle's thirteen-row table: every 5 knots from 40 to 210, long at
// every 10 and numbered at every 20 from 40 to 200, with the close 0 to 40 stretch marked every
// 10. The colour arcs (flap range white, normal range green, caution yellow) and the red line are
// the aircraft's speeds placed where the table puts them. A small fixed outside-air temperature
// scale stands at the top, above the pivot, inside the scale's gap between 210 and 0.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 272;
constexpr int POINTER = 273;

const char* const GAUGE = "Asi";

constexpr double FLAP_RANGE_LOW = 45, FLAP_RANGE_HIGH = 100;
constexpr double NORMAL_RANGE_LOW = 55, NORMAL_RANGE_HIGH = 145;
constexpr double NEVER_EXCEED = 190;

constexpr art::Colour kArcWhite{236, 236, 232};
constexpr art::Colour kArcGreen{20, 170, 60};
constexpr art::Colour kArcYellow{240, 200, 0};
constexpr art::Colour kRedLine{215, 30, 30};

void band(cairo_t* cr, const ELEMENT_NEEDLE& needle, double from, double to, double r_outer,
          double width, art::Colour c) {
    art::scale_band(cr, art::position_of(needle.header), art::needle_angle(needle, from),
                    art::needle_angle(needle, to), r_outer - width, r_outer, c);
}

// The temperature scale: a short straight rule of degrees Celsius, -20 to 40, with a tick every
// 10 and a numeral every 20, in a small window of its own.
void temperature_scale(cairo_t* cr, art::Point centre) {
    const art::Box plate = {centre.x - 44, centre.y - 10, 88, 22};
    art::solid_rect(cr, plate.inset(-1), {90, 90, 94});
    art::solid_rect(cr, plate, {30, 30, 32});
    for (int c = -20; c <= 40; c += 10) {
        const double x = plate.x + 8 + (c + 20) * (plate.w - 16) / 60;
        art::solid_rect(cr, {std::round(x) - 0.5, plate.y + 1, 1, c % 20 == 0 ? 7.0 : 4.0},
                        art::kWhite);
        if (c % 20 == 0)
            art::label(cr, std::to_string(c), {x, plate.y + 15}, 7, {.font = art::Font::Condensed});
    }
    art::label(cr, "\u00b0C", {plate.x + plate.w + 10, centre.y}, 8);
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
        s->short_length = 10, s->long_length = 19, s->short_width = 2, s->long_width = 3.5;
        s->numeral_size = 20, s->numeral_inset = 36;
    }
    const double r_face = art::dial_face(c, needle, open, 6);
    const double outer = r_face - 6;
    close.outer = outer;
    art::scale_marks(cr, pivot, close);

    band(cr, needle, NORMAL_RANGE_LOW, NORMAL_RANGE_HIGH, outer, 6, kArcGreen);
    band(cr, needle, NORMAL_RANGE_HIGH, NEVER_EXCEED, outer, 6, kArcYellow);
    band(cr, needle, FLAP_RANGE_LOW, FLAP_RANGE_HIGH, outer - 7, 5, kArcWhite);
    art::radial_tick(cr, pivot, art::needle_angle(needle, NEVER_EXCEED), outer - 22, outer, 4,
                     kRedLine);

    temperature_scale(cr, {pivot.x, pivot.y - 62});
    art::label(cr, "AIRSPEED", {pivot.x, pivot.y + 48}, 13);
    art::label(cr, "KNOTS", {pivot.x, pivot.y + 66}, 13);
}

void draw_airspeed(art::ModuleArt& a) {
    const auto& needle = a.element<ELEMENT_NEEDLE>(GAUGE, POINTER);
    a.draw(FACE, [&](art::Canvas& c) { face(c, needle); });
    a.draw(POINTER, [&](art::Canvas& c) {
        art::pointer(c, art::pivot_of(needle.header), {.width = 6, .tail = 0.8, .hub = true});
    });
}

}  // namespace

ART_FOR("TarvicM", "Asi", draw_airspeed);
