// Artwork of "CowlFlap", the push-pull cowl flap knob: a panel with the knob's collar and shaft
// and the placard COWL FLAPS PULL OPEN, and the knob pushed in, partly pulled and pulled fully
// out. Seen from a little above, pulling the knob moves it down the picture: the collar lies in
// the top click area (a click there pushes the knob in), and the knob pulled fully out fills the
// lower one (a click on its face pulls it out).
#include <algorithm>
#include <stdexcept>

#include "art.h"

namespace {

constexpr const char* GAUGE = "CowlFlap";
constexpr int PANEL = 272;
constexpr int KNOB = 274;  // pushed in; partly pulled and fully out follow

constexpr double COLLAR_RADIUS = 12;
constexpr double PUSHED_IN_REACH = 36;  // from the collar to the knob's centre
constexpr double SHAFT = 8;

void panel(art::Canvas& c, const art::PushPull& control) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 8);
    // The placard right of the knob.
    const art::Box placard{control.collar.x + 38, 24, c.width() - control.collar.x - 52, 104};
    art::set_colour(cr, {16, 16, 17});
    art::rounded_rect(cr, placard, 4);
    cairo_fill(cr);
    const double x = placard.centre().x;
    art::labels(cr, {x, placard.y}, {{"COWL", 0, 15, 12}, {"FLAPS", 0, 31, 12}});
    art::arrowhead(cr, {x, placard.y + 62}, art::kDown, 9, 12, art::kWhite);
    art::radial_tick(cr, {x, placard.y + 45}, art::kDown, 0, 10, 2.5);
    art::labels(cr, {x, placard.y}, {{"PULL", 0, 76, 11}, {"OPEN", 0, 91, 11}},
                {.font = art::Font::Condensed});
    art::push_pull_collar(cr, control);
}

void draw_cowl_flap(art::ModuleArt& a) {
    const auto& knob = a.element<ELEMENT_ICON>(GAUGE, KNOB);
    const auto areas = a.mouse_areas(GAUGE);
    if (knob.num_icons != 3 || areas.size() != 2)
        throw std::runtime_error("CowlFlap: expected a three-position knob and two click areas");
    const art::Box top = areas[0].box, face = areas[1].box;
    const art::PushPull control{.collar = top.centre(),
                                .collar_radius = COLLAR_RADIUS,
                                .reach = PUSHED_IN_REACH,
                                .knob_radius = std::min(face.w, face.h) / 2,
                                .shaft_width = SHAFT};
    const double full = face.centre().y - top.centre().y - PUSHED_IN_REACH;
    a.draw(PANEL, [&](art::Canvas& c) { panel(c, control); });
    for (int i = 0; i < 3; ++i)
        a.draw(KNOB + i,
               [&, i](art::Canvas& c) { art::push_pull_knob(c.cr(), control, full * i / 2); });
}

}  // namespace

ART_FOR("Solmen2", "CowlFlap", draw_cowl_flap);
