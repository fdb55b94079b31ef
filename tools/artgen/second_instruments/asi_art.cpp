// Artwork of TarvicM's "Asi": its own dial face and slim pointer.
//
// The marks, the colour arcs and the red line come from the needle's thirteen-row table
// (art::airspeed_face). A small fixed outside-air temperature scale stands at the top, above the
// pivot, inside the scale's gap between 210 and 0.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 272;
constexpr int POINTER = 273;

const char* const GAUGE = "Asi";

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
    art::airspeed_face(c, needle,
                       {.short_length = 10,
                        .long_length = 19,
                        .numeral_size = 20,
                        .numeral_inset = 36,
                        .red_line_length = 22});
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
