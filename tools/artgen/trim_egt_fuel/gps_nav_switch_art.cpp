// Artwork of "swgpsnav": a chrome toggle switch on a round nut on a small dark plate, GPS above it
// and NAV below, the lever down at NAV (token 848 at 0, the first image) and up at GPS (the
// second). The frame is all key colour.
#include <cmath>

#include "art.h"

namespace {

constexpr double LEVER_LENGTH = 15;
constexpr art::Colour kLegend{236, 236, 230};

void toggle(art::Canvas& c, bool up) {
    cairo_t* cr = c.cr();
    const art::Point centre = {c.width() / 2.0 - 2, c.height() / 2.0};
    // The switch's own small plate, so its legends stand on paint rather than the panel.
    art::rounded_rect(cr, c.box().inset(1), 7);
    art::fill_vertical(cr, c.box(), {58, 58, 62}, {34, 34, 37});
    // The mounting nut, lit from the top left.
    cairo_pattern_t* nut =
        cairo_pattern_create_linear(centre.x - 14, centre.y - 14, centre.x + 14, centre.y + 14);
    art::add_stop(nut, 0, {214, 214, 218});
    art::add_stop(nut, 1, {70, 70, 74});
    art::fill_circle(cr, centre, 13, nut);
    art::fill_circle(cr, centre, 7, {40, 40, 42});
    // The lever, a chrome bat narrowing from its ball end to the nut.
    const double end_y = centre.y + (up ? -LEVER_LENGTH : LEVER_LENGTH);
    cairo_move_to(cr, centre.x - 3, centre.y);
    cairo_line_to(cr, centre.x - 5, end_y);
    cairo_line_to(cr, centre.x + 5, end_y);
    cairo_line_to(cr, centre.x + 3, centre.y);
    cairo_close_path(cr);
    cairo_pattern_t* chrome = cairo_pattern_create_linear(centre.x - 5, 0, centre.x + 5, 0);
    art::add_stop(chrome, 0, {90, 90, 94});
    art::add_stop(chrome, 0.35, {246, 246, 248});
    art::add_stop(chrome, 1, {80, 80, 84});
    cairo_set_source(cr, chrome);
    cairo_fill(cr);
    art::fill_circle(cr, {centre.x, end_y}, 6, chrome);
    art::label(cr, "GPS", {centre.x, 7}, 9, {.colour = kLegend});
    art::label(cr, "NAV", {centre.x, c.height() - 8.0}, 9, {.colour = kLegend});
}

void draw_gps_nav_switch(art::ModuleArt& a) {
    const ELEMENT_HEADER& frame = *a.gauge("swgpsnav").elements_list[0];
    const int NAV = frame.next_element[0]->image_id;
    a.draw(frame.image_id, [](art::Canvas&) {});
    a.draw(NAV, [](art::Canvas& c) { toggle(c, false); });
    a.draw(NAV + 1, [](art::Canvas& c) { toggle(c, true); });
}

}  // namespace

ART_FOR("Solmen7", "swgpsnav", draw_gps_nav_switch);
