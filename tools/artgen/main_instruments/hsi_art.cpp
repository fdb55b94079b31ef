// Artwork of Tarvic0's "hsi": bezel, compass card, rim marker, course arrow with its deviation
// dots, TO and FROM arrows, deviation bar and its window, glideslope pointer and flag, knob faces
// and the NAV flag.
//
// The needles here have no scale table: each is drawn as it stands at rotation 0, the card with
// north at the top, the rim marker, course arrow and TO arrow pointing up from the centre and the
// FROM arrow pointing down, every picture placed about the pivot its element names. The
// glideslope dots sit where the pointer stands at half and full deflection; the deviation dots
// where the bar stands at half and full deflection.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int BEZEL = 0x170;
constexpr int LEFT_KNOB = 0x172;
constexpr int RIGHT_KNOB = 0x173;
constexpr int TO_ARROW = 0x174;
constexpr int FROM_ARROW = 0x175;
constexpr int RIM_MARKER = 0x176;
constexpr int GLIDESLOPE_POINTER = 0x177;
constexpr int COURSE_ARROW = 0x178;
constexpr int CARD = 0x179;
constexpr int DEVIATION_BAR = 0x181;
constexpr int DEVIATION_WINDOW = DEVIATION_BAR + 1;
constexpr int GLIDESLOPE_FLAG = 0x186;
constexpr int NAV_FLAG = 0x187;

const char* const GAUGE = "hsi";

// The lateral deviation at full deflection, in the host's unit (its CDI runs from -127 to 127).
constexpr double FULL_DEFLECTION = 127;

// The deviation window's opening, in the window's own pixels: a circle of radius 90 about
// (127, 127).
constexpr art::Point WINDOW_OPENING_CENTRE{127, 127};
constexpr double WINDOW_OPENING_RADIUS = 90;

constexpr art::Colour kYellow{255, 206, 0};
constexpr art::Colour kSymbolYellow{255, 226, 40};
constexpr art::Colour kFlagRed{205, 28, 28};
constexpr art::Colour kCase{44, 44, 47};

constexpr double PI = 3.14159265358979323846;

ELEMENT_NEEDLE& needle(art::ModuleArt& artwork, int id) {
    return artwork.element_as<ELEMENT_NEEDLE>(GAUGE, id);
}

// The readouts along the top, in tree order (course, then the right one).
std::vector<ELEMENT_STRING*> readouts(art::ModuleArt& artwork) {
    std::vector<ELEMENT_STRING*> out;
    for (ELEMENT_HEADER* e : art::elements_of(artwork.gauge(GAUGE)))
        if (e->type == ELEMENT_TYPE_STRING) out.push_back(reinterpret_cast<ELEMENT_STRING*>(e));
    return out;
}

// The glideslope pointer's extreme value, from its own callback's clamp.
double glideslope_limit(ELEMENT_SLIDER& slider) {
    const VarValue saved = slider.source_var_y.var_value;
    set_var_float64(slider.source_var_y.var_value, 1e9);
    const double limit = slider.update_y_cb(&slider);
    slider.source_var_y.var_value = saved;
    return limit;
}

