// Artwork of "RadioDME", the distance-measuring equipment: the face with a dark recess under each
// readout (the host draws the speed and distance texts there) captioned KT and NM, the DME title,
// the NAV 1 and NAV 2 legends over the ends of the selector key, the OFF, ON and PWR legends of
// the power switch; the selector key at NAV 1 and at NAV 2, a lamp lit at the end under the
// chosen legend; the power switch off and on, a rocker whose left half switches off and right
// half on. Everything is placed from the gauge's own element and mouse records.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr const char* GAUGE = "RadioDME";
constexpr int FACE = 312;
constexpr int SELECTOR = 314;  // at NAV 1; at NAV 2 the next image
constexpr int POWER = 316;     // off; on the next image

// The distance readout follows token 31 (NAV 1 distance), the speed readout token 32.
constexpr std::uint32_t TOKEN_NAV1_DISTANCE = 31;
constexpr std::uint32_t TOKEN_NAV1_SPEED = 32;

constexpr art::Colour SOURCE_LAMP{90, 230, 110};
constexpr double SOURCE_LAMP_RADIUS = 3;

struct Readout {
    art::Box box;
    const char* unit;
};

struct Layout {
    std::vector<Readout> readouts;  // left to right
    art::Box selector;              // the key's picture in the gauge
    art::Box selector_key;          // its click area
    art::Box power;                 // the switch's picture in the gauge
};

Layout layout(const art::ModuleArt& a) {
    Layout l{.selector = a.placed(a.element<ELEMENT_ICON>(GAUGE, SELECTOR).header),
             .power = a.placed(a.element<ELEMENT_ICON>(GAUGE, POWER).header)};
    for (const ELEMENT_STRING* s : a.elements_showing<ELEMENT_STRING>(GAUGE, -1)) {
        const std::uint32_t token = s->source_var[0].id;
        if (token != TOKEN_NAV1_DISTANCE && token != TOKEN_NAV1_SPEED)
            throw std::runtime_error("RadioDME: a readout that is neither distance nor speed");
        l.readouts.push_back({art::text_box(*s), token == TOKEN_NAV1_DISTANCE ? "NM" : "KT"});
    }
    const auto keys = art::areas_inside(a.mouse_areas(GAUGE), l.selector);
    if (l.readouts.size() != 2 || keys.size() != 1)
        throw std::runtime_error("RadioDME: expected two readouts and one selector key area");
    l.selector_key = keys.front().box;
    return l;
}

// The lamps at the two ends of the selector key, in its picture: NAV 1 at the left, NAV 2 at the
// right, centred in the click area's ends.
std::vector<art::Point> source_lamps(const Layout& l) {
    const double y = l.selector_key.centre().y - l.selector.y;
    const double in = SOURCE_LAMP_RADIUS * 1.4 + 5;
    return {{l.selector_key.x - l.selector.x + in, y},
            {l.selector_key.right() - l.selector.x - in, y}};
}

void face(art::Canvas& c, const Layout& l) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 6);

    for (const Readout& r : l.readouts) {
        art::recess(cr, r.box.inset(-1));
        art::label(cr, r.unit, {r.box.centre().x, r.box.y * 0.6}, 8);
    }

    // The selector key in its well, a legend over each end.
    art::rounded_rect(cr, l.selector.inset(-1.5), 4);
    art::set_colour(cr, {22, 22, 24});
    cairo_fill(cr);
    const auto lamps = source_lamps(l);
    const char* sources[] = {"NAV 1", "NAV 2"};
    for (int k = 0; k < 2; ++k)
        art::label(cr, sources[k], {l.selector.x + lamps[k].x, l.selector.y - 7.5}, 7.5);

    // The power switch: OFF at its left half, ON at its right, PWR under it.
    const art::Point p = l.power.centre();
    const art::TextStyle side{.font = art::Font::Bold};
    art::label(cr, "OFF", {l.power.x - 13, p.y}, 7.5, side);
    art::label(cr, "ON", {l.power.right() + 10, p.y}, 7.5, side);
    art::label(cr, "PWR", {p.x, l.power.bottom() + 9}, 7.5);

    // The title in the free space right of the controls.
    const double right = std::max(l.selector.right(), l.power.right() + 20);
    art::label(cr, "DME", {(right + c.width()) / 2, l.readouts.front().box.centre().y}, 22);
}

void draw_dme(art::ModuleArt& a) {
    const Layout l = layout(a);
    a.draw(FACE, [&](art::Canvas& c) { face(c, l); });
    const auto lamps = source_lamps(l);
    for (int source = 0; source < 2; ++source)
        a.draw(SELECTOR + source, [&](art::Canvas& c) {
            art::legend_key(c.cr(), c.box(), "NAV", {.text_size = 11});
            for (int k = 0; k < 2; ++k)
                art::lamp(c.cr(), lamps[k], SOURCE_LAMP_RADIUS, SOURCE_LAMP, k == source);
        });
    for (const bool on : {false, true})
        a.draw(POWER + on, [&](art::Canvas& c) {
            art::rocker_switch(c.cr(), c.box(), on, art::Rocking::Across);
        });
}

}  // namespace

ART_FOR("RadioTarvic", "RadioDME", draw_dme);
