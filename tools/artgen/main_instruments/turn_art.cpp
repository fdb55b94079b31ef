// Artwork of Tarvic0's "Turn": the dial face with the inclinometer tube, the ball, the flag
// window and its OFF flag, and the aircraft symbol.
//
// The face's marks come from the symbol's own turn table: the wings-level marks where its row of
// value 0 points (and opposite), the R mark where the right wing points on the row just after it
// (a standard-rate right turn), the L mark where the left wing points on the row just before it
// (a standard-rate left turn). The tube follows the ball's centre as the host places it over the
// ball position's full travel: sideways by the slider's x scale, up by the module's own height
// callback. The symbol's wings lie along +x from its pivot, as a table needle's picture must.
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "art.h"

namespace {

constexpr int FACE = 337;
constexpr int BALL = 338;
constexpr int FLAG_WINDOW = 339;
constexpr int OFF_FLAG = 340;
constexpr int AIRCRAFT = 341;

const char* const GAUGE = "Turn";

// The host's ball position runs from -127 to 127.
constexpr double BALL_FULL_TRAVEL = 127;

constexpr double BALL_RADIUS = 12;

// The marks lie just beyond the symbol's wing tips.
constexpr double MARK_INNER = 104;
constexpr double MARK_OUTER = 124;

constexpr art::Colour kTubeFluid{214, 212, 200};
constexpr art::Colour kBallBlack{28, 28, 30};
constexpr art::Colour kFlagWindow{22, 22, 24};

struct Turn {
    ELEMENT_NEEDLE& aircraft;
    ELEMENT_SLIDER& ball;
    art::Box ball_box;  // where the ball's bitmap stands at rest
    art::Box flag_box;
};

// Where the ball's centre stands for a ball position: its bitmap's centre moved by the offsets
// the host applies, the position times the x scale sideways and the module's height callback
// times the y scale up.
art::Point ball_centre(const Turn& t, double position) {
    const VarValue saved = t.ball.source_var_y.var_value;
    set_var_float64(t.ball.source_var_y.var_value, position);
    const double rise = t.ball.update_y_cb(&t.ball) * t.ball.scale_y;
    t.ball.source_var_y.var_value = saved;
    const art::Point rest = t.ball_box.centre();
    return {rest.x + position * t.ball.scale_x, rest.y + rise};
}

// The values of the table rows either side of the wings-level row (0): standard-rate left and
// right.
std::pair<double, double> standard_rates(const ELEMENT_NEEDLE& n) {
    for (std::uint32_t i = 1; i + 1 < n.nonlinearity_count; ++i)
        if (n.nonlinearity[i].value == 0)
            return {n.nonlinearity[i - 1].value, n.nonlinearity[i + 1].value};
    throw std::runtime_error("turn table without a wings-level row between two others");
}

// The ball's curved tube over its full travel, with the two reference wires a ball's width apart
// at its centre.
void tube(cairo_t* cr, const Turn& t) {
    std::vector<art::Point> path;
    for (double p = -BALL_FULL_TRAVEL; p <= BALL_FULL_TRAVEL; p += 1)
        path.push_back(ball_centre(t, p));
    const auto stroke = [&](double width, art::Colour c) {
        cairo_new_path(cr);
        for (const art::Point& p : path) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, width);
        art::set_colour(cr, c);
        cairo_stroke(cr);
    };
    stroke(2 * BALL_RADIUS + 8, {70, 70, 72});  // the tube's glass edge
    stroke(2 * BALL_RADIUS + 4, kTubeFluid);
    const art::Point centre = ball_centre(t, 0);
    for (double side : {-1.0, 1.0})
        art::solid_rect(cr,
                        {std::round(centre.x + side * (BALL_RADIUS + 2)) - 1,
                         centre.y - BALL_RADIUS - 3, 2, 2 * BALL_RADIUS + 6},
                        {20, 20, 20});
}

