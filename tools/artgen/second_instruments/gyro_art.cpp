// Artwork of TarvicM's "Gyro": the instrument face behind the glass, the compass card, the card's
// round window with the aircraft outline, and the heading marker.
//
// Everything is placed from the gauge's records: the card's centre and scale from the sprite, the
// window's circle about the sprite's centre, the knobs where their mouse groups are, the marker
// about its pivot. The card is drawn with N up and the headings running clockwise; the host turns
// it counterclockwise by the heading, which brings the current heading to the top.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int GLASS = 384;
constexpr int CARD = 385;
constexpr int CARD_WINDOW = CARD + 1;
constexpr int MARKER = 388;
constexpr std::uint32_t LEFT_KNOB_HELP_ID = 0xAB35;
constexpr std::uint32_t RIGHT_KNOB_HELP_ID = 0xAB33;

const char* const GAUGE = "Gyro";

// The window's circle in the gauge: the card shows inside it.
constexpr art::Point kWindowCentre{152.5, 150.5};
constexpr double kWindowRadius = 134.5;

constexpr art::Colour kOutline{219, 219, 207};
constexpr art::Colour kCase{20, 20, 22};
constexpr art::Colour kCard{26, 26, 28};

// The face: a black case, a bezel ring round the window with index marks every 45 degrees (the
// one at the top larger), the dark well the card turns in, and the two knobs in the lower
// corners.
void glass(art::Canvas& c, const art::Box& left_knob, const art::Box& right_knob) {
    cairo_t* cr = c.cr();
    art::instrument_case(cr, c.box().inset(1), 18);
    art::round_dial(cr, kWindowCentre, kWindowRadius + 12, kWindowRadius - 1, kCase);
    for (int i = 0; i < 8; ++i) {
        const double angle = art::kUp + 45 * i;
        const art::Point tip = art::polar(kWindowCentre, kWindowRadius + 1, angle);
        art::arrowhead(cr, tip, angle + 180, i == 0 ? 9 : 6, i == 0 ? 12 : 7,
                       i == 0 ? art::Colour{255, 140, 0} : art::kWhite);
    }
    for (const art::Box& k : {left_knob, right_knob})
        art::knob(cr, k.centre(), std::fmin(k.w, k.h) / 2 - 3);
    art::label(cr, "HDG", {right_knob.centre().x - 46, right_knob.centre().y + 8}, 10);
}

// The card, in texture pixels about the texture's centre: marks every 5 degrees, long every 10,
// the cardinal letters and the tens of degrees every 30, upright at the top and turning with
// their marks.
void card(art::Canvas& c) {
    cairo_t* cr = c.cr();
    const art::Point centre = c.centre();
    const double r = std::fmin(centre.x, centre.y) - 0.5;
    art::fill_circle(cr, centre, r, kCard);  // dark: black would be see-through
    art::scale_marks(cr, centre,
                     {.angle = [](double heading) { return art::kUp + heading; },
                      .from = 0,
                      .to = 355,
                      .step = 5,
                      .long_every = 10,
                      .numeral_every = 30,
                      .numeral =
                          [](double heading) {
                              const long h = std::lround(heading);
                              switch (h) {
                                  case 0:
                                      return std::string("N");
                                  case 90:
                                      return std::string("E");
                                  case 180:
                                      return std::string("S");
                                  case 270:
                                      return std::string("W");
                                  default:
                                      return std::to_string(h / 10);
                              }
                          },
                      .outer = r - 3,
                      .short_length = 9,
                      .long_length = 16,
                      .short_width = 2,
                      .long_width = 3,
                      .numeral_size = 24,
                      .numeral_inset = 38,
                      .upright_at = art::kUp});
}

// The window: the card's circle opened, and the aircraft seen from above over its centre, nose
// up, in the outline colour.
void window(art::Canvas& c, art::Point window_origin, art::Point card_centre) {
    cairo_t* cr = c.cr();
    const art::Point circle = {kWindowCentre.x - window_origin.x,
                               kWindowCentre.y - window_origin.y};
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    art::fill_circle(cr, circle, kWindowRadius, art::kOpening);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    const art::Point p = {card_centre.x - window_origin.x, card_centre.y - window_origin.y};
    cairo_new_path(cr);
    art::rounded_rect(cr, {p.x - 4, p.y - 34, 8, 64}, 4);   // fuselage
    art::rounded_rect(cr, {p.x - 34, p.y - 10, 68, 9}, 3);  // wings
    art::rounded_rect(cr, {p.x - 14, p.y + 20, 28, 6}, 3);  // tailplane
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    art::set_colour(cr, kOutline);
    cairo_fill(cr);
}

// The marker: a white block with a V notch, at the top of its bitmap, the card's rim.
void marker(art::Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 1);
    cairo_line_to(cr, w / 2 - 5, 1);
    cairo_line_to(cr, w / 2, 8);
    cairo_line_to(cr, w / 2 + 5, 1);
    cairo_line_to(cr, w - 2, 1);
    cairo_line_to(cr, w - 2, 15);
    cairo_line_to(cr, 2, 15);
    cairo_close_path(cr);
    art::set_colour(cr, art::kWhite);
    cairo_fill_preserve(cr);
    art::set_colour(cr, {60, 60, 60});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void draw_gyro(art::ModuleArt& a) {
    const auto& sprite = a.element<ELEMENT_SPRITE>(GAUGE, CARD);
    const art::Box window_box = a.placed(sprite.header, true);
    const art::Point card_centre = art::pivot_of(sprite.header);
    const art::Box left = a.mouse_group(GAUGE, LEFT_KNOB_HELP_ID);
    const art::Box right = a.mouse_group(GAUGE, RIGHT_KNOB_HELP_ID);
    a.draw(GLASS, [&](art::Canvas& c) { glass(c, left, right); });
    a.draw(CARD, card);
    a.draw(
        CARD_WINDOW,
        [&](art::Canvas& c) {
            window(c, {window_box.x, window_box.y}, card_centre);
        },
        art::Fringe::Opening);
    a.draw(MARKER, marker);
}

}  // namespace

ART_FOR("TarvicM", "Gyro", draw_gyro);
