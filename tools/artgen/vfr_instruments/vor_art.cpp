// Artwork of SolmenVFR's "Vor1" and "AutoClose".
//
// "Vor1" is one painted picture of a VOR course indicator: a compass rose with north under the
// lubber mark, the course deviation bar centred over a row of deviation dots, the TO/FROM and NAV
// flag legends and the course (OBS) knob at the lower left. Nothing on it moves, so the picture
// shows the instrument at rest on its course.
//
// "AutoClose" draws nothing: its bitmap is all key colour, so the panel shows through it.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int VOR_FACE = 256;
constexpr int AUTO_CLOSE_BLANK = 400;

// Compass degrees to the drawing's angles: 0 (north) straight up, clockwise.
double compass_angle(double degrees) {
    return degrees + art::kUp;
}

std::string compass_numeral(double degrees) {
    const long d = std::lround(degrees);
    switch (d) {
        case 0:
            return "N";
        case 90:
            return "E";
        case 180:
            return "S";
        case 270:
            return "W";
        default:
            return std::to_string(d / 10);
    }
}

void vor_face(art::Canvas& c) {
    cairo_t* cr = c.cr();
    const art::Point centre = c.centre();
    const double r_outer = c.radius_about(centre);
    const double r_face = r_outer - 10;
    art::round_dial(cr, centre, r_outer, r_face);

    // The compass rose: marks every 5 degrees, long at every 10, numbered every 30.
    art::Scale rose;
    rose.angle = compass_angle;
    rose.from = 0, rose.to = 355, rose.step = 5;
    rose.long_every = 10, rose.numeral_every = 30;
    rose.numeral = compass_numeral;
    rose.outer = r_face - 14;  // room for the lubber mark outside the rose
    rose.short_length = 8, rose.long_length = 15, rose.short_width = 2, rose.long_width = 3;
    rose.numeral_size = 17, rose.numeral_inset = 30;
    rose.upright_at = art::kUp;  // the numerals turn with their marks, as on a course card
    art::scale_marks(cr, centre, rose);

    // The lubber mark over north, and the reciprocal mark at the bottom.
    art::arrowhead(cr, {centre.x, centre.y - r_face + 13}, art::kDown, 11, 16, art::kYellow);
    art::arrowhead(cr, {centre.x, centre.y + r_face - 13}, art::kUp, 9, 12, art::kWhite);

    // Deviation dots: five each side of the centre ring, two degrees of deviation a dot.
    const double dot_spacing = 15;
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, 7, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    art::set_colour(cr, art::kWhite);
    cairo_stroke(cr);
    for (int i = 1; i <= 5; ++i) {
        for (int side : {-1, 1})
            art::fill_circle(cr, {centre.x + side * i * dot_spacing, centre.y}, 3.5, art::kWhite);
    }

    // The course deviation bar, centred.
    art::solid_rect(cr, {centre.x - 2.5, centre.y - 78, 5, 156}, art::kWhite);

    // Flag legends: TO above FR in a window right of centre, the NAV flag on the left.
    const art::Box to_from = {centre.x + 34, centre.y - 46, 40, 30};
    art::solid_rect(cr, to_from, {40, 40, 42});
    art::label(cr, "TO", to_from.centre(), 16, {.colour = art::kWhite});
    art::label(cr, "FR", {to_from.centre().x, to_from.centre().y + 62}, 13,
               {.colour = {150, 150, 150}});
    const art::Box nav = {centre.x - 78, centre.y - 46, 44, 26};
    art::solid_rect(cr, nav, art::kFlagRed);
    art::label(cr, "NAV", nav.centre(), 14, {.colour = art::kWhite});
    art::label(cr, "VOR", {centre.x, centre.y + 44}, 13, {.colour = {180, 180, 176}});

    // The course knob at the lower left.
    const art::Point knob_centre = {centre.x - r_outer + 34, centre.y + r_outer - 34};
    art::knob(cr, knob_centre, 26, art::kUp);
}

void draw_vor(art::ModuleArt& a) {
    a.draw(VOR_FACE, vor_face);
}

void draw_auto_close(art::ModuleArt& a) {
    a.draw(AUTO_CLOSE_BLANK, [](art::Canvas&) {});
}

}  // namespace

ART_FOR("SolmenVFR", "Vor1", draw_vor);
ART_FOR("SolmenVFR", "AutoClose", draw_auto_close);
