/*
 * Implements the shared radio-stack drawing helpers, each painting straight onto the cairo context
 * it is given. The painting helpers pick their own colour through set, so they leave the context's
 * source, line width and path changed for whatever is drawn next; solid_rect alone saves and
 * restores. face_plate builds the plate from rounded_rect fills and then calls screw at four
 * corners. knob and tick place their strokes with along_x and along_y. drum_strip paints each cell
 * and labels it through text_in, and strip_window is two solid_rect fills.
 */
#include "radio_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "art.h"

namespace radio_art {

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

// Traces the four corner arcs clockwise from the top right; the new sub-path keeps the first arc
// from being joined by a line to any earlier current point. With r above half of w or h the arcs
// overlap.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void set(cairo_t* cr, Colour c) {
    art::set_colour(cr, c.r, c.g, c.b);
}

// Sine for x and minus cosine for y because the canvas's y grows downward and 0 degrees is twelve
// o'clock: 90 degrees at distance 10 gives (cx + 10, cy).
double along_x(double cx, double degrees, double distance) {
    return cx + std::sin(radians(degrees)) * distance;
}

double along_y(double cy, double degrees, double distance) {
    return cy - std::cos(radians(degrees)) * distance;
}

void face_plate(cairo_t* cr, int width, int height, double screw_inset) {
    // The corner radius is a tenth of the shorter side, capped at 8: a 200 by 60 plate gets 6.
    const double corner = std::min(8.0, std::min(width, height) / 10.0);
    // The lit top edge and the shaded bottom edge are the plate drawn twice, offset.
    set(cr, {104, 105, 110});
    rounded_rect(cr, 0, 0, width, height - 1, corner);
    cairo_fill(cr);
    set(cr, {28, 28, 30});
    rounded_rect(cr, 0, 1, width, height - 1, corner);
    cairo_fill(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(shade, 0, 66 / 255.0, 67 / 255.0, 71 / 255.0);
    cairo_pattern_add_color_stop_rgb(shade, 1, FACE.r / 255.0, FACE.g / 255.0, FACE.b / 255.0);
    cairo_set_source(cr, shade);
    // The shaded plate spans y 1 to height - 2, leaving the lit row at y 0 and the two dark rows
    // at the bottom visible.
    rounded_rect(cr, 1, 1, width - 2, height - 3, corner - 1);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Screw heads grow with the inset but never fall below 2.5: an inset of 8 gives about 3.6.
    const double r = std::max(2.5, screw_inset / 2.2);
    screw(cr, screw_inset, screw_inset, r);
    screw(cr, width - screw_inset, screw_inset, r);
    screw(cr, screw_inset, height - screw_inset, r);
    screw(cr, width - screw_inset, height - screw_inset, r);
}

void screw(cairo_t* cr, double x, double y, double radius) {
    set(cr, {30, 30, 32});
    // The dark disc, offset 0.6 down and right, shows as a shadow round the head; the gradient's
    // bright centre sits up and left.
    cairo_arc(cr, x + 0.6, y + 0.6, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_t* head =
        cairo_pattern_create_radial(x - radius / 3, y - radius / 3, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgb(head, 0, 0.72, 0.72, 0.74);
    cairo_pattern_add_color_stop_rgb(head, 1, 0.36, 0.36, 0.38);
    cairo_set_source(cr, head);
    cairo_arc(cr, x, y, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    set(cr, {34, 34, 36});
    cairo_set_line_width(cr, std::max(0.8, radius / 3.5));
    cairo_move_to(cr, x - radius * 0.7, y + radius * 0.25);
    cairo_line_to(cr, x + radius * 0.7, y - radius * 0.25);
    cairo_stroke(cr);
}

// The black fill covers the box plus one pixel on every side; the dark rectangle peeks out one
// pixel further at the top and left, the light one at the bottom and right.
void recess(cairo_t* cr, double x, double y, double w, double h) {
    set(cr, {26, 26, 28});
    cairo_rectangle(cr, x - 2, y - 2, w + 3, h + 3);
    cairo_fill(cr);
    set(cr, {100, 101, 106});
    cairo_rectangle(cr, x - 1, y - 1, w + 3, h + 3);
    cairo_fill(cr);
    set(cr, NEAR_BLACK);
    cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
    cairo_fill(cr);
}

void knob(cairo_t* cr, double cx, double cy, double r, double pointer, bool with_pointer,
          Colour index) {
    // Shadow on the face below and to the right.
    set(cr, {26, 26, 28});
    cairo_arc(cr, cx + r * 0.08 + 0.8, cy + r * 0.1 + 0.8, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    // Knurled skirt.
    cairo_pattern_t* skirt = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(skirt, 0, 0.34, 0.34, 0.36);
    cairo_pattern_add_color_stop_rgb(skirt, 1, 0.09, 0.09, 0.10);
    cairo_set_source(cr, skirt);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(skirt);
    // At least 16 ridges, otherwise about 2.2 per pixel of radius: r = 19 gives 42, alternating
    // dark and light.
    const int ridges = std::max(16, static_cast<int>(std::lround(r * 2.2)));
    cairo_set_line_width(cr, std::max(0.8, r / 18.0));
    for (int i = 0; i < ridges; ++i) {
        const double a = 360.0 * i / ridges;
        set(cr, i % 2 == 0 ? Colour{18, 18, 19} : Colour{78, 78, 82});
        cairo_move_to(cr, along_x(cx, a, r * 0.8), along_y(cy, a, r * 0.8));
        cairo_line_to(cr, along_x(cx, a, r - 0.5), along_y(cy, a, r - 0.5));
        cairo_stroke(cr);
    }
    // Smooth cap, lit from the top left.
    const double cap = r * 0.74;
    cairo_pattern_t* top =
        cairo_pattern_create_radial(cx - cap * 0.4, cy - cap * 0.45, 0, cx, cy, cap * 1.1);
    cairo_pattern_add_color_stop_rgb(top, 0, 0.40, 0.40, 0.42);
    cairo_pattern_add_color_stop_rgb(top, 1, 0.12, 0.12, 0.13);
    cairo_set_source(cr, top);
    // Releasing the gradient here still works because the context holds its own reference while it
    // is the source.
    cairo_pattern_destroy(top);
    cairo_arc(cr, cx, cy, cap, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    // Returning early leaves the line cap as it was, so only the pointer stroke ever changes it.
    if (!with_pointer) return;
    set(cr, index);
    cairo_set_line_width(cr, std::max(1.6, r * 0.12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, along_x(cx, pointer, r * 0.22), along_y(cy, pointer, r * 0.22));
    cairo_line_to(cr, along_x(cx, pointer, r * 0.9), along_y(cy, pointer, r * 0.9));
    cairo_stroke(cr);
    // Puts the cap back to butt so later strokes by other helpers keep square-cut ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void legend(cairo_t* cr, double x, double y, double size, const std::string& text, bool bold,
            Colour colour) {
    set(cr, colour);
    art::centred_text(cr, x, y, size, text, bold);
}

void tick(cairo_t* cr, double cx, double cy, double r0, double r1, double degrees, double width) {
    set(cr, LEGEND);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, along_x(cx, degrees, r0), along_y(cy, degrees, r0));
    cairo_line_to(cr, along_x(cx, degrees, r1), along_y(cy, degrees, r1));
    cairo_stroke(cr);
}

void text_in(cairo_t* cr, double x, double y, double size, const std::string& text,
             const char* family, Colour colour) {
    set(cr, colour);
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Subtracting the bearings centres the ink box itself on (x, y), not the baseline or advance.
    cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

void solid_rect(cairo_t* cr, int x, int y, int w, int h, Colour c) {
    // Save and restore return both the antialias mode and the source colour to the caller.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    set(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drum_strip(cairo_t* cr, int width, int height, const std::vector<std::string>& texts,
                double text_size, const char* family, double pitch) {
    const int cells = static_cast<int>(texts.size());
    // Zero texts or a height that does not divide evenly throws: 190 pixels and 10 texts give
    // 19-pixel cells, while 195 fails.
    if (cells == 0 || height % cells != 0)
        throw std::runtime_error("a drum strip of " + std::to_string(height) +
                                 " pixels cannot hold " + std::to_string(cells) + " equal cells");
    const int cell = height / cells;
    for (int k = 0; k < cells; ++k) {
        const double top = k * cell;
        cairo_pattern_t* drum = cairo_pattern_create_linear(0, top, 0, top + cell);
        cairo_pattern_add_color_stop_rgb(drum, 0, 0.08, 0.08, 0.08);
        cairo_pattern_add_color_stop_rgb(drum, 0.5, 0.21, 0.21, 0.22);
        cairo_pattern_add_color_stop_rgb(drum, 1, 0.08, 0.08, 0.08);
        cairo_set_source(cr, drum);
        cairo_rectangle(cr, 0, top, width, cell);
        cairo_fill(cr);
        cairo_pattern_destroy(drum);
        const Colour white = {240, 240, 236};
        // With no positive pitch the whole text is centred in its cell.
        if (pitch <= 0) {
            text_in(cr, width / 2.0, top + cell / 2.0, text_size, texts[k], family, white);
            continue;
        }
        const int n = static_cast<int>(texts[k].size());
        for (int i = 0; i < n; ++i)
            text_in(cr, width - (n - i - 0.5) * pitch, top + cell / 2.0, text_size,
                    texts[k].substr(i, 1), family, white);
    }
}

void strip_window(cairo_t* cr, int width, int height, int frame) {
    // The frame colour fills everything first and the opening is painted over it: frame 1 on a
    // 20-pixel-wide strip leaves an 18-pixel opening starting at x 1.
    solid_rect(cr, 0, 0, width, height, {34, 34, 36});
    solid_rect(cr, frame, frame, width - 2 * frame, height - 2 * frame, OPENING);
}

}  // namespace radio_art
