/*
 * Draws round instrument artwork with cairo: a bezel and face, scale marks and numerals, coloured
 * bands along a scale, and pointer blades with hubs. Angles come from needle_angle, which reads a
 * needle's table through host::NeedleScale. table_scale wraps that as a Scale. dial_face sizes a
 * dial to the canvas and draws a scale on it, and airspeed_face adds a second scale and the speed
 * bands on top. Angles are kept in degrees and converted with radians only when a cairo arc is
 * drawn.
 */
#include "dial.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "needle_geometry.h"

namespace art {

// Builds a host::NeedleScale from the header's position and the table on every call and asks it
// for the angle. The guard throws first, so an empty or null table never reaches that geometry.
double needle_angle(const ELEMENT_NEEDLE& needle, double value) {
    if (needle.nonlinearity == nullptr || needle.nonlinearity_count == 0)
        throw std::runtime_error("needle " + std::to_string(needle.header.image_id) +
                                 " has no scale table");
    const host::NeedleScale scale(needle.header.position, needle.nonlinearity,
                                  needle.nonlinearity_count);
    return scale.angle_for(value);
}

Point pivot_of(const ELEMENT_HEADER& element) {
    return {static_cast<double>(element.offset.x), static_cast<double>(element.offset.y)};
}

Point position_of(const ELEMENT_HEADER& element) {
    return {static_cast<double>(element.position.x), static_cast<double>(element.position.y)};
}

void round_dial(cairo_t* cr, Point centre, double r_outer, double r_face, Colour face) {
    // Bezel: a brushed dark metal ring, lighter towards the top left.
    cairo_pattern_t* metal = cairo_pattern_create_linear(centre.x - r_outer, centre.y - r_outer,
                                                         centre.x + r_outer, centre.y + r_outer);
    // The diagonal gradient runs from light at the top left of the bezel's bounding square to dark
    // at the bottom right.
    cairo_pattern_add_color_stop_rgb(metal, 0.0, 0.55, 0.55, 0.56);
    cairo_pattern_add_color_stop_rgb(metal, 0.5, 0.27, 0.27, 0.28);
    cairo_pattern_add_color_stop_rgb(metal, 1.0, 0.13, 0.13, 0.14);
    cairo_set_source(cr, metal);
    fill_ring(cr, centre, r_outer, r_face);
    cairo_pattern_destroy(metal);
    // A thin shadow where the face meets the bezel.
    set_colour(cr, {6, 6, 6});
    // The dark ring runs from r_face - 0.5 to r_face + 1.5. The face filled next covers everything
    // inside r_face - 0.5, so a 2-pixel shadow line stays visible over the inner edge of the
    // bezel.
    fill_ring(cr, centre, r_face + 1.5, r_face - 0.5);
    fill_circle(cr, centre, r_face - 0.5, face);
}

namespace {

// Compares the ratio with its nearest integer within 1e-6, so values built from fractional steps
// still match. For example, 40 of 20 gives 2 and matches, while 45 gives 2.25 and does not. A zero
// or negative divisor never matches, so setting long_every to 0 turns off long marks.
bool is_multiple(double value, double of) {
    if (of <= 0) return false;
    const double ratio = value / of;
    return std::abs(ratio - std::round(ratio)) < 1e-6;
}

// Wraps the difference into [0, 360) and takes the shorter way round. So -150 and 210 match (a
// difference of 360), and 359.9995 and 0 match (the distance is 0.0005).
bool same_direction(double a, double b) {
    const double turn = std::fmod(std::abs(a - b), 360.0);
    return std::min(turn, 360.0 - turn) < 1e-3;
}

}  // namespace

void scale_marks(cairo_t* cr, Point centre, const Scale& s) {
    const double low = std::min(s.from, s.to), high = std::max(s.from, s.to);
    // The count is rounded, and the values always start at the lower end whatever the order of
    // from and to. For example, 0 to 40 in steps of 10 gives 4, so the loop draws 0, 10, 20, 30
    // and 40.
    const long marks = std::lround((high - low) / s.step);
    std::vector<double> drawn;
    for (long i = 0; i <= marks; ++i) {
        const double value = low + i * s.step;
        const double angle = s.angle(value);
        // Only the marks drawn in this call are checked, so a separate call can still draw a mark
        // on the same angle.
        if (std::isnan(angle) || std::any_of(drawn.begin(), drawn.end(),
                                             [&](double a) { return same_direction(a, angle); }))
            continue;
        drawn.push_back(angle);
        const bool long_mark = is_multiple(value, s.long_every);
        radial_tick(cr, centre, angle, s.outer - (long_mark ? s.long_length : s.short_length),
                    s.outer, long_mark ? s.long_width : s.short_width, s.colour);
        if (!s.numeral || !is_multiple(value, s.numeral_every)) continue;
        const std::string text = s.numeral(value);
        const Point at = polar(centre, s.outer - s.numeral_inset, angle);
        // Subtracting upright_at makes the numeral at that angle stand upright while the others
        // turn with their marks. Without upright_at the turn is 0.
        const TextStyle style{.colour = s.colour, .turn = s.upright_at ? angle - *s.upright_at : 0};
        const Box box = label_box(cr, text, at, s.numeral_size, style);
        // The tick is already drawn at this point, so a box that meets a readout drops only the
        // numeral.
        if (std::none_of(s.clear_of.begin(), s.clear_of.end(),
                         [&](const Box& b) { return b.meets(box); }))
            label(cr, text, at, s.numeral_size, style);
    }
}

void scale_band(cairo_t* cr, Point centre, double from_degrees, double to_degrees, double r_inner,
                double r_outer, Colour colour) {
    cairo_new_path(cr);
    // The outer arc runs with increasing angle, which is clockwise on cairo's downward y axis. The
    // inner arc comes back the other way, so closing the path gives a ring sector.
    cairo_arc(cr, centre.x, centre.y, r_outer, radians(from_degrees), radians(to_degrees));
    cairo_arc_negative(cr, centre.x, centre.y, r_inner, radians(to_degrees), radians(from_degrees));
    cairo_close_path(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
}

Scale table_scale(const ELEMENT_NEEDLE& needle) {
    if (needle.nonlinearity == nullptr || needle.nonlinearity_count == 0)
        throw std::runtime_error("needle " + std::to_string(needle.header.image_id) +
                                 " has no scale table");
    // The lambda holds the needle by reference, so the returned Scale must not outlive the needle.
    return {.angle = [&needle](double value) { return needle_angle(needle, value); },
            .from = needle.nonlinearity[0].value,
            .to = needle.nonlinearity[needle.nonlinearity_count - 1].value};
}

// The scale is taken by value, so setting outer here leaves the caller's Scale unchanged.
double dial_face(Canvas& canvas, const ELEMENT_NEEDLE& needle, Scale scale, double inset,
                 double bezel) {
    const Point centre = position_of(needle.header);
    const double r_outer = canvas.radius_about(centre);
    const double r_face = r_outer - bezel;
    round_dial(canvas.cr(), centre, r_outer, r_face);
    scale.outer = r_face - inset;
    scale_marks(canvas.cr(), centre, scale);
    return r_face;
}

void blade_path(cairo_t* cr, Point p, double length, double width, double tail, Blade blade) {
    const double half = width / 2;
    cairo_new_path(cr);
    // Both shapes are laid along +x from p. Wedge is widest at 45% of the length and its tail is
    // 35% of the half-width. Tapered reaches full width at the root, narrows to 76% at 86% of the
    // length, and its tail is 70% of the half-width.
    if (blade == Blade::Wedge) {
        // Short and broad: widest at half its length.
        cairo_move_to(cr, p.x - tail, p.y - half * 0.35);
        cairo_line_to(cr, p.x + length * 0.45, p.y - half);
        cairo_line_to(cr, p.x + length, p.y);
        cairo_line_to(cr, p.x + length * 0.45, p.y + half);
        cairo_line_to(cr, p.x - tail, p.y + half * 0.35);
    } else {
        cairo_move_to(cr, p.x - tail, p.y - half * 0.7);
        cairo_line_to(cr, p.x, p.y - half);
        cairo_line_to(cr, p.x + length * 0.86, p.y - half * 0.76);
        cairo_line_to(cr, p.x + length, p.y);
        cairo_line_to(cr, p.x + length * 0.86, p.y + half * 0.76);
        cairo_line_to(cr, p.x, p.y + half);
        cairo_line_to(cr, p.x - tail, p.y + half * 0.7);
    }
    cairo_close_path(cr);
}

void pointer(Canvas& canvas, Point pivot, const Pointer& look) {
    cairo_t* cr = canvas.cr();
    // room is the distance from the pivot to the nearer of the top and bottom edges. For example,
    // pivot.y 10 on a canvas 40 high gives a room of 10, so the width is capped at 18 and a pixel
    // is left above and below.
    const double room = std::min(pivot.y, canvas.height() - 1 - pivot.y);
    const double width = std::min(look.width, 2 * (room - 1));
    blade_path(cr, pivot, canvas.width() - 1.5 - pivot.x, width, pivot.x * look.tail, look.blade);
    set_colour(cr, look.colour);
    if (look.outline) {
        cairo_fill_preserve(cr);
        set_colour(cr, {40, 40, 40});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The hub's radius is the whole room, so the cap reaches the nearer horizontal edge.
    if (look.hub) hub(cr, pivot, room);
}

void hub(cairo_t* cr, Point pivot, double radius) {
    fill_circle(cr, pivot, radius, {120, 120, 122});
    fill_circle(cr, pivot, radius * 0.7, {30, 30, 31});
}

double airspeed_face(Canvas& canvas, const ELEMENT_NEEDLE& needle, const AirspeedMarks& marks) {
    constexpr double kFlapLow = 45, kFlapHigh = 100, kNormalLow = 55, kNormalHigh = 145;
    constexpr double kNeverExceed = 190, kOpenFrom = 40;
    constexpr Colour kWhiteArc{236, 236, 232}, kGreenArc{20, 170, 60}, kYellowArc{240, 200, 0},
        kRedLine{215, 30, 30};
    cairo_t* cr = canvas.cr();
    const Point pivot = position_of(needle.header);
    // The close scale runs from the table's first value to 40 and has no numeral function, so it
    // gets no numerals. Both scales include a mark at 40.
    Scale close = table_scale(needle);
    close.to = kOpenFrom, close.step = 10, close.long_every = 10;
    Scale open = table_scale(needle);
    open.from = kOpenFrom, open.step = 5;
    open.long_every = 10, open.numeral_every = 20;
    open.numeral = [](double knots) { return std::to_string(std::lround(knots)); };
    for (Scale* s : {&close, &open}) {
        s->short_length = marks.short_length, s->long_length = marks.long_length;
        s->short_width = 2, s->long_width = 3.5;
        s->numeral_size = marks.numeral_size, s->numeral_inset = marks.numeral_inset;
    }
    const double r_face = dial_face(canvas, needle, open, 6);
    // This repeats the outer radius dial_face gave its own copy of open, so the close scale and
    // the bands line up with its marks.
    const double outer = r_face - 6;
    close.outer = outer;
    scale_marks(cr, pivot, close);

    const auto band = [&](double from, double to, double r_outer, double width, Colour colour) {
        scale_band(cr, pivot, needle_angle(needle, from), needle_angle(needle, to), r_outer - width,
                   r_outer, colour);
    };
    band(kNormalLow, kNormalHigh, outer, 6, kGreenArc);
    band(kNormalHigh, kNeverExceed, outer, 6, kYellowArc);
    // The white arc's outer edge at outer - 7 leaves a 1-pixel gap inside the inner edge of the
    // green and yellow bands at outer - 6.
    band(kFlapLow, kFlapHigh, outer - 7, 5, kWhiteArc);
    radial_tick(cr, pivot, needle_angle(needle, kNeverExceed), outer - marks.red_line_length, outer,
                4, kRedLine);
    return r_face;
}

}  // namespace art