void face(art::Canvas& c, const Turn& t) {
    cairo_t* cr = c.cr();
    const ELEMENT_NEEDLE& n = t.aircraft;
    const art::Point pivot = art::position_of(n.header);
    const double r_outer = c.radius_about(pivot);
    art::round_dial(cr, pivot, r_outer, r_outer - 8);

    // Wings-level marks either side, the standard-rate marks below them with their letters.
    const double level = art::needle_angle(n, 0);
    const auto [left_rate, right_rate] = standard_rates(n);
    const double right = art::needle_angle(n, right_rate);
    const double left = art::needle_angle(n, left_rate) + 180;  // the left wing's tip
    for (double angle : {level, level + 180, right, left})
        art::radial_tick(cr, pivot, angle, MARK_INNER, MARK_OUTER, 5);
    const double letter_radius = (MARK_INNER + MARK_OUTER) / 2;
    for (const auto& [angle, letter] : {std::pair{right, "R"}, {left, "L"}}) {
        const art::Point mark = art::polar(pivot, letter_radius, angle);
        art::label(cr, letter, {mark.x, mark.y + 20}, 17);
    }

    art::label(cr, "TURN COORDINATOR", {pivot.x, pivot.y - 80}, 14);
    tube(cr, t);
    const double below_tube = ball_centre(t, 0).y + BALL_RADIUS + 6;
    art::label(cr, "2 MIN.", {pivot.x, below_tube + 14}, 13);
    art::label(cr, "NO PITCH INFORMATION", {pivot.x, below_tube + 34}, 9,
               {.colour = {200, 200, 196}, .font = art::Font::Condensed});

    // A metal frame round the flag window, which the flag icon fills.
    art::solid_rect(cr, t.flag_box.inset(-2), {96, 96, 100});
}

// The ball: a dark glossy sphere at the centre of its bitmap.
void ball(art::Canvas& c) {
    const art::Point centre = c.centre();
    cairo_pattern_t* gloss =
        cairo_pattern_create_radial(centre.x - 4, centre.y - 5, 1, centre.x, centre.y, BALL_RADIUS);
    art::add_stop(gloss, 0, {150, 150, 154});
    art::add_stop(gloss, 0.35, {54, 54, 58});
    art::add_stop(gloss, 1, kBallBlack);
    art::fill_circle(c.cr(), centre, BALL_RADIUS, gloss);
}

// The aircraft seen from behind, wings level along the pivot's row: the wings tapering to their
// tips at the picture's ends, the fuselage's round section on the pivot, the fin above it and the
// tailplane across the fin.
void aircraft(art::Canvas& c, art::Point pivot) {
    cairo_t* cr = c.cr();
    const double left_tip = 1.5, right_tip = c.width() - 1.5;
    cairo_new_path(cr);
    cairo_move_to(cr, left_tip, pivot.y - 2.5);
    cairo_line_to(cr, pivot.x, pivot.y - 5.5);
    cairo_line_to(cr, right_tip, pivot.y - 2.5);
    cairo_line_to(cr, right_tip, pivot.y + 2.5);
    cairo_line_to(cr, pivot.x, pivot.y + 5.5);
    cairo_line_to(cr, left_tip, pivot.y + 2.5);
    cairo_close_path(cr);
    art::rounded_rect(cr, {pivot.x - 27, pivot.y - 21, 54, 6}, 3);  // tailplane
    cairo_move_to(cr, pivot.x - 5, pivot.y);                        // fin
    cairo_line_to(cr, pivot.x - 2.5, 2.5);
    cairo_line_to(cr, pivot.x + 2.5, 2.5);
    cairo_line_to(cr, pivot.x + 5, pivot.y);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, pivot.x, pivot.y, 10, 0, 2 * std::numbers::pi);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    art::set_colour(cr, {40, 40, 40});
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    art::set_colour(cr, art::kWhite);
    cairo_fill(cr);
    art::fill_circle(cr, pivot, 3.5, {40, 40, 40});
}

void draw_turn(art::ModuleArt& a) {
    auto& ball_slider = a.element<ELEMENT_SLIDER>(GAUGE, BALL);
    const auto& flag = a.element<ELEMENT_ICON>(GAUGE, FLAG_WINDOW);
    const Turn t{
        .aircraft = a.element<ELEMENT_NEEDLE>(GAUGE, AIRCRAFT),
        .ball = ball_slider,
        .ball_box = a.placed(ball_slider.header),
        .flag_box = a.placed(flag.header),
    };
    a.draw(FACE, [&](art::Canvas& c) { face(c, t); });
    a.draw(BALL, ball);
    a.draw(FLAG_WINDOW, [](art::Canvas& c) {
        art::solid_rect(c.cr(), c.box(), kFlagWindow);
        art::solid_rect(c.cr(), {0, 0, static_cast<double>(c.width()), 2}, {8, 8, 8});
    });
    a.draw(OFF_FLAG, [](art::Canvas& c) {
        art::solid_rect(c.cr(), c.box(), art::kFlagRed);
        art::label(c.cr(), "OFF", c.centre(), 11, {.font = art::Font::Condensed});
    });
    a.draw(AIRCRAFT, [&](art::Canvas& c) { aircraft(c, art::pivot_of(t.aircraft.header)); });
}

}  // namespace

ART_FOR("Tarvic0", "Turn", draw_turn);
