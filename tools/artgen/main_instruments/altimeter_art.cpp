// Artwork of Tarvic0's "Altimetro": the face, the three pointers, the pressure card and its
// window.
//
// The face's marks sit where the pointers' scale table points (0 to 9, a mark every 20 ft of the
// hundreds pointer). The card's marks are placed by the module's own card callback: the mark of a
// setting lies where the callback's rotation brings it to the window, so the window shows the
// current setting; the card carries the settings over which the callback turns it.
#include <cmath>
#include <map>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 0x130;
constexpr int TEN_THOUSANDS = 0x131;
constexpr int THOUSANDS = 0x132;
constexpr int HUNDREDS = 0x133;
constexpr int CARD = 0x135;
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

struct CardGeometry {
    art::Point centre;     // the card's centre in the gauge
    art::Box window;       // the window in the gauge
    double direction = 0;  // from the card's centre to the window, degrees clockwise
    double r_near = 0;     // gauge radii of the window's near and far edges
    double r_far = 0;
};

CardGeometry card_geometry(const art::ModuleArt& artwork, const ELEMENT_SPRITE& card) {
    CardGeometry g;
    g.centre = art::pivot_of(card.header);
    const auto& window = artwork.bitmap(CARD_WINDOW);
    g.window = {static_cast<double>(card.header.position.x),
                static_cast<double>(card.header.position.y), static_cast<double>(window.width),
                static_cast<double>(window.height)};
    const art::Point middle = g.window.centre();
    const double dx = middle.x - g.centre.x, dy = middle.y - g.centre.y;
    g.direction = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    const double distance = std::hypot(dx, dy);
    g.r_near = distance - g.window.w / 2;
    g.r_far = distance + g.window.w / 2;
    return g;
}

// A small picture of a pointer, for the legends.
void legend_pointer(cairo_t* cr, art::Point root, double length, double width) {
    art::pointer_shape(cr, root, length, width, 0, width);
}

void draw_face(art::ModuleArt& artwork, const ELEMENT_NEEDLE& hundreds, const CardGeometry& card) {
    art::Canvas canvas = artwork.canvas(FACE);
    cairo_t* cr = canvas.cr();
    const art::Point centre = art::position_of(hundreds.header);
    const double r_outer = std::fmin(std::fmin(centre.x, canvas.width() - 1 - centre.x),
                                     std::fmin(centre.y, canvas.height() - 1 - centre.y));
    const double r_face = r_outer - 8;
    art::round_dial(cr, centre, r_outer, r_face);

    // The cut-out behind the pressure window: a dark recess in a metal frame, which shows round
    // the window's opening.
    const art::Box& w = card.window;
    art::set_colour(cr, 78, 78, 80);
    cairo_rectangle(cr, w.x - 1, w.y - 1, w.w + 2, w.h + 2);
    cairo_fill(cr);
    art::set_colour(cr, 6, 6, 6);
    cairo_rectangle(cr, w.x + 2, w.y + 2, w.w - 4, w.h - 4);
    cairo_fill(cr);

    // One mark every 20 ft of the hundreds pointer, long at every 100, numbered 0 to 9.
    const double r_ticks = r_face - 3;
    art::set_colour(cr, art::kMarkWhite);
    for (int feet = 0; feet < 1000; feet += 20) {
        const double angle = art::needle_angle(hundreds, feet);
        const bool major = feet % 100 == 0;
        art::radial_tick(cr, centre, angle, major ? r_ticks - 15 : r_ticks - 8, r_ticks,
                         major ? 3.5 : 1.8);
        if (major) {
            const art::Point at = art::polar(centre, r_ticks - 30, angle);
            art::centred_text(cr, at.x, at.y, 24, std::to_string(feet / 100), true);
        }
    }

    art::centred_text(cr, centre.x, centre.y - 84, 13, "ALT", true);
    // The legends, each beside a small picture of its pointer.
    const char* const legends[] = {"100 FEET", "1000 FEET", "10000 FEET"};
    const double lengths[] = {26, 20, 14};
    const double widths[] = {3, 6, 11};
    for (int i = 0; i < 3; ++i) {
        const double y = centre.y + 34 + 16 * i;
        art::set_colour(cr, art::kMarkWhite);
        legend_pointer(cr, {centre.x - 58, y}, lengths[i], widths[i]);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 11);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, legends[i], &ext);
        cairo_move_to(cr, centre.x - 26, y - ext.height / 2 - ext.y_bearing);
        cairo_show_text(cr, legends[i]);
    }
    // Beside the window: the unit of the card.
    art::centred_text(cr, w.x - 16, w.centre().y, 8, "IN HG", true);

    // The pressure-setting knob where its click areas are: left half down, right half up.
    const art::Box knob = art::mouse_group_box(artwork.gauge(GAUGE), KNOB_HELP_ID);
    const art::Point k = knob.centre();
    const double r_knob = std::fmin(knob.w, knob.h) / 2 - 3;
    art::ribbed_knob(cr, k, r_knob);
    art::set_colour(cr, art::kMarkWhite);
    art::centred_text(cr, k.x, k.y - r_knob * 0.38, 8, "BARO", true);
    art::centred_text(cr, k.x - r_knob * 0.38, k.y + r_knob * 0.22, 15, "\u2212", true);
    art::centred_text(cr, k.x + r_knob * 0.38, k.y + r_knob * 0.22, 15, "+", true);
    art::set_colour(cr, 150, 150, 150);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, k.x, k.y - r_knob * 0.1);
    cairo_line_to(cr, k.x, k.y + r_knob * 0.6);
    cairo_stroke(cr);

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(FACE, canvas);
}

