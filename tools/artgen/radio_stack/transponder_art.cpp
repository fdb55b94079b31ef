// Artwork of "RadioTrans", the transponder: the face with the four code windows and their knobs,
// the IDENT button and the mode legends; the code digit strip and its window; the lit reply lamp;
// the mode knob in its five positions. Windows, knobs, lamp and legends are placed from the
// gauge's own element and mouse records.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "radio_art.h"

namespace {

using namespace radio_art;

constexpr const char* GAUGE = "RadioTrans";
constexpr int FACE = 0x110;
constexpr int DIGIT_STRIP = 0x111;
constexpr int LAMP = 0x113;
constexpr int MODE_KNOB = 0x115;

// The mode knob's positions, one image each, and where its index points for each.
constexpr const char* MODE_NAMES[] = {"OFF", "SBY", "ON", "ALT", "TEST"};
constexpr double MODE_ANGLES[] = {-110, -55, 0, 55, 110};
constexpr int MODES = 5;

struct Point {
    double x, y;
};

struct Layout {
    std::vector<ELEMENT_MOVING_IMAGE*> digits;  // left to right
    int window_w, window_h;
    std::vector<art::MouseArea> digit_knobs;  // the areas sending key events, left to right
    ELEMENT_ICON* lamp;
    Point lamp_centre;  // inside the lamp picture
    ELEMENT_ICON* mode_knob;
    Point knob_centre;  // in gauge pixels
    double knob_radius;
};

Layout layout(const art::ModuleArt& art) {
    Layout l{};
    l.digits = art::elements_showing_as<ELEMENT_MOVING_IMAGE>(art, GAUGE, DIGIT_STRIP);
    std::sort(l.digits.begin(), l.digits.end(),
              [](auto* a, auto* b) { return a->header.position.x < b->header.position.x; });
    l.window_w = art.bitmap(DIGIT_STRIP + 1).width;
    l.window_h = art.bitmap(DIGIT_STRIP + 1).height;

    std::vector<art::MouseArea> mode_halves;
    for (const art::MouseArea& a : art::mouse_areas(art, GAUGE)) {
        if (a.rect->event_id != 0)
            l.digit_knobs.push_back(a);
        else if (a.rect->mouse_function.callback != nullptr)
            mode_halves.push_back(a);
    }
    std::sort(l.digit_knobs.begin(), l.digit_knobs.end(),
              [](const auto& a, const auto& b) { return a.x < b.x; });

    l.lamp = &art.element_as<ELEMENT_ICON>(GAUGE, LAMP);
    l.lamp_centre = {art.bitmap(LAMP).width / 2.0, art.bitmap(LAMP).height / 2.0};

    l.mode_knob = &art.element_as<ELEMENT_ICON>(GAUGE, MODE_KNOB);
    if (static_cast<int>(l.mode_knob->num_icons) != MODES || mode_halves.size() != 2)
        throw std::runtime_error("RadioTrans: the mode knob is not a five-position knob");
    // The knob sits between its two click halves, a little below the middle of its picture,
    // leaving room above for the ON legend under the lamp.
    const double left = std::min(mode_halves[0].x, mode_halves[1].x);
    const double right =
        std::max(mode_halves[0].x + mode_halves[0].w, mode_halves[1].x + mode_halves[1].w);
    const auto& knob_spec = art.bitmap(MODE_KNOB);
    l.knob_centre = {(left + right) / 2.0,
                     l.mode_knob->header.position.y + knob_spec.height / 2.0 + 2.5};
    l.knob_radius = 19;
    return l;
}

void draw_face(art::ModuleArt& art, const Layout& l) {
    art::Canvas canvas = art.canvas(FACE);
    cairo_t* cr = canvas.cr();
    face_plate(cr, canvas.width(), canvas.height(), 8);

    // Code windows, each over its knob.
    for (const ELEMENT_MOVING_IMAGE* d : l.digits)
        recess(cr, d->header.position.x - 2, d->header.position.y - 2, l.window_w + 4,
               l.window_h + 4);
    for (const art::MouseArea& k : l.digit_knobs)
        knob(cr, k.centre_x(), k.centre_y(), std::min(k.w, k.h) / 2.0 - 3, 0, false);

    const double code_left = l.digits.front()->header.position.x;
    const double code_right = l.digit_knobs.back().x + l.digit_knobs.back().w;
    legend(cr, (code_left + code_right) / 2, l.digits.front()->header.position.y / 2.0 + 1, 12,
           "TRANSPONDER");
    legend(cr, (code_left + code_right) / 2, canvas.height() - 16, 8, "CODE SELECT");

    // The IDENT push button in the margin left of the code knobs (it has no mouse area).
    const double ident_x = code_left / 2.0;
    const double ident_y = l.digit_knobs.front().centre_y();
    legend(cr, ident_x, ident_y - 21, 8, "IDENT");
    set(cr, {24, 24, 26});
    rounded_rect(cr, ident_x - 16, ident_y - 10, 34, 22, 3);
    cairo_fill(cr);
    cairo_pattern_t* cap = cairo_pattern_create_linear(0, ident_y - 11, 0, ident_y + 10);
    cairo_pattern_add_color_stop_rgb(cap, 0, 0.80, 0.80, 0.78);
    cairo_pattern_add_color_stop_rgb(cap, 1, 0.55, 0.55, 0.53);
    cairo_set_source(cr, cap);
    rounded_rect(cr, ident_x - 17, ident_y - 11, 34, 21, 3);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    legend(cr, ident_x, ident_y - 0.5, 9, "IDT", true, {30, 30, 32});

    // The reply lamp dark; the lit picture covers it.
    const double lamp_x = l.lamp->header.position.x + l.lamp_centre.x;
    const double lamp_y = l.lamp->header.position.y + l.lamp_centre.y;
    set(cr, {22, 22, 24});
    cairo_arc(cr, lamp_x, lamp_y, 12, 0, 6.2832);
    cairo_fill(cr);
    set(cr, AMBER_DARK);
    cairo_arc(cr, lamp_x, lamp_y, 8.5, 0, 6.2832);
    cairo_fill(cr);
    legend(cr, lamp_x - 32, lamp_y, 8, "REPLY");

    // Mode legends and their ticks around the knob.
    const Point c = l.knob_centre;
    for (int m = 0; m < MODES; ++m) {
        const double a = MODE_ANGLES[m];
        tick(cr, c.x, c.y, l.knob_radius + 2, l.knob_radius + 6, a);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 9);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, MODE_NAMES[m], &ext);
        // The legend's box clears the tick's end by a pixel or two whatever its direction.
        const double reach = l.knob_radius + 8 + std::abs(along_x(0, a, ext.width / 2)) +
                             std::abs(along_y(0, a, ext.height / 2));
        legend(cr, along_x(c.x, a, reach), along_y(c.y, a, reach), 9, MODE_NAMES[m]);
    }
    art.save(FACE, canvas);
}

