// Round instruments: the bezel and face, scales whose marks and numerals sit where a needle's
// scale table points, pointers and their hubs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gauge_model.h"
#include "paint.h"

namespace art {

// The angle at which the host draws a table needle for `value`: the scale table read through the
// host's own needle geometry. Throws for a needle without a table.
double needle_angle(const ELEMENT_NEEDLE& needle, double value);

// A needle's pivot in its bitmap (its offset) and where it sits in the gauge (its position).
Point pivot_of(const ELEMENT_HEADER& element);
Point position_of(const ELEMENT_HEADER& element);

// A round instrument: a metal bezel ring between r_face and r_outer, lit from the top left, and
// the face inside it.
void round_dial(cairo_t* cr, Point centre, double r_outer, double r_face, Colour face = kDialBlack);

// The marks of a scale: one at every `step` from `from` to `to` (values of the needle), placed by
// `angle`; long ones at the multiples of `long_every`, numerals at the multiples of
// `numeral_every`. A value whose angle is NaN, or falls on a mark already drawn (the end of a
// full-circle scale on its start), gets no mark. A numeral whose box would meet one of the boxes
// in `clear_of` (the readouts the gauge draws over the dial, ModuleArt::readout_boxes) is left
// out: its mark stays, as on a dial whose counter hides a numeral.
struct Scale {
    std::function<double(double value)> angle;
    double from = 0, to = 0, step = 1;
    double long_every = 1, numeral_every = 1;
    std::function<std::string(double value)> numeral;
    double outer = 0;  // radius of the marks' outer ends
    double short_length = 8, long_length = 15;
    double short_width = 1.8, long_width = 3.5;
    double numeral_size = 20;
    double numeral_inset = 30;  // from the marks' outer ends in to the numerals' centres
    // Numerals stand upright at this angle and turn with their marks (a card that turns); none:
    // every numeral is upright (a fixed dial).
    std::optional<double> upright_at;
    Colour colour = kWhite;     // of the marks and numerals
    std::vector<Box> clear_of;  // in the picture's pixels
};
void scale_marks(cairo_t* cr, Point centre, const Scale& scale);

// A coloured band along a scale (a green arc, a red line): the ring between the two radii from
// `from_degrees` clockwise to `to_degrees`, angles as needle_angle gives them.
void scale_band(cairo_t* cr, Point centre, double from_degrees, double to_degrees, double r_inner,
                double r_outer, Colour colour);

// The scale of a table needle: angles from the table, the values from its first row to its last.
Scale table_scale(const ELEMENT_NEEDLE& needle);

// The usual dial of a table needle: the largest round dial about the needle's pivot the canvas
// holds (bezel `bezel` pixels wide) with the scale inside its face; `inset` from the face's edge
// to the marks. Returns the face's radius, for what is drawn on it.
double dial_face(Canvas& canvas, const ELEMENT_NEEDLE& needle, Scale scale, double inset,
                 double bezel = 8);

// An airspeed indicator's face about its table needle: marks every 10 knots up to 40, where the
// scale is close, then every 5, long at every 10 and numbered at every 20 from 40; over the marks'
// outer ends the aircraft's speed markings, each where the table puts its speeds: the normal
// range green (55 to 145 knots), the caution range yellow (145 to 190), the flap range white
// inside them (45 to 100) and the never-exceed red line (190). The sizes are the face's own.
// Returns the face's radius, for the legends drawn on it.
struct AirspeedMarks {
    double short_length, long_length;
    double numeral_size, numeral_inset;
    double red_line_length;
};
double airspeed_face(Canvas& canvas, const ELEMENT_NEEDLE& needle, const AirspeedMarks& marks);

// A pointer bitmap: a white blade along +x from the pivot to the picture's right edge, with a
// counterweight tail of `tail` times the room behind the pivot.
enum class Blade { Tapered, Wedge };
struct Pointer {
    double width = 6;
    double tail = 0.6;
    Blade blade = Blade::Tapered;
    bool hub = false;     // a hub cap over the pivot, as high as the picture allows
    bool outline = true;  // dark edge, so crossing pointers stay apart
    Colour colour = kWhite;
};
void pointer(Canvas& canvas, Point pivot, const Pointer& look);
// The blade alone as the current path: from `root` along +x for `length`.
void blade_path(cairo_t* cr, Point root, double length, double width, double tail, Blade blade);

// A hub cap at a pivot: dark centre, lighter rim.
void hub(cairo_t* cr, Point pivot, double radius);

}  // namespace art
