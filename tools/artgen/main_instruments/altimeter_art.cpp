// Artwork of Tarvic0's "Altimetro": the face, the three pointers, the pressure card and its
// window.
//
// The face's marks sit where the pointers' scale table points (0 to 9, a mark every 20 ft of the
// hundreds pointer). The numerals and ALT keep clear of the pressure readout: SolmenVFR's stands
// at the top of the dial, over 9, 0 and 1, which its face leaves out.
//
// The card's marks are placed by the module's own card callback: the mark of a setting lies where
// the callback's rotation brings it to the window, so the window shows the current setting; the
// card carries the settings over which the callback turns it.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr int FACE = 304;
constexpr int TEN_THOUSANDS = 305;
constexpr int THOUSANDS = 306;
constexpr int HUNDREDS = 307;
constexpr int CARD = 309;
constexpr int CARD_WINDOW = CARD + 1;
constexpr std::uint32_t KNOB_HELP_ID = 0xAB08;

const char* const GAUGE = "Altimetro";

// The card's rotation (degrees counterclockwise) for a setting, from the module's card callback.
double card_rotation(ELEMENT_SPRITE& card, double setting) {
    const VarValue saved = card.source_var_0.var_value;
    set_var_float64(card.source_var_0.var_value, setting);
    const double degrees = card.update_0_cb(&card) * card.scale_0;
    card.source_var_0.var_value = saved;
    return degrees;
}

// Settings in hundredths of an inch of mercury over which the card turns, with their rotations.
std::map<int, double> card_settings(ELEMENT_SPRITE& card) {
    std::map<int, double> all;
    for (int hundredths = 2000; hundredths <= 4000; ++hundredths)
        all[hundredths] = card_rotation(card, hundredths / 100.0);
    std::map<int, double> turning;
    for (int hundredths = 2001; hundredths < 4000; ++hundredths) {
        const double here = all[hundredths];
        if (std::fabs(here - all[hundredths - 1]) > 1e-6 ||
            std::fabs(here - all[hundredths + 1]) > 1e-6)
            turning[hundredths] = here;
    }
    return turning;
}

// Where the card shows: its centre and the window in the gauge, the direction from the centre to
// the window and the gauge radii of the window's near and far edges.
struct CardGeometry {
    art::Point centre;
    art::Box window;
    double direction = 0;
    double r_near = 0, r_far = 0;
};

CardGeometry card_geometry(const art::ModuleArt& a, const ELEMENT_SPRITE& card) {
    CardGeometry g{.centre = art::pivot_of(card.header), .window = a.placed(card.header, true)};
    const art::Point middle = g.window.centre();
    const double dx = middle.x - g.centre.x, dy = middle.y - g.centre.y;
    g.direction = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    g.r_near = std::hypot(dx, dy) - g.window.w / 2;
    g.r_far = std::hypot(dx, dy) + g.window.w / 2;
    return g;
}

void face(art::Canvas& c, const ELEMENT_NEEDLE& hundreds, const CardGeometry& card,
          const art::Box& knob, const std::vector<art::Box>& readouts) {
    cairo_t* cr = c.cr();
    art::Scale scale = art::table_scale(hundreds);
    scale.from = 0, scale.to = 980, scale.step = 20;
    scale.long_every = scale.numeral_every = 100;
    scale.numeral = [](double feet) { return std::to_string(std::lround(feet / 100)); };
    scale.numeral_size = 24;
    scale.clear_of = readouts;
    art::dial_face(c, hundreds, scale, 3);
    const art::Point centre = art::position_of(hundreds.header);

    // The cut-out behind the pressure window: a dark recess in a metal frame, which shows round
    // the window's opening.
    art::solid_rect(cr, card.window.inset(-1), {78, 78, 80});
    art::solid_rect(cr, card.window.inset(2), {6, 6, 6});
    art::label(cr, "IN HG", {card.window.x - 16, card.window.centre().y}, 8);

    // ALT under the numerals at twelve o'clock or, where the pressure readout stands over them,
    // under the readout; the legends each beside a small picture of its pointer.
    const art::Point alt = art::first_clear_place(
        cr, "ALT", {{centre.x, centre.y - 84}, {centre.x, centre.y - 72}}, 13, readouts);
    art::label(cr, "ALT", alt, 13);
    const struct {
        const char* text;
        double length, width;
    } legends[] = {{"100 FEET", 26, 3}, {"1000 FEET", 20, 6}, {"10000 FEET", 14, 11}};
    for (int i = 0; i < 3; ++i) {
        const double y = centre.y + 34 + 16 * i;
        art::blade_path(cr, {centre.x - 58, y}, legends[i].length, legends[i].width, 0,
                        art::Blade::Tapered);
        art::set_colour(cr, art::kWhite);
        cairo_fill(cr);
        art::label(cr, legends[i].text, {centre.x - 26, y}, 11, {.align = art::Align::Left});
    }

    // The pressure-setting knob where its click areas are: left half down, right half up.
    const art::Point k = knob.centre();
    const double r = std::fmin(knob.w, knob.h) / 2 - 3;
    art::knob(cr, k, r);
    art::labels(cr, k,
                {{"BARO", 0, -r * 0.38, 8},
                 {"\u2212", -r * 0.38, r * 0.22, 15},
                 {"+", r * 0.38, r * 0.22, 15}});
    art::radial_tick(cr, k, art::kDown, -r * 0.1, r * 0.6, 1, {150, 150, 150});
}