// A pointer bitmap: white, outlined in dark paint so the pointers stay apart where they cross.
void draw_pointer(art::ModuleArt& artwork, const ELEMENT_NEEDLE& needle, double root_width,
                  double tail_fraction, bool wedge, bool with_hub) {
    const int id = needle.header.image_id;
    art::Canvas canvas = artwork.canvas(id);
    cairo_t* cr = canvas.cr();
    const art::Point pivot = art::pivot_of(needle.header);
    const double length = canvas.width() - 1.5 - pivot.x;
    const double half_height = std::fmin(pivot.y, canvas.height() - 1 - pivot.y);

    cairo_new_path(cr);
    if (wedge) {
        // Short and wide: a broad blade widest at half its length.
        const double half = std::fmin(root_width / 2, half_height - 1);
        cairo_move_to(cr, pivot.x - pivot.x * tail_fraction, pivot.y - half * 0.35);
        cairo_line_to(cr, pivot.x + length * 0.45, pivot.y - half);
        cairo_line_to(cr, pivot.x + length, pivot.y);
        cairo_line_to(cr, pivot.x + length * 0.45, pivot.y + half);
        cairo_line_to(cr, pivot.x - pivot.x * tail_fraction, pivot.y + half * 0.35);
        cairo_close_path(cr);
    } else {
        const double tail = pivot.x * tail_fraction;
        cairo_move_to(cr, pivot.x - tail, pivot.y - root_width * 0.35);
        cairo_line_to(cr, pivot.x, pivot.y - root_width / 2);
        cairo_line_to(cr, pivot.x + length * 0.86, pivot.y - root_width * 0.38);
        cairo_line_to(cr, pivot.x + length, pivot.y);
        cairo_line_to(cr, pivot.x + length * 0.86, pivot.y + root_width * 0.38);
        cairo_line_to(cr, pivot.x, pivot.y + root_width / 2);
        cairo_line_to(cr, pivot.x - tail, pivot.y + root_width * 0.35);
        cairo_close_path(cr);
    }
    art::set_colour(cr, art::kMarkWhite);
    cairo_fill_preserve(cr);
    art::set_colour(cr, 40, 40, 40);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (with_hub) art::hub(cr, pivot, half_height);

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(id, canvas);
}

