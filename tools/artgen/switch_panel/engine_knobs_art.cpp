// Artwork of "PanelC", the engine control knobs: the black throttle, the blue propeller and the
// red mixture knob, each seen at a slant in its own picture with its shaft going back towards the
// panel along the diagonal its slider moves it when pushed in (up and to the left). The gauge's
// own area is all key colour: the knobs stand over whatever panel the gauge is placed on.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "art.h"

namespace {

constexpr const char* GAUGE = "PanelC";

struct Knob {
    int image;
    art::Colour colour;
    bool ridged;
};
constexpr Knob kKnobs[] = {
    {274, {74, 74, 80}, false},  // throttle
    {276, {38, 84, 196}, true},  // propeller
    {278, {206, 34, 30}, true},  // mixture
};

void draw_engine_knobs(art::ModuleArt& a) {
    a.draw(a.gauge(GAUGE).elements_list[0]->image_id, [](art::Canvas&) {});
    for (const Knob& k : kKnobs) {
        const auto& slider = a.element<ELEMENT_SLIDER>(GAUGE, k.image);
        if (slider.scale_x >= 0 || slider.scale_y >= 0)
            throw std::runtime_error("PanelC: a knob should move up and left as it is pushed in");
        // Pushing in moves the knob along its slider's diagonal: the shaft goes back that way.
        const double back = std::atan2(slider.scale_y, slider.scale_x) * 180 / std::numbers::pi;
        a.draw(k.image, [&](art::Canvas& c) {
            const double radius = std::min(c.width(), c.height()) * 0.34;
            const art::Point face{c.width() - radius - 4.0, c.height() - radius - 4.0};
            art::slanted_knob(c.cr(), {.face = face,
                                       .radius = radius,
                                       .depth = radius * 0.45,
                                       .back = back,
                                       .colour = k.colour,
                                       .ridged = k.ridged,
                                       .shaft_width = radius * 0.32});
        });
    }
}

}  // namespace

ART_FOR("Solmen4", "PanelC", draw_engine_knobs);