void draw_bezel(art::ModuleArt& artwork) {
    art::Canvas canvas = artwork.canvas(BEZEL);
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const ELEMENT_NEEDLE& card = needle(artwork, CARD);
    const art::Point centre = art::position_of(card.header);
    const double r_card = art::pivot_of(card.header).x;

    // The case: a rounded square.
    const double corner = 26;
    cairo_new_path(cr);
    cairo_arc(cr, corner, corner, corner - 0.5, PI, 1.5 * PI);
    cairo_arc(cr, w - corner, corner, corner - 0.5, 1.5 * PI, 2 * PI);
    cairo_arc(cr, w - corner, h - corner, corner - 0.5, 0, 0.5 * PI);
    cairo_arc(cr, corner, h - corner, corner - 0.5, 0.5 * PI, PI);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.22, 0.22, 0.23);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.13, 0.13, 0.14);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);

    const double r_outer =
        std::fmin(std::fmin(centre.x, w - 1 - centre.x), std::fmin(centre.y, h - 1 - centre.y)) - 4;
    const double r_face = r_outer - 8;
    art::round_dial(cr, centre, r_outer, r_face);

    // Fixed marks between the card and the bezel: the lubber mark at the top, index marks every
    // 45 degrees; at nine o'clock the glideslope scale stands instead.
    art::set_colour(cr, art::kMarkWhite);
    for (int i = 0; i < 8; ++i) {
        const double angle = -90 + 45.0 * i;
        if (i == 0) {
            const art::Point tip = art::polar(centre, r_card + 2, angle);
            cairo_move_to(cr, tip.x, tip.y);
            cairo_line_to(cr, tip.x - 8, tip.y - 20);
            cairo_line_to(cr, tip.x + 8, tip.y - 20);
            cairo_close_path(cr);
            art::set_colour(cr, 255, 140, 0);
            cairo_fill(cr);
            art::set_colour(cr, art::kMarkWhite);
        } else if (i == 6) {
            continue;
        } else if (i % 2 == 0) {
            // Three and six o'clock: small triangles.
            const art::Point tip = art::polar(centre, r_card + 3, angle);
            const art::Point left = art::polar(centre, r_card + 15, angle - 3.2);
            const art::Point right = art::polar(centre, r_card + 15, angle + 3.2);
            cairo_move_to(cr, tip.x, tip.y);
            cairo_line_to(cr, left.x, left.y);
            cairo_line_to(cr, right.x, right.y);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            art::radial_tick(cr, centre, angle, r_card + 4, r_card + 18, 3);
        }
    }

    // The glideslope scale: dots where the pointer's tip stands at half and full deflection, a
    // bar at the centre.
    auto& slider = artwork.element_as<ELEMENT_SLIDER>(GAUGE, GLIDESLOPE_POINTER);
    const auto& pointer = artwork.bitmap(GLIDESLOPE_POINTER);
    const double limit = glideslope_limit(slider);
    const art::Point tip{slider.header.position.x + pointer.width / 2.0,
                         slider.header.position.y + (pointer.height - 1) / 2.0 + 0.5};
    cairo_set_line_width(cr, 1.6);
    for (double k : {-1.0, -0.5, 0.5, 1.0}) {
        const double y = tip.y + k * limit * slider.scale_y;
        cairo_new_sub_path(cr);
        cairo_arc(cr, tip.x, y, 3.5, 0, 2 * PI);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, tip.x - 7, tip.y - 1.5, 14, 3);
    cairo_fill(cr);

    // Labels: the readouts along the top, the knobs at the lower corners.
    const std::vector<ELEMENT_STRING*> strings = readouts(artwork);
    const char* const readout_labels[] = {"CRS", "HDG"};
    for (std::size_t i = 0; i < strings.size() && i < 2; ++i) {
        const ELEMENT_STRING& s = *strings[i];
        const double x = i == 0 ? s.header.position.x - 23 : s.header.position.x + s.size.x + 23;
        art::set_colour(cr, 200, 200, 196);
        art::centred_text(cr, x, s.header.position.y + 15, 10, readout_labels[i], true);
    }
    const struct {
        int id;
        const char* label;
        double side;
    } knobs[] = {{LEFT_KNOB, "CRS", 1}, {RIGHT_KNOB, "HDG", -1}};
    for (const auto& knob : knobs) {
        const ELEMENT_NEEDLE& face = needle(artwork, knob.id);
        const art::Point at = art::position_of(face.header);
        const double r_knob = art::pivot_of(face.header).x;
        art::set_colour(cr, 16, 16, 17);
        art::fill_circle(cr, at, r_knob + 2);
        art::set_colour(cr, 200, 200, 196);
        art::centred_text(cr, at.x + knob.side * (r_knob + 16), at.y + 6, 11, knob.label, true);
    }

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(BEZEL, canvas);
}

void draw_card(art::ModuleArt& artwork) {
    art::Canvas canvas = artwork.canvas(CARD);
    cairo_t* cr = canvas.cr();
    const art::Point c = art::pivot_of(needle(artwork, CARD).header);
    const double r =
        std::fmin(std::fmin(c.x, canvas.width() - c.x), std::fmin(c.y, canvas.height() - c.y)) -
        0.5;
    art::set_colour(cr, 22, 22, 23);
    art::fill_circle(cr, c, r);

    // North at the top: compass degrees run clockwise from twelve o'clock.
    art::set_colour(cr, art::kMarkWhite);
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const bool ten = degrees % 10 == 0;
        art::radial_tick(cr, c, degrees - 90.0, ten ? r - 15 : r - 9, r - 1, ten ? 2.4 : 1.5);
        if (degrees % 30 == 0) {
            std::string text = std::to_string(degrees / 10);
            if (degrees == 0) text = "N";
            if (degrees == 90) text = "E";
            if (degrees == 180) text = "S";
            if (degrees == 270) text = "W";
            const bool cardinal = degrees % 90 == 0;
            art::turned_text(cr, art::polar(c, r - 30, degrees - 90.0), degrees, cardinal ? 20 : 17,
                             text, true);
        }
    }

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(CARD, canvas);
}