void draw_card(art::ModuleArt& artwork, ELEMENT_SPRITE& card, const CardGeometry& g) {
    art::Canvas canvas = artwork.canvas(CARD);
    cairo_t* cr = canvas.cr();
    const art::Point tc{canvas.width() / 2.0, canvas.height() / 2.0};
    const double scale = card.texture_scale_x;  // texture pixels per gauge pixel
    const double r_card = std::fmin(tc.x, tc.y) - 0.5;

    // Dark card; black would be see-through.
    art::set_colour(cr, 24, 24, 24);
    art::fill_circle(cr, tc, r_card);

    // In texture pixels: marks along the window's far edge, numbers between them and the near
    // edge.
    const double r_far = std::fmin(g.r_far * scale, r_card) - 3;
    const double r_near = g.r_near * scale + 2;
    const double r_mark = r_far - 8;
    const double r_text = (r_near + r_mark) / 2;
    const double text_size = 10;
    for (const auto& [hundredths, rotation] : card_settings(card)) {
        if (hundredths % 2 != 0) continue;
        const bool tenth = hundredths % 10 == 0;
        // A mark at `rotation` clockwise from the window comes to the window when the card turns
        // by `rotation` counterclockwise.
        cairo_save(cr);
        cairo_translate(cr, tc.x, tc.y);
        cairo_rotate(cr, rotation * 3.14159265358979323846 / 180.0);
        art::set_colour(cr, art::kMarkWhite);
        art::radial_tick(cr, {0, 0}, g.direction, tenth ? r_mark : r_far - 5, r_far,
                         tenth ? 2.2 : 1.4);
        if (tenth) {
            const std::string text =
                std::to_string(hundredths / 100) + "." + std::to_string(hundredths / 10 % 10);
            const art::Point at = art::polar({0, 0}, r_text, g.direction);
            art::centred_text(cr, at.x, at.y, text_size, text, true);
        }
        cairo_restore(cr);
    }

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(CARD, canvas);
}

void draw_card_window(art::ModuleArt& artwork, const CardGeometry& g) {
    art::Canvas canvas = artwork.canvas(CARD_WINDOW);
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();

    // The opening in the key colour, without anti-aliasing so only the opening is RGB(1, 1, 1);
    // round it the face's frame shows.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    art::set_colour(cr, art::kOpening);
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_fill(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);

    // The index: a white triangle over the marks on the row of the card's centre, pointing in
    // (sharp-edged, so no blend with the opening or the outside takes a key colour).
    const double row = g.centre.y - g.window.y;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    art::set_colour(cr, art::kMarkWhite);
    cairo_move_to(cr, w, row - 4.5);
    cairo_line_to(cr, w - 8, row + 0.5);
    cairo_line_to(cr, w, row + 5.5);
    cairo_close_path(cr);
    cairo_fill(cr);

    artwork.save(CARD_WINDOW, canvas);
}

void draw_altimeter(art::ModuleArt& artwork) {
    auto& card = artwork.element_as<ELEMENT_SPRITE>(GAUGE, CARD);
    const auto& hundreds = artwork.element_as<ELEMENT_NEEDLE>(GAUGE, HUNDREDS);
    const CardGeometry geometry = card_geometry(artwork, card);
    draw_face(artwork, hundreds, geometry);
    draw_card(artwork, card, geometry);
    draw_card_window(artwork, geometry);
    draw_pointer(artwork, hundreds, 5, 0.6, false, true);
    draw_pointer(artwork, artwork.element_as<ELEMENT_NEEDLE>(GAUGE, THOUSANDS), 11, 0.6, false,
                 false);
    draw_pointer(artwork, artwork.element_as<ELEMENT_NEEDLE>(GAUGE, TEN_THOUSANDS), 26, 0.7, true,
                 false);
}

}  // namespace

ART_FOR("Tarvic0", "Altimetro", draw_altimeter);
