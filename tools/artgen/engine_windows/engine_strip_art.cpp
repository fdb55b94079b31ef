// Artwork of Solmen2's "EngineL" and "EngineR": the engine strip's dials and labels drawn from this
// module's records, in lighter colours than SolmenVFR's: dark marks in cream windows on a light
// grey plate, a black needle tip and a light bezel band.
#include "vfr_instruments/engine_strip_art.h"

namespace {

constexpr engine_strip_art::Palette kLight{
    .plate = {184, 186, 188},
    .plate_low = {156, 158, 161},
    .names = {26, 26, 28},
    .window = {238, 235, 224},
    .rim = {70, 72, 76},
    .marks = {22, 22, 24},
    .green = {20, 150, 50},
    .red = {205, 28, 28},
    .needle = {24, 24, 26},
    .bezel_top = {200, 202, 205},
    .bezel_low = {128, 130, 134},
};

void draw_engine_strip(art::ModuleArt& a) {
    engine_strip_art::draw(a, {.left_face = 260, .overlay = 261, .needle = 262, .right_face = 263},
                           kLight);
}

}  // namespace

ART_FOR("Solmen2", "EngineL", draw_engine_strip);