void draw_digit_strip(art::ModuleArt& art, const Layout& l) {
    const ELEMENT_MOVING_IMAGE& d = *l.digits.front();
    std::vector<std::string> digits;
    for (int v = static_cast<int>(d.min_y); v <= static_cast<int>(d.max_y); ++v)
        digits.push_back(std::to_string(v));
    art::Canvas strip = art.canvas(DIGIT_STRIP);
    drum_strip(strip.cr(), strip.width(), strip.height(), digits, 19, "DejaVu Sans Condensed");
    art.save(DIGIT_STRIP, strip);

    art::Canvas window = art.canvas(DIGIT_STRIP + 1);
    strip_window(window.cr(), window.width(), window.height(), 1);
    art.save(DIGIT_STRIP + 1, window);
}

void draw_lamp(art::ModuleArt& art, const Layout& l) {
    art::Canvas canvas = art.canvas(LAMP);
    cairo_t* cr = canvas.cr();
    const Point c = l.lamp_centre;
    set(cr, {22, 22, 24});
    cairo_arc(cr, c.x, c.y, 12, 0, 6.2832);
    cairo_fill(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(c.x - 2.5, c.y - 3, 0, c.x, c.y, 9);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.97, 0.80);
    cairo_pattern_add_color_stop_rgb(glow, 0.45, AMBER_LIT.r / 255.0, AMBER_LIT.g / 255.0,
                                     AMBER_LIT.b / 255.0);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.80, 0.42, 0.05);
    cairo_set_source(cr, glow);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, c.x, c.y, 8.5, 0, 6.2832);
    cairo_fill(cr);
    art.save(LAMP, canvas);
}

void draw_mode_knob(art::ModuleArt& art, const Layout& l) {
    const double x = l.knob_centre.x - l.mode_knob->header.position.x;
    const double y = l.knob_centre.y - l.mode_knob->header.position.y;
    for (int m = 0; m < MODES; ++m) {
        art::Canvas canvas = art.canvas(MODE_KNOB + m);
        knob(canvas.cr(), x, y, l.knob_radius, MODE_ANGLES[m]);
        art.save(MODE_KNOB + m, canvas);
    }
}

void draw_transponder(art::ModuleArt& art) {
    const Layout l = layout(art);
    draw_face(art, l);
    draw_digit_strip(art, l);
    draw_lamp(art, l);
    draw_mode_knob(art, l);
}

}  // namespace

ART_FOR("RadioTarvic", "RadioTrans", draw_transponder);
