// Artwork of "GearPos", the landing-gear lever: a frame of key colour only (the gauge's area, the
// panel shows through it), and the lever in its two positions: a dark slot running from the
// centre of the upper click zone (up) to the centre of the lower one (down), the white
// wheel-shaped knob at the end of it where the lever is, and GEAR in the strip below.
#include <stdexcept>

#include "art.h"

namespace {

constexpr const char* GAUGE = "GearPos";
constexpr int FRAME = 384;
constexpr int KNOB = 386;  // up; down the next image

// The knob: a white tyre with a tread round its rim, a grey hub and a dark axle.
void wheel(cairo_t* cr, art::Point centre, double r) {
    art::fill_circle(cr, {centre.x + 1.5, centre.y + 2}, r, art::kShadow);
    cairo_pattern_t* tyre = cairo_pattern_create_radial(centre.x - r * 0.4, centre.y - r * 0.4, 0,
                                                        centre.x, centre.y, r);
    art::add_stop(tyre, 0, {255, 255, 252});
    art::add_stop(tyre, 1, {188, 188, 184});
    art::fill_circle(cr, centre, r, tyre);
    for (int i = 0; i < 24; ++i)
        art::radial_tick(cr, centre, 15.0 * i, r * 0.82, r - 0.5, 1.6, {150, 150, 146});
    art::fill_circle(cr, centre, r * 0.5, {120, 120, 124});
    art::fill_circle(cr, centre, r * 0.38, {222, 222, 218});
    art::fill_circle(cr, centre, r * 0.14, {40, 40, 42});
}

void lever(art::Canvas& c, const art::Box& up_zone, const art::Box& down_zone, bool down) {
    cairo_t* cr = c.cr();
    const double x = c.width() / 2.0;
    const art::Box slot = {x - 4, up_zone.centre().y, 8, down_zone.centre().y - up_zone.centre().y};
    art::set_colour(cr, {16, 16, 17});
    art::rounded_rect(cr, slot.inset(-2), 5);
    cairo_fill(cr);
    art::set_colour(cr, {44, 44, 46});
    art::rounded_rect(cr, slot, 4);
    cairo_fill(cr);
    // GEAR in the strip below the lower zone, where the knob never reaches.
    art::label(cr, "GEAR", {x, (down_zone.bottom() + c.height()) / 2 + 1}, 9);
    const art::Point knob = down ? art::Point{x, slot.bottom()} : art::Point{x, slot.y};
    wheel(cr, knob, std::min(up_zone.w, up_zone.h) / 2 - 7);
}

void draw_gear_lever(art::ModuleArt& a) {
    const auto areas = a.mouse_areas(GAUGE);
    if (areas.size() != 2) throw std::runtime_error("GearPos: expected two click zones");
    const bool first_up = areas[0].box.y < areas[1].box.y;
    const art::Box up = first_up ? areas[0].box : areas[1].box;
    const art::Box down = first_up ? areas[1].box : areas[0].box;
    a.draw(FRAME, [](art::Canvas&) {});
    for (const bool is_down : {false, true})
        a.draw(KNOB + is_down, [&](art::Canvas& c) { lever(c, up, down, is_down); });
}

}  // namespace

ART_FOR("Solmen3", "GearPos", draw_gear_lever);
