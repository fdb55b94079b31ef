// Artwork of "start", the key switch: a plate with the escutcheon, the names OFF R L BOTH START
// round it clockwise and the key in the lock. Each of the key's pictures is the whole switch with
// the key at its position, so it covers the static picture (the key at START) entirely. The lock
// sits over the strip between the two click areas, the OFF side on the left.
#include <stdexcept>
#include <vector>

#include "art.h"

namespace {

constexpr const char* GAUGE = "start";
constexpr int FACE = 384;  // the key at START
constexpr int KEY = 386;   // the key at OFF; R, L, BOTH and START follow

// One picture each, in the order of the key's images: turning clockwise from OFF to START, START
// a little further round than the others.
const std::vector<art::Position> POSITIONS = {{art::kUp - 60, "OFF"},
                                              {art::kUp - 30, "R"},
                                              {art::kUp, "L"},
                                              {art::kUp + 30, "BOTH"},
                                              {art::kUp + 66, "START"}};
constexpr double ESCUTCHEON = 46;
constexpr double TEXT = 13;

void key_switch_plate(art::Canvas& c, art::Point lock, double angle) {
    cairo_t* cr = c.cr();
    art::instrument_case(cr, {3, 3, c.width() - 6.0, lock.y + ESCUTCHEON + 24 - 3}, 14);
    art::key_switch(cr, lock, ESCUTCHEON, POSITIONS, angle, TEXT);
}

void draw_starter(art::ModuleArt& a) {
    const auto& key = a.element<ELEMENT_ICON>(GAUGE, KEY);
    const auto areas = a.mouse_areas(GAUGE);
    if (key.num_icons != POSITIONS.size() || areas.size() != 2)
        throw std::runtime_error("start: expected a five-position key and two click areas");
    // Between the areas, a little below their middle to leave room for the names above.
    const art::Point lock{(areas[0].box.right() + areas[1].box.x) / 2,
                          areas[0].box.centre().y + 20};
    a.draw(FACE, [&](art::Canvas& c) { key_switch_plate(c, lock, POSITIONS.back().angle); });
    for (std::size_t i = 0; i < POSITIONS.size(); ++i)
        a.draw(KEY + static_cast<int>(i),
               [&, i](art::Canvas& c) { key_switch_plate(c, lock, POSITIONS[i].angle); });
}

}  // namespace

ART_FOR("Solmen2", "start", draw_starter);