void draw_rim_marker(art::ModuleArt& artwork) {
    art::Canvas canvas = artwork.canvas(RIM_MARKER);
    cairo_t* cr = canvas.cr();
    const art::Point pivot = art::pivot_of(needle(artwork, RIM_MARKER).header);
    // Two blocks with a notch between them, straddling the line up from the pivot, covering the
    // card's marks.
    const double x = pivot.x, half = 11, depth = 14, notch = 6;
    cairo_move_to(cr, x - half, 1);
    cairo_line_to(cr, x - 4, 1);
    cairo_line_to(cr, x, 1 + notch);
    cairo_line_to(cr, x + 4, 1);
    cairo_line_to(cr, x + half, 1);
    cairo_line_to(cr, x + half, 1 + depth);
    cairo_line_to(cr, x - half, 1 + depth);
    cairo_close_path(cr);
    art::set_colour(cr, kYellow);
    cairo_fill_preserve(cr);
    art::set_colour(cr, 60, 45, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(RIM_MARKER, canvas);
}

void draw_course_arrow(art::ModuleArt& artwork) {
    art::Canvas canvas = artwork.canvas(COURSE_ARROW);
    cairo_t* cr = canvas.cr();
    const art::Point p = art::pivot_of(needle(artwork, COURSE_ARROW).header);
    const auto& bar = artwork.element_as<ELEMENT_SPRITE>(GAUGE, DEVIATION_BAR);
    const double head = p.y - 2;                    // tip, up from the pivot
    const double tail = canvas.height() - 3 - p.y;  // end of the tail, down
    const double gap = 60;                          // where the deviation bar runs
    const double shaft = 7;

    art::set_colour(cr, kYellow);
    cairo_move_to(cr, p.x, p.y - head);
    cairo_line_to(cr, p.x + 14, p.y - head + 26);
    cairo_line_to(cr, p.x + shaft / 2, p.y - head + 26);
    cairo_line_to(cr, p.x + shaft / 2, p.y - gap);
    cairo_line_to(cr, p.x - shaft / 2, p.y - gap);
    cairo_line_to(cr, p.x - shaft / 2, p.y - head + 26);
    cairo_line_to(cr, p.x - 14, p.y - head + 26);
    cairo_close_path(cr);
    cairo_rectangle(cr, p.x - shaft / 2, p.y + gap, shaft, tail - gap);
    cairo_fill(cr);

    // Deviation dots where the bar stands at half and full deflection.
    const double full = FULL_DEFLECTION * std::fabs(bar.scale_x);
    art::set_colour(cr, art::kMarkWhite);
    for (double k : {-1.0, -0.5, 0.5, 1.0}) art::fill_circle(cr, {p.x + k * full, p.y}, 4.2);

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(COURSE_ARROW, canvas);
}

void draw_to_from(art::ModuleArt& artwork, int id, bool up) {
    art::Canvas canvas = artwork.canvas(id);
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double apex = up ? 2 : h - 2, base = up ? h - 3 : 3;
    cairo_move_to(cr, w / 2, apex);
    cairo_line_to(cr, w - 2, base);
    cairo_line_to(cr, 2, base);
    cairo_close_path(cr);
    art::set_colour(cr, art::kMarkWhite);
    cairo_fill(cr);
    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(id, canvas);
}

void draw_deviation_bar(art::ModuleArt& artwork) {
    art::Canvas canvas = artwork.canvas(DEVIATION_BAR);
    cairo_t* cr = canvas.cr();
    const auto& bar = artwork.element_as<ELEMENT_SPRITE>(GAUGE, DEVIATION_BAR);
    const double scale = bar.texture_scale_x;  // texture pixels per gauge pixel
    const art::Point c{canvas.width() / 2.0, canvas.height() / 2.0};
    // 6 gauge pixels wide, reaching up and down to the course arrow's shaft.
    const double half_width = 3 * scale, half_length = 58 * scale;
    art::set_colour(cr, kYellow);
    cairo_rectangle(cr, c.x - half_width, c.y - half_length, 2 * half_width, 2 * half_length);
    cairo_fill(cr);
    artwork.save(DEVIATION_BAR, canvas);
}

void draw_deviation_window(art::ModuleArt& artwork) {
    art::Canvas canvas = artwork.canvas(DEVIATION_WINDOW);
    cairo_t* cr = canvas.cr();
    const auto& bar = artwork.element_as<ELEMENT_SPRITE>(GAUGE, DEVIATION_BAR);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    art::set_colour(cr, art::kOpening);
    art::fill_circle(cr, WINDOW_OPENING_CENTRE, WINDOW_OPENING_RADIUS);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);

    // The aircraft symbol on the instrument's centre (the point the bar turns about).
    const art::Point a{bar.header.offset.x - bar.header.position.x + 0.0,
                       bar.header.offset.y - bar.header.position.y + 0.0};
    // Outlined in dark paint so it stands apart from the yellow bar passing under it.
    cairo_rectangle(cr, a.x - 2.5, a.y - 20, 5, 46);  // fuselage
    cairo_rectangle(cr, a.x - 28, a.y - 3, 56, 5);    // wings
    cairo_rectangle(cr, a.x - 10, a.y + 21, 20, 4);   // tail
    art::set_colour(cr, 24, 24, 24);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    art::set_colour(cr, kSymbolYellow);
    cairo_fill(cr);

    // Lubber marks at the nose and the tail, at the edge of the opening.
    art::set_colour(cr, art::kMarkWhite);
    const double top = WINDOW_OPENING_CENTRE.y - WINDOW_OPENING_RADIUS;
    const double bottom = WINDOW_OPENING_CENTRE.y + WINDOW_OPENING_RADIUS;
    cairo_rectangle(cr, a.x - 1, top + 2, 2, 8);
    cairo_rectangle(cr, a.x - 1, bottom - 10, 2, 8);
    cairo_fill(cr);

    art::snap_dark_pixels(canvas, 3, 1);
    artwork.save(DEVIATION_WINDOW, canvas);
}

