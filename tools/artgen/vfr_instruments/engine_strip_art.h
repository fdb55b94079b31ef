// The engine strip's drawing, shared by every module that carries the strip: each draws the same
// dials and labels from its own records, with its own bitmap ids and colours.
#pragma once

#include "art.h"

namespace engine_strip_art {

// The four bitmaps of a module's strip.
struct Bitmaps {
    int left_face;
    int overlay;
    int needle;
    int right_face;
};

// The strip's colours: the plate and the names on it, the dial windows and their marks, the
// needle's tip and the bezel band.
struct Palette {
    art::Colour plate, plate_low;
    art::Colour names;
    art::Colour window, rim;
    art::Colour marks;
    art::Colour green, red;
    art::Colour needle;
    art::Colour bezel_top, bezel_low;
};

// White marks in black windows on a dark plate.
inline constexpr Palette kDark{
    .plate = {46, 47, 50},
    .plate_low = {30, 31, 33},
    .names = art::kWhite,
    .window = {10, 10, 10},
    .rim = {92, 94, 98},
    .marks = art::kWhite,
    .green = {30, 170, 60},
    .red = {215, 30, 30},
    .needle = art::kWhite,
    .bezel_top = {112, 114, 118},
    .bezel_low = {52, 53, 56},
};

// Draws the two faces, the needle bar and the overlay from the module's "EngineL" and "EngineR".
void draw(art::ModuleArt& a, const Bitmaps& ids, const Palette& colours);

}  // namespace engine_strip_art
