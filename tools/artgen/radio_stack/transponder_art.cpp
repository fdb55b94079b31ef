// Artwork of "RadioTrans", the transponder: the face with the four code windows and their knobs,
// the IDENT button and the mode legends; the code digit strip and its window; the lit reply lamp;
// the mode knob in its five positions. Windows, knobs, lamp and legends are placed from the
// gauge's own element and mouse records.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr const char* GAUGE = "RadioTrans";
constexpr int FACE = 272;
constexpr int DIGIT_STRIP = 273;
constexpr int LAMP = 275;
constexpr int MODE_KNOB = 277;

// The mode knob's positions, one image each, in the order of its images.
const std::vector<art::Position> MODES = {{art::kUp - 110, "OFF"},
                                          {art::kUp - 55, "SBY"},
                                          {art::kUp, "ON"},
                                          {art::kUp + 55, "ALT"},
                                          {art::kUp + 110, "TEST"}};
constexpr double MODE_KNOB_RADIUS = 19;
constexpr double LAMP_RADIUS = 8.5;

struct Layout {
    std::vector<ELEMENT_MOVING_IMAGE*> digits;  // left to right
    std::vector<art::Box> digit_knobs;          // the areas sending key events, left to right
    art::Box lamp;                              // in gauge pixels
    art::Point mode_origin;                     // where the mode knob's pictures lie
    art::Point mode_knob;                       // the knob's centre in gauge pixels
};

Layout layout(const art::ModuleArt& a) {
    Layout l{.digits = a.elements_showing<ELEMENT_MOVING_IMAGE>(GAUGE, DIGIT_STRIP)};
    std::vector<art::Box> mode_halves;
    for (const art::MouseArea& area : a.mouse_areas(GAUGE)) {
        if (area.rect->event_id != 0)
            l.digit_knobs.push_back(area.box);
        else if (area.rect->mouse_function.callback != nullptr)
            mode_halves.push_back(area.box);
    }
    l.lamp = a.placed(a.element<ELEMENT_ICON>(GAUGE, LAMP).header);
    const auto& mode = a.element<ELEMENT_ICON>(GAUGE, MODE_KNOB);
    if (mode.num_icons != MODES.size() || mode_halves.size() != 2 || l.digits.empty() ||
        l.digit_knobs.empty())
        throw std::runtime_error("RadioTrans: expected code drums and knobs, a five-position knob");
    // The knob sits between its two click halves, a little below the middle of its picture,
    // leaving room above for the ON legend under the lamp.
    const art::Box picture = a.placed(mode.header);
    l.mode_origin = {picture.x, picture.y};
    l.mode_knob = {art::unite(mode_halves[0], mode_halves[1]).centre().x, picture.centre().y + 2.5};
    return l;
}

void face(art::Canvas& c, const art::ModuleArt& a, const Layout& l) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 8);

    // Code windows, each over its knob.
    for (const ELEMENT_MOVING_IMAGE* d : l.digits)
        art::recess(cr, a.placed(d->header, true).inset(-2));
    for (const art::Box& k : l.digit_knobs) art::knob(cr, k.centre(), std::min(k.w, k.h) / 2 - 3);
    const double code_middle =
        (l.digits.front()->header.position.x + l.digit_knobs.back().right()) / 2;
    art::label(cr, "TRANSPONDER", {code_middle, l.digits.front()->header.position.y / 2.0 + 1}, 12);
    art::label(cr, "CODE SELECT", {code_middle, c.height() - 16.0}, 8);

    // The IDENT push button in the margin left of the code knobs (it has no mouse area).
    const art::Point ident{l.digits.front()->header.position.x / 2.0,
                           l.digit_knobs.front().centre().y};
    art::label(cr, "IDENT", {ident.x, ident.y - 21}, 8);
    art::push_button(cr, {ident.x - 17, ident.y - 11, 35, 23}, false, {165, 165, 161});
    art::label(cr, "IDT", {ident.x, ident.y - 0.5}, 9, {.colour = {30, 30, 32}});

    // The reply lamp dark (the lit picture covers it) and the mode legends round the knob.
    art::lamp(cr, l.lamp.centre(), LAMP_RADIUS, art::kAmberLit, false);
    art::label(cr, "REPLY", {l.lamp.centre().x - 32, l.lamp.centre().y}, 8);
    art::selector_positions(cr, l.mode_knob, MODE_KNOB_RADIUS, MODES, 9);
}

void draw_transponder(art::ModuleArt& a) {
    const Layout l = layout(a);
    a.draw(FACE, [&](art::Canvas& c) { face(c, a, l); });
    const ELEMENT_MOVING_IMAGE& digit = *l.digits.front();
    a.draw(DIGIT_STRIP, [&](art::Canvas& c) {
        art::drum_strip(
            c, art::drum_numbers(static_cast<int>(digit.min_y), static_cast<int>(digit.max_y)), 19);
    });
    a.draw(
        DIGIT_STRIP + 1, [](art::Canvas& c) { art::strip_window(c, 1); }, art::Fringe::Opening);
    a.draw(LAMP, [](art::Canvas& c) {
        art::lamp(c.cr(), c.centre(), LAMP_RADIUS, art::kAmberLit, true);
    });
    for (std::size_t m = 0; m < MODES.size(); ++m)
        a.draw(MODE_KNOB + static_cast<int>(m), [&](art::Canvas& c) {
            art::knob(c.cr(), {l.mode_knob.x - l.mode_origin.x, l.mode_knob.y - l.mode_origin.y},
                      MODE_KNOB_RADIUS, MODES[m].angle);
        });
}

}  // namespace

ART_FOR("RadioTarvic", "RadioTrans", draw_transponder);
