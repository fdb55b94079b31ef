// The radio stack's look, shared by its gauges' artwork: dark grey faces with screws, black
// readout recesses, knurled black knobs with white index lines, white legends.
//
// Angles are degrees clockwise from twelve o'clock, as a knob's pointer is read.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace radio_art {

struct Colour {
    int r, g, b;
};

inline constexpr Colour FACE = {58, 59, 62};
inline constexpr Colour LEGEND = {236, 236, 236};
// The darkest paint that stays visible where black is the transparency key.
inline constexpr Colour NEAR_BLACK = {12, 12, 12};
// The opening of a strip window: the strip shows through it.
inline constexpr Colour OPENING = {1, 1, 1};
inline constexpr Colour AMBER_LIT = {255, 176, 48};
inline constexpr Colour AMBER_DARK = {70, 46, 22};

void set(cairo_t* cr, Colour c);

// A point at `distance` from (cx, cy) in the direction `degrees`.
double along_x(double cx, double degrees, double distance);
double along_y(double cy, double degrees, double distance);

// The face of a radio: a rounded dark grey plate filling the canvas, lit from above, with a
// screw in each corner. The corners outside the plate stay black (transparent).
void face_plate(cairo_t* cr, int width, int height, double screw_inset);
void screw(cairo_t* cr, double x, double y, double radius);

// A black window sunk into the face (a readout box or a drum window), its shadow at the top
// left and its lit edge at the bottom right.
void recess(cairo_t* cr, double x, double y, double w, double h);

// A knurled black knob of radius r; its index line points at `pointer` degrees unless
// `with_pointer` is false. `index` is the line's colour.
void knob(cairo_t* cr, double cx, double cy, double r, double pointer, bool with_pointer = true,
          Colour index = LEGEND);

// A white legend centred on (x, y), `size` pixels high.
void legend(cairo_t* cr, double x, double y, double size, const std::string& text, bool bold = true,
            Colour colour = LEGEND);

// A short white tick on a knob's scale, from radius r0 to r1 at `degrees`.
void tick(cairo_t* cr, double cx, double cy, double r0, double r1, double degrees,
          double width = 1.5);

// Text centred on (x, y) in the font `family` (bold), `size` pixels high: the digits of drums.
void text_in(cairo_t* cr, double x, double y, double size, const std::string& text,
             const char* family, Colour colour);

// A rectangle with rounded corners as the current path.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);

// Fills a rectangle with whole pixels of one colour, no antialiasing (openings, key colours).
void solid_rect(cairo_t* cr, int x, int y, int w, int h, Colour c);

// A drum strip of equal cells from the top, cell k showing texts[k] in white on a dark drum
// shaded darker towards the cell's edges. Throws unless the height divides into the cells. With
// a `pitch`, each character is centred in its own pitch-wide column, the columns flush right, so
// a drum of two digits keeps the spacing of its one-digit neighbours; without, texts are centred.
void drum_strip(cairo_t* cr, int width, int height, const std::vector<std::string>& texts,
                double text_size, const char* family, double pitch = 0);

// A strip window: the opening (RGB(1, 1, 1)) over the whole picture inside a `frame`-pixel
// dark frame that is drawn over the strip.
void strip_window(cairo_t* cr, int width, int height, int frame);

}  // namespace radio_art
