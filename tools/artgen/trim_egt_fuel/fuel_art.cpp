// Artwork of "fuelWL" and "fuelWR": the two fuel quantity dials and their shared pointer.
//
// Marks every 2.5 U.S. gallons from 0 to 30 where the pointer's scale table points, long at every
// 5, numbered 10, 15, 20 and 25 inside the marks; FUEL, U.S. GAL. and the tank's side stand in
// the empty sector below the pivot. The pointer is grey with a circular hub.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr double BEZEL = 5;
constexpr double MARKS_OUTER = 42;  // from the pivot; the table's points lie 42 to 44 out
constexpr art::Colour kLegend{228, 228, 222};

// One dial; the pointer's bitmap is drawn once, with the left dial.
void draw_fuel_dial(art::ModuleArt& a, const char* gauge, const char* side, bool pointer) {
    const ELEMENT_HEADER& root = *a.gauge(gauge).elements_list[0];
    const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(root.next_element[0]);
    const art::Point pivot = art::position_of(needle.header);
    a.draw(root.image_id, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        art::round_dial(cr, c.centre(), c.radius_about(c.centre()),
                        c.radius_about(c.centre()) - BEZEL);
        art::Scale scale = art::table_scale(needle);
        scale.step = 2.5;
        scale.long_every = 5;
        scale.numeral_every = 5;
        scale.numeral = [](double gallons) {
            const long whole = std::lround(gallons);
            return whole >= 10 && whole <= 25 ? std::to_string(whole) : std::string();
        };
        scale.outer = MARKS_OUTER;
        scale.short_length = 3, scale.long_length = 6;
        scale.short_width = 1, scale.long_width = 1.8;
        scale.numeral_size = 8, scale.numeral_inset = 15;
        art::scale_marks(cr, pivot, scale);
        const art::TextStyle legend = {.colour = kLegend, .font = art::Font::Condensed};
        art::labels(cr, pivot, {{"FUEL", 0, 17, 8}, {"U.S. GAL.", 0, 26, 6}}, legend);
        art::label(cr, side, {pivot.x, pivot.y + 36}, 7, {.colour = kLegend});
    });
    if (!pointer) return;
    a.draw(needle.header.image_id, [&](art::Canvas& c) {
        art::pointer(c, art::pivot_of(needle.header),
                     {.width = 4, .tail = 0.5, .hub = true, .colour = {176, 178, 180}});
    });
}

void draw_fuel_left(art::ModuleArt& a) {
    draw_fuel_dial(a, "fuelWL", "LEFT", true);
}

void draw_fuel_right(art::ModuleArt& a) {
    draw_fuel_dial(a, "fuelWR", "RIGHT", false);
}

}  // namespace

ART_FOR("Solmen7", "fuelWL", draw_fuel_left);
ART_FOR("Solmen7", "fuelWR", draw_fuel_right);