void card_face(art::Canvas& c, ELEMENT_SPRITE& card, const CardGeometry& g) {
    const art::Point tc = c.centre();
    const double scale = card.texture_scale_x;  // texture pixels per gauge pixel
    const double r_card = std::fmin(tc.x, tc.y) - 0.5;
    art::fill_circle(c.cr(), tc, r_card, {24, 24, 24});  // dark: black would be see-through

    // In texture pixels: marks along the window's far edge, numbers between them and the near
    // edge. A setting's mark lies `rotation` clockwise from the window, so it comes to the window
    // when the card turns by `rotation` counterclockwise.
    const std::map<int, double> settings = card_settings(card);
    const double r_far = std::fmin(g.r_far * scale, r_card) - 3;
    const double r_text = (g.r_near * scale + 2 + r_far - 8) / 2;
    art::scale_marks(c.cr(), tc,
                     {.angle =
                          [&](double hundredths) {
                              const auto it =
                                  settings.find(static_cast<int>(std::lround(hundredths)));
                              return it == settings.end() ? NAN : g.direction + it->second;
                          },
                      .from = 2000,
                      .to = 4000,
                      .step = 2,
                      .long_every = 10,
                      .numeral_every = 10,
                      .numeral =
                          [](double v) {
                              const long hundredths = std::lround(v);
                              return std::to_string(hundredths / 100) + "." +
                                     std::to_string(hundredths / 10 % 10);
                          },
                      .outer = r_far,
                      .short_length = 5,
                      .long_length = 8,
                      .short_width = 1.4,
                      .long_width = 2.2,
                      .numeral_size = 10,
                      .numeral_inset = r_far - r_text,
                      .upright_at = g.direction});
}

// The window: the opening inside a two-pixel rim, the index on the row of the card's centre
// pointing in (sharp-edged, so no blend with the opening or the outside takes a key colour).
void card_window(art::Canvas& c, const CardGeometry& g) {
    art::solid_rect(c.cr(), c.box().inset(2), art::kOpening);
    cairo_set_antialias(c.cr(), CAIRO_ANTIALIAS_NONE);
    art::arrowhead(c.cr(), {c.width() - 8.0, g.centre.y - g.window.y + 0.5}, art::kLeft, 8, 10,
                   art::kWhite);
}

void draw_altimeter(art::ModuleArt& a) {
    auto& card = a.element<ELEMENT_SPRITE>(GAUGE, CARD);
    const auto& hundreds = a.element<ELEMENT_NEEDLE>(GAUGE, HUNDREDS);
    const CardGeometry g = card_geometry(a, card);
    const art::Box knob = a.mouse_group(GAUGE, KNOB_HELP_ID);
    a.draw(FACE, [&](art::Canvas& c) { face(c, hundreds, g, knob, a.readout_boxes(FACE)); });
    a.draw(CARD, [&](art::Canvas& c) { card_face(c, card, g); });
    a.draw(
        CARD_WINDOW, [&](art::Canvas& c) { card_window(c, g); }, art::Fringe::Opening);
    const struct {
        int id;
        art::Pointer look;
    } pointers[] = {
        {HUNDREDS, {.width = 5, .hub = true}},
        {THOUSANDS, {.width = 11}},
        {TEN_THOUSANDS, {.width = 26, .tail = 0.7, .blade = art::Blade::Wedge}},
    };
    for (const auto& p : pointers)
        a.draw(p.id, [&](art::Canvas& c) {
            art::pointer(c, art::pivot_of(a.element<ELEMENT_NEEDLE>(GAUGE, p.id).header), p.look);
        });
}

// SolmenVFR's altimeter shows the same bitmaps, drawn from its own records.
void draw_solmenvfr_altimeter(art::ModuleArt& a) {
    draw_altimeter(a);
}

}  // namespace

ART_FOR("Tarvic0", "Altimetro", draw_altimeter);
ART_FOR("SolmenVFR", "Altimetro", draw_solmenvfr_altimeter);
