// Artwork of "Flap", the flap lever, and "FlapTrimInd", the flap and elevator-trim indicator.
//
// The lever stands out of a nut between the gauge's two click zones, UP beside the upper zone and
// DN beside the lower; its three pictures show it up, halfway (pointing at the viewer) and down.
// The indicator's scales are marked where its sliders put the pointer's middle: the flap scale on
// the right at the lever's three detents (UP, 10, 20), the trim scale on the left every 0.1 of
// trim with the take-off mark at neutral, nose down above it and nose up below.
#include <stdexcept>
#include <vector>

#include "art.h"

namespace {

constexpr double HANDLE_WIDTH = 44;
constexpr double REACH = 38;         // from the nut to the handle, up or down
constexpr double HALFWAY_REACH = 6;  // pointing at the viewer, a little below the nut
constexpr double kFlapDetents[] = {0, 8192, 16384};
constexpr const char* kFlapNames[] = {"UP", "10", "20"};

void draw_flap_lever(art::ModuleArt& a) {
    const ELEMENT_HEADER& bezel = *a.gauge("Flap").elements_list[0];
    const int UP = bezel.next_element[0]->image_id;
    const auto areas = a.mouse_areas("Flap");
    if (areas.size() != 2 || a.element<ELEMENT_ICON>("Flap", UP).num_icons != 3)
        throw std::runtime_error("Flap: expected a three-position lever and two click zones");
    const art::Box upper = areas[0].box.y < areas[1].box.y ? areas[0].box : areas[1].box;
    const art::Box lower = areas[0].box.y < areas[1].box.y ? areas[1].box : areas[0].box;
    // The nut sits in the middle of the band between the zones.
    const art::Point pivot{upper.centre().x, (upper.bottom() + lower.y) / 2};
    a.draw(bezel.image_id, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        art::instrument_case(cr, c.box(), 8);
        art::recess(cr, {pivot.x - 6, upper.y + 6, 12, lower.bottom() - upper.y - 12});
        cairo_pattern_t* nut =
            cairo_pattern_create_linear(pivot.x - 14, pivot.y - 14, pivot.x + 14, pivot.y + 14);
        art::add_stop(nut, 0, {214, 214, 218});
        art::add_stop(nut, 1, {70, 70, 74});
        art::fill_circle(cr, pivot, 13, nut);
        art::fill_circle(cr, pivot, 6, {34, 34, 36});
        const double side = upper.x / 2;
        art::label(cr, "UP", {side, upper.centre().y}, 10, {.font = art::Font::Condensed});
        art::label(cr, "DN", {side, lower.centre().y}, 10, {.font = art::Font::Condensed});
        art::label(cr, "FLAP", {pivot.x, (lower.bottom() + c.height()) / 2}, 11);
    });
    const double reaches[] = {-REACH, HALFWAY_REACH, REACH};
    for (int i = 0; i < 3; ++i)
        a.draw(UP + i,
               [&, i](art::Canvas& c) { art::tab_lever(c.cr(), pivot, reaches[i], HANDLE_WIDTH); });
}

void draw_flap_trim_indicator(art::ModuleArt& a) {
    const ELEMENT_HEADER& face = *a.gauge("FlapTrimInd").elements_list[0];
    const int POINTER = face.next_element[0]->image_id;
    const auto sliders = a.elements_showing<ELEMENT_SLIDER>("FlapTrimInd", POINTER);
    if (sliders.size() != 2) throw std::runtime_error("FlapTrimInd: expected two pointers");
    const ELEMENT_SLIDER& trim = *sliders[0];  // the left one
    const ELEMENT_SLIDER& flap = *sliders[1];
    const art::Box pointer = a.bitmap_box(POINTER);
    const auto middle_at = [&](const ELEMENT_SLIDER& s, double value) {
        return s.header.position.y + s.scale_y * value + pointer.h / 2;
    };
    a.draw(face.image_id, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        art::solid_rect(cr, c.box(), {22, 22, 24});
        const double top = 2, height = c.height() - 4.0;
        const art::Box trim_scale{art::position_of(trim.header).x, top, pointer.w + 1, height};
        const art::Box flap_scale{art::position_of(flap.header).x - 1, top, pointer.w + 1, height};
        std::vector<art::ScaleLine> trim_lines;
        for (int tenth = -3; tenth <= 3; ++tenth)
            trim_lines.push_back({.y = middle_at(trim, tenth / 10.0),
                                  .long_mark = tenth == 0,
                                  .label = tenth == -3  ? "DN"
                                           : tenth == 0 ? "TO"
                                           : tenth == 3 ? "UP"
                                                        : ""});
        std::vector<art::ScaleLine> flap_lines;
        for (int i = 0; i < 3; ++i)
            flap_lines.push_back({middle_at(flap, kFlapDetents[i]), true, kFlapNames[i]});
        for (const double between : {4096.0, 12288.0})
            flap_lines.push_back({middle_at(flap, between)});
        art::vertical_scale(cr, trim_scale, trim_lines, 9, art::Edge::Right);
        art::vertical_scale(cr, flap_scale, flap_lines, 9, art::Edge::Left);
        const art::TextStyle title{.colour = {20, 20, 20}, .font = art::Font::Condensed};
        art::label(cr, "TRIM", {trim_scale.centre().x, 11}, 8, title);
        art::label(cr, "FLAP", {flap_scale.centre().x, 11}, 8, title);
    });
    a.draw(POINTER, [](art::Canvas& c) { art::frame_pointer(c.cr(), c.box()); });
}

}  // namespace

ART_FOR("Solmen4", "Flap", draw_flap_lever);
ART_FOR("Solmen4", "FlapTrimInd", draw_flap_trim_indicator);
