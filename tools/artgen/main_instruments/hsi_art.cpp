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
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "art.h"

namespace {

constexpr int BEZEL = 368;
constexpr int LEFT_KNOB = 370;
constexpr int RIGHT_KNOB = 371;
constexpr int TO_ARROW = 372;
constexpr int FROM_ARROW = 373;
constexpr int RIM_MARKER = 374;
constexpr int GLIDESLOPE_POINTER = 375;
constexpr int COURSE_ARROW = 376;
constexpr int CARD = 377;
constexpr int DEVIATION_BAR = 385;
constexpr int DEVIATION_WINDOW = DEVIATION_BAR + 1;
constexpr int GLIDESLOPE_FLAG = 390;
constexpr int NAV_FLAG = 391;

const char* const GAUGE = "hsi";

// The lateral deviation at full deflection, in the host's unit (its CDI runs from -127 to 127).
constexpr double FULL_DEFLECTION = 127;

// The deviation window's opening, in the window's own pixels: a circle of radius 90 about
// (127, 127).
constexpr art::Point WINDOW_OPENING_CENTRE{127, 127};
constexpr double WINDOW_OPENING_RADIUS = 90;

constexpr art::Colour kSymbolYellow{255, 226, 40};
constexpr art::Colour kLubberOrange{255, 140, 0};
constexpr art::Colour kLegendGrey{200, 200, 196};

// Everything the pictures are placed from.
struct Hsi {
    ELEMENT_NEEDLE& card;
    ELEMENT_SPRITE& bar;
    ELEMENT_SLIDER& glideslope;
    std::vector<ELEMENT_STRING*> readouts;  // course left, heading right
    ELEMENT_NEEDLE& left_knob;
    ELEMENT_NEEDLE& right_knob;
};

// The glideslope pointer's extreme value, from its own callback's clamp.
double glideslope_limit(ELEMENT_SLIDER& slider) {
    const VarValue saved = slider.source_var_y.var_value;
    set_var_float64(slider.source_var_y.var_value, 1e9);
    const double limit = slider.update_y_cb(&slider);
    slider.source_var_y.var_value = saved;
    return limit;
}

void bezel(art::Canvas& c, const art::ModuleArt& a, const Hsi& hsi) {
    cairo_t* cr = c.cr();
    const art::Point centre = art::position_of(hsi.card.header);
    const double r_card = art::pivot_of(hsi.card.header).x;
    art::instrument_case(cr, c.box(), 26);
    const double r_outer = c.radius_about(centre) - 4;
    art::round_dial(cr, centre, r_outer, r_outer - 8);

    // Fixed marks between the card and the bezel: the lubber mark at the top, index marks every
    // 45 degrees; at nine o'clock the glideslope scale stands instead.
    art::arrowhead(cr, art::polar(centre, r_card + 2, art::kUp), art::kDown, 20, 16, kLubberOrange);
    for (double angle : {art::kRight, art::kDown})
        art::arrowhead(cr, art::polar(centre, r_card + 3, angle), angle + 180, 12, 16, art::kWhite);
    for (double angle : {-45.0, 45.0, 135.0})
        art::radial_tick(cr, centre, angle, r_card + 4, r_card + 18, 3);

    // The glideslope scale: rings where the pointer's tip stands at half and full deflection, a
    // bar at the centre.
    const art::Box pointer = a.placed(hsi.glideslope.header);
    const art::Point tip{pointer.centre().x, pointer.y + (pointer.h - 1) / 2 + 0.5};
    const double full = glideslope_limit(hsi.glideslope) * hsi.glideslope.scale_y;
    art::set_colour(cr, art::kWhite);
    cairo_set_line_width(cr, 1.6);
    for (double k : {-1.0, -0.5, 0.5, 1.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, tip.x, tip.y + k * full, 3.5, 0, 2 * std::numbers::pi);
    }
    cairo_stroke(cr);
    art::solid_rect(cr, {tip.x - 7, tip.y - 1.5, 14, 3}, art::kWhite);

    // Labels: CRS left of the course readout, HDG right of the heading one; the knobs at the
    // lower corners in dark wells.
    const art::TextStyle grey{.colour = kLegendGrey};
    const ELEMENT_STRING& course = *hsi.readouts.front();
    const ELEMENT_STRING& heading = *hsi.readouts.back();
    art::label(cr, "CRS", {course.header.position.x - 23.0, course.header.position.y + 15.0}, 10,
               grey);
    art::label(
        cr, "HDG",
        {heading.header.position.x + heading.size.x + 23.0, heading.header.position.y + 15.0}, 10,
        grey);
    for (const auto& [knob, text, side] :
         {std::tuple<const ELEMENT_NEEDLE&, const char*, double>{hsi.left_knob, "CRS", 1},
          {hsi.right_knob, "HDG", -1}}) {
        const art::Point at = art::position_of(knob.header);
        const double r = art::pivot_of(knob.header).x;
        art::fill_circle(cr, at, r + 2, {16, 16, 17});
        art::label(cr, text, {at.x + side * (r + 16), at.y + 6}, 11, grey);
    }
}

void compass_card(art::Canvas& c) {
    const art::Point centre = c.centre();
    const double r = c.radius_about(centre);
    art::fill_circle(c.cr(), centre, r, {22, 22, 23});
    // North at the top: compass degrees run clockwise from twelve o'clock.
    art::scale_marks(c.cr(), centre,
                     {.angle = [](double degrees) { return degrees + art::kUp; },
                      .from = 0,
                      .to = 355,
                      .step = 5,
                      .long_every = 10,
                      .numeral_every = 30,
                      .numeral =
                          [](double degrees) {
                              const int d = static_cast<int>(std::lround(degrees));
                              return d % 90 ? std::to_string(d / 10)
                                            : std::string(1, "NESW"[d / 90]);
                          },
                      .outer = r - 1,
                      .short_length = 8,
                      .long_length = 14,
                      .short_width = 1.5,
                      .long_width = 2.4,
                      .numeral_size = 18,
                      .numeral_inset = 29,
                      .upright_at = art::kUp});
}

// Two yellow blocks with a notch between them, straddling the line up from the pivot, covering
// the card's marks.
void rim_marker(art::Canvas& c, art::Point pivot) {
    cairo_t* cr = c.cr();
    const double x = pivot.x, half = 11, depth = 14, notch = 6;
    cairo_move_to(cr, x - half, 1);
    cairo_line_to(cr, x - 4, 1);
    cairo_line_to(cr, x, 1 + notch);
    cairo_line_to(cr, x + 4, 1);
    cairo_line_to(cr, x + half, 1);
    cairo_line_to(cr, x + half, 1 + depth);
    cairo_line_to(cr, x - half, 1 + depth);
    cairo_close_path(cr);
    art::set_colour(cr, art::kYellow);
    cairo_fill_preserve(cr);
    art::set_colour(cr, {60, 45, 0});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The course arrow: head up to the top of the picture, the shaft broken where the deviation bar
// runs, the tail down to the bottom; deviation dots where the bar stands at half and full
// deflection.
void course_arrow(art::Canvas& c, art::Point p, const ELEMENT_SPRITE& bar) {
    cairo_t* cr = c.cr();
    const double head = p.y - 2, tail = c.height() - 3 - p.y;
    const double gap = 60, shaft = 7;
    art::arrowhead(cr, {p.x, p.y - head}, art::kUp, 26, 28, art::kYellow);
    art::solid_rect(cr, {p.x - shaft / 2, p.y - head + 26, shaft, head - 26 - gap}, art::kYellow);
    art::solid_rect(cr, {p.x - shaft / 2, p.y + gap, shaft, tail - gap}, art::kYellow);
    const double full = FULL_DEFLECTION * std::fabs(bar.scale_x);
    for (double k : {-1.0, -0.5, 0.5, 1.0})
        art::fill_circle(cr, {p.x + k * full, p.y}, 4.2, art::kWhite);
}

// The deviation bar texture: 6 gauge pixels wide, reaching up and down to the course arrow's
// shaft.
void deviation_bar(art::Canvas& c, const ELEMENT_SPRITE& bar) {
    const double scale = bar.texture_scale_x;  // texture pixels per gauge pixel
    const art::Point m = c.centre();
    const double half_width = 3 * scale, half_length = 58 * scale;
    art::solid_rect(c.cr(), {m.x - half_width, m.y - half_length, 2 * half_width, 2 * half_length},
                    art::kYellow);
}

// The window over the bar: the round opening, the aircraft symbol on the instrument's centre (the
// point the bar turns about) outlined so it stands apart from the bar under it, and lubber marks
// at the nose and the tail.
void deviation_window(art::Canvas& c, const ELEMENT_SPRITE& bar) {
    cairo_t* cr = c.cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    art::fill_circle(cr, WINDOW_OPENING_CENTRE, WINDOW_OPENING_RADIUS, art::kOpening);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);

    const art::Point at{bar.header.offset.x - bar.header.position.x + 0.0,
                        bar.header.offset.y - bar.header.position.y + 0.0};
    cairo_rectangle(cr, at.x - 2.5, at.y - 20, 5, 46);  // fuselage
    cairo_rectangle(cr, at.x - 28, at.y - 3, 56, 5);    // wings
    cairo_rectangle(cr, at.x - 10, at.y + 21, 20, 4);   // tail
    art::set_colour(cr, {24, 24, 24});
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    art::set_colour(cr, kSymbolYellow);
    cairo_fill(cr);

    for (double k : {-1.0, 1.0})
        art::radial_tick(cr, {at.x, WINDOW_OPENING_CENTRE.y}, art::kDown * k,
                         WINDOW_OPENING_RADIUS - 10, WINDOW_OPENING_RADIUS - 2, 2);
}

void draw_hsi(art::ModuleArt& a) {
    const Hsi hsi{
        .card = a.element<ELEMENT_NEEDLE>(GAUGE, CARD),
        .bar = a.element<ELEMENT_SPRITE>(GAUGE, DEVIATION_BAR),
        .glideslope = a.element<ELEMENT_SLIDER>(GAUGE, GLIDESLOPE_POINTER),
        .readouts = a.elements_showing<ELEMENT_STRING>(GAUGE, -1),
        .left_knob = a.element<ELEMENT_NEEDLE>(GAUGE, LEFT_KNOB),
        .right_knob = a.element<ELEMENT_NEEDLE>(GAUGE, RIGHT_KNOB),
    };
    const auto pivot = [&](int id) {
        return art::pivot_of(a.element<ELEMENT_NEEDLE>(GAUGE, id).header);
    };
    a.draw(BEZEL, [&](art::Canvas& c) { bezel(c, a, hsi); });
    a.draw(CARD, compass_card);
    a.draw(RIM_MARKER, [&](art::Canvas& c) { rim_marker(c, pivot(RIM_MARKER)); });
    a.draw(COURSE_ARROW, [&](art::Canvas& c) { course_arrow(c, pivot(COURSE_ARROW), hsi.bar); });
    a.draw(TO_ARROW, [](art::Canvas& c) {
        art::arrowhead(c.cr(), {c.width() / 2.0, 2}, art::kUp, c.height() - 5, c.width() - 4,
                       art::kWhite);
    });
    a.draw(FROM_ARROW, [](art::Canvas& c) {
        art::arrowhead(c.cr(), {c.width() / 2.0, c.height() - 2.0}, art::kDown, c.height() - 5,
                       c.width() - 4, art::kWhite);
    });
    a.draw(DEVIATION_BAR, [&](art::Canvas& c) { deviation_bar(c, hsi.bar); });
    a.draw(
        DEVIATION_WINDOW, [&](art::Canvas& c) { deviation_window(c, hsi.bar); },
        art::Fringe::Opening);
    a.draw(GLIDESLOPE_POINTER, [](art::Canvas& c) {
        art::arrowhead(c.cr(), {c.width() - 1.0, c.height() / 2.0}, art::kRight, c.width() - 2,
                       c.height() - 2, art::kYellow);
    });
    a.draw(GLIDESLOPE_FLAG, [](art::Canvas& c) { art::striped_flag(c, "GS"); });
    a.draw(NAV_FLAG, [](art::Canvas& c) { art::striped_flag(c, "NAV"); });
    // The knob faces: the mark at twelve o'clock turns with the knob's value.
    for (int id : {LEFT_KNOB, RIGHT_KNOB})
        a.draw(id, [&](art::Canvas& c) {
            const art::Point p = pivot(id);
            art::knob(c.cr(), p, std::fmin(p.x, p.y) - 2, art::kUp, false);
        });
}

}  // namespace

ART_FOR("Tarvic0", "hsi", draw_hsi);