void draw_glideslope_pointer(art::ModuleArt& artwork) {
    art::Canvas canvas = artwork.canvas(GLIDESLOPE_POINTER);
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    cairo_move_to(cr, w - 1, (h - 1) / 2.0 + 0.5);
    cairo_line_to(cr, 1, 1);
    cairo_line_to(cr, 1, h - 1);
    cairo_close_path(cr);
    art::set_colour(cr, kYellow);
    cairo_fill(cr);
    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(GLIDESLOPE_POINTER, canvas);
}

// A red-and-white striped flag with its letters on a white plate, one letter a line when
// `stacked`.
void draw_flag(art::ModuleArt& artwork, int id, const std::string& letters, bool stacked) {
    art::Canvas canvas = artwork.canvas(id);
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    art::striped_rect(cr, 0.5, 0.5, w - 1, h - 1, 5, kFlagRed, art::kMarkWhite);
    art::set_colour(cr, 20, 20, 20);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);

    const double plate_w = stacked ? w - 6 : w - 4;
    const double plate_h = stacked ? 20.0 * letters.size() + 4 : 17;
    const art::Point c{w / 2, h / 2};
    art::set_colour(cr, art::kMarkWhite);
    cairo_rectangle(cr, c.x - plate_w / 2, c.y - plate_h / 2, plate_w, plate_h);
    cairo_fill(cr);
    art::set_colour(cr, 20, 20, 20);
    if (stacked) {
        for (std::size_t i = 0; i < letters.size(); ++i)
            art::condensed_text(cr, {c.x, c.y - plate_h / 2 + 12 + 20.0 * i}, 17,
                                letters.substr(i, 1));
    } else {
        art::condensed_text(cr, c, 13, letters);
    }
    artwork.save(id, canvas);
}

void draw_knob(art::ModuleArt& artwork, int id) {
    art::Canvas canvas = artwork.canvas(id);
    cairo_t* cr = canvas.cr();
    const art::Point c = art::pivot_of(needle(artwork, id).header);
    const double r = std::fmin(c.x, c.y) - 2;
    art::ribbed_knob(cr, c, r);
    // The mark at twelve o'clock turns with the knob's value.
    art::set_colour(cr, art::kMarkWhite);
    art::radial_tick(cr, c, -90, r * 0.2, r * 0.74, 3);
    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(id, canvas);
}

void draw_hsi(art::ModuleArt& artwork) {
    draw_bezel(artwork);
    draw_card(artwork);
    draw_rim_marker(artwork);
    draw_course_arrow(artwork);
    draw_to_from(artwork, TO_ARROW, true);
    draw_to_from(artwork, FROM_ARROW, false);
    draw_deviation_bar(artwork);
    draw_deviation_window(artwork);
    draw_glideslope_pointer(artwork);
    draw_flag(artwork, GLIDESLOPE_FLAG, "GS", true);
    draw_flag(artwork, NAV_FLAG, "NAV", false);
    draw_knob(artwork, LEFT_KNOB);
    draw_knob(artwork, RIGHT_KNOB);
}

}  // namespace

ART_FOR("Tarvic0", "hsi", draw_hsi);
