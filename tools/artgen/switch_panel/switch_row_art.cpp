// Artwork of the switch row: the seven plain rockers, the elevator-trim rocker "SWtrim" and the
// cover plate "SWnop". Each rocker stands on its own plate between two mounting screws, its face
// labelled PUSH ON (the master's PUSH, on a red rocker) above its name; off, the rocker is pressed
// in at its bottom, on at its top. The row's frame is all key colour: only the plate shows.
#include <stdexcept>
#include <string>

#include "art.h"

namespace {

struct Rocker {
    const char* gauge;
    const char* top;
    const char* name;
    art::RockerColours colours = art::kBlackRocker;
};
const Rocker kRockers[] = {
    {"SWland", "PUSH ON", "LDG LITE"},         {"SWnav", "PUSH ON", "NAV LITE"},
    {"SWstrobe", "PUSH ON", "STROB LITE"},     {"SWpitotheat", "PUSH ON", "PITOT HEAT"},
    {"SWavionics", "PUSH ON", "RADIO MASTER"}, {"SWmaster", "PUSH", "MASTER", art::kRedRocker},
    {"SWfuelp", "PUSH ON", "FUEL PUMP"},       {"SWtrim", "PUSH ON", "ELEV TRIM"},
};

// The frame every rocker of the row shares, drawn once.
void draw_frame(art::ModuleArt& a) {
    a.draw(a.gauge("SWland").elements_list[0]->image_id, [](art::Canvas&) {});
}

void draw_rockers(art::ModuleArt& a) {
    for (const Rocker& r : kRockers) {
        const ELEMENT_HEADER& frame = *a.gauge(r.gauge).elements_list[0];
        const int OFF = frame.next_element[0]->image_id;
        const auto& icon = a.element<ELEMENT_ICON>(r.gauge, OFF);
        if (icon.num_icons != 2)
            throw std::runtime_error(std::string(r.gauge) + ": expected an off and an on image");
        const art::RockerFace face{.top = r.top, .name = r.name, .colours = r.colours};
        a.draw(OFF, [&](art::Canvas& c) { art::labelled_rocker(c, face, false); });
        a.draw(OFF + 1, [&](art::Canvas& c) { art::labelled_rocker(c, face, true); });
    }
}

// The blank plate for an empty slot: the rockers' plate with a plain dark insert where the
// rocker would be.
void draw_cover_plate(art::ModuleArt& a) {
    a.draw(a.gauge("SWnop").elements_list[0]->image_id, [](art::Canvas& c) {
        const art::Box room = art::switch_plate(c);
        art::rounded_rect(c.cr(), room.inset(2), 6);
        art::fill_vertical(c.cr(), room, {30, 30, 33}, {24, 24, 26});
    });
}

}  // namespace

ART_FOR("Solmen4", "SWland", draw_frame);
ART_FOR("Solmen4", "SWland", draw_rockers);
ART_FOR("Solmen4", "SWnop", draw_cover_plate);
