// Artwork of "TrimVmove" and "TrimHmove": one ribbed wheel seen edge-on, upright and on its side,
// in the phases its frame counter steps through.
//
// The wheel's rim runs the length of the gauge. Ribs cross it at equal angles round the wheel, so
// seen edge-on they crowd together towards both ends, where the rim turns away and darkens. Frame
// k of the six the counter runs through (0 to 5) shows the ribs turned on by k sixths of their
// pitch: down the upright wheel, leftwards along the one on its side, as the frames go forward.
// The module carries the frames at the icon's first id and at first id + 2 to + 5; at frame 1 the
// host shows frame 0 again, so the wheel holds one step there. The gauge's root is all key.
#include <cmath>
#include <numbers>

#include "art.h"

namespace {

constexpr int FRAMES = 6;             // the counter's indexes 0..5
constexpr int RIBS_ROUND_WHEEL = 72;  // ribs round the whole wheel
constexpr double SIDE_MARGIN = 5;     // key on each side of the rim, across it
constexpr double RIB_WIDTH = 5;       // along the rim where it faces the pilot
constexpr art::Colour kRim{104, 104, 108};
constexpr art::Colour kRib{22, 22, 24};
constexpr art::Colour kRibLight{170, 170, 174};

// The wheel in upright coordinates: `across` wide, `along` long, turned on by `phase` of a rib's
// pitch.
void wheel(cairo_t* cr, double across, double along, double phase) {
    const double radius = along / 2;
    const art::Box rim = {SIDE_MARGIN, 0, across - 2 * SIDE_MARGIN, along};
    // The rim lit where it faces the pilot, darker as it turns away towards the ends.
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, 0, along);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double facing = std::sqrt(std::max(0.0, 1 - (2 * t - 1) * (2 * t - 1)));
        art::add_stop(light, t, art::shade(kRim, 0.3 + 0.8 * facing));
    }
    cairo_rectangle(cr, rim.x, rim.y, rim.w, rim.h);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    // The ribs on the half of the wheel facing the pilot.
    const double pitch = 2 * std::numbers::pi / RIBS_ROUND_WHEEL;
    for (int k = -RIBS_ROUND_WHEEL / 2; k <= RIBS_ROUND_WHEEL / 2; ++k) {
        const double angle = (k + phase) * pitch;
        if (std::abs(angle) >= std::numbers::pi / 2) continue;
        const double facing = std::cos(angle);
        const double centre = radius + radius * std::sin(angle);
        const double width = std::max(0.8, RIB_WIDTH * facing);
        art::set_colour(cr, art::shade(kRib, 0.6 + 0.6 * facing));
        cairo_rectangle(cr, rim.x, centre - width / 2, rim.w, width);
        cairo_fill(cr);
        // The rib's lit edge, towards the light above.
        art::set_colour(cr, art::shade(kRibLight, 0.35 + 0.65 * facing));
        cairo_rectangle(cr, rim.x, centre - width / 2 - 1, rim.w, 1);
        cairo_fill(cr);
    }
    // The rim's edges across, in shadow.
    for (double x : {rim.x, rim.right() - 3}) art::solid_rect(cr, {x, 0, 3, along}, {36, 36, 38});
}

// Draws the area and the wheel's frames of one gauge; `upright` false lays the wheel on its side.
void draw_wheel(art::ModuleArt& a, const char* gauge, bool upright) {
    const ELEMENT_HEADER& root = *a.gauge(gauge).elements_list[0];
    const int first = root.next_element[0]->image_id;
    a.draw(root.image_id, [](art::Canvas&) {});
    for (int frame = 0; frame < FRAMES; ++frame) {
        const int id = first + frame;
        if (!a.manifest().count(id)) continue;  // a frame the module does not carry
        a.draw(id, [&](art::Canvas& c) {
            cairo_t* cr = c.cr();
            const double length = upright ? c.height() : c.width();
            const double across = upright ? c.width() : c.height();
            if (!upright) {
                // Upright (u, v) lies at (length - v, u): down the wheel is leftwards.
                cairo_translate(cr, length, 0);
                cairo_rotate(cr, std::numbers::pi / 2);
            }
            wheel(cr, across, length, static_cast<double>(frame) / FRAMES);
        });
    }
}

void draw_elevator_wheel(art::ModuleArt& a) {
    draw_wheel(a, "TrimVmove", true);
}

void draw_rudder_wheel(art::ModuleArt& a) {
    draw_wheel(a, "TrimHmove", false);
}

}  // namespace

ART_FOR("Solmen7", "TrimVmove", draw_elevator_wheel);
ART_FOR("Solmen7", "TrimHmove", draw_rudder_wheel);
