// Artwork of "RadioAP", the autopilot control panel: the face with one dark window under the four
// annunciation and readout texts, the six mode keys unlit at the places of their lit pictures,
// the UP and DN keys over their click areas with the VS caption, the AUTOPILOT title; each mode
// key lit, covering its unlit key exactly (the legend glows green). Everything is placed from the
// gauge's own element and mouse records.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "art.h"

namespace {

constexpr const char* GAUGE = "RadioAP";
constexpr int FACE = 336;

// The lit mode keys, one bitmap each, with their legends.
struct ModeKey {
    int image;
    const char* legend;
};
constexpr ModeKey MODE_KEYS[] = {{337, "ALT"}, {338, "AP"},  {339, "APR"},
                                 {340, "HDG"}, {341, "NAV"}, {342, "REV"}};

constexpr double LEGEND_SIZE = 10;
constexpr art::Colour UNLIT_LEGEND{196, 196, 190};
constexpr art::Colour LIT_LEGEND{120, 240, 130};

struct Layout {
    art::Box readouts;                                    // the four text boxes together
    std::vector<std::pair<art::Box, ModeKey>> keys;       // each mode key's picture in the gauge
    std::vector<std::pair<art::Box, const char*>> steps;  // the UP and DN keys
};

Layout layout(const art::ModuleArt& a) {
    Layout l;
    const auto texts = a.elements_showing<ELEMENT_STRING>(GAUGE, -1);
    if (texts.size() != 4) throw std::runtime_error("RadioAP: expected four readouts");
    l.readouts = art::text_box(*texts.front());
    for (const ELEMENT_STRING* t : texts) l.readouts = art::unite(l.readouts, art::text_box(*t));
    for (const ModeKey& k : MODE_KEYS)
        l.keys.push_back({a.placed(a.element<ELEMENT_ICON>(GAUGE, k.image).header), k});
    // The UP and DN keys are the areas in no group: the areas over the altitude readout lie in
    // one, and so does every mode key's.
    const auto groups = a.mouse_groups(GAUGE);
    for (const art::MouseArea& area : a.mouse_areas(GAUGE)) {
        bool grouped = false;
        for (const art::MouseArea& g : groups) grouped = grouped || g.box.contains(area.box);
        if (grouped) continue;
        if (area.rect->cursor != CURSOR_UPARROW && area.rect->cursor != CURSOR_DOWNARROW)
            throw std::runtime_error("RadioAP: an ungrouped area that is not an UP or DN key");
        l.steps.push_back({area.box, area.rect->cursor == CURSOR_UPARROW ? "UP" : "DN"});
    }
    if (l.steps.size() != 2) throw std::runtime_error("RadioAP: expected the UP and DN keys");
    return l;
}

art::KeyLook mode_key(bool lit) {
    return {.text_size = LEGEND_SIZE, .legend = lit ? LIT_LEGEND : UNLIT_LEGEND, .lit = lit};
}

void face(art::Canvas& c, const Layout& l) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 6);
    art::recess(cr, l.readouts.inset(-3));
    for (const auto& [box, key] : l.keys) art::legend_key(cr, box, key.legend, mode_key(false));

    // The vertical speed keys, captioned over the upper one.
    double top = c.height();
    for (const auto& [box, legend] : l.steps) {
        art::legend_key(cr, box, legend, {.text_size = LEGEND_SIZE, .legend = UNLIT_LEGEND});
        top = std::min(top, box.y);
    }
    art::label(cr, "VS", {l.steps.front().first.centre().x, top - 9}, 8);

    // The title left of the readout window.
    art::label(cr, "AUTOPILOT", {l.readouts.x / 2, l.readouts.centre().y}, 10);
}

void draw_autopilot(art::ModuleArt& a) {
    const Layout l = layout(a);
    a.draw(FACE, [&](art::Canvas& c) { face(c, l); });
    for (const auto& lit : l.keys) {
        const ModeKey& key = lit.second;
        a.draw(key.image, [&](art::Canvas& c) {
            art::legend_key(c.cr(), c.box(), key.legend, mode_key(true));
        });
    }
}

}  // namespace

ART_FOR("RadioTarvic", "RadioAP", draw_autopilot);
