// Artwork of the panel-window gauges: the blank pad most of them show (all key, so the gauge
// draws nothing), and the three icon buttons: "ToggleIcon"'s orange E button over its red power
// button, "ToggleIconVFR"'s the same in darker colours, and "ToggleRadio"'s white X.
#include "art.h"

namespace {

constexpr int BLANK = 352;
constexpr int ICONS = 354;
constexpr int RADIO_X = 356;
constexpr int ICONS_VFR = 358;

// The two buttons' rows in the icon column: the E button and the power button, black between.
constexpr art::Box E_BUTTON{1, 1, 16, 16};
constexpr art::Box POWER_BUTTON{1, 36, 16, 16};

struct ButtonColours {
    art::Colour e_cap, power_cap, e_letter, power_symbol;
};
constexpr ButtonColours kBright{{236, 124, 24}, {205, 30, 30}, {24, 20, 16}, art::kWhite};
constexpr ButtonColours kDarker{{150, 78, 16}, {122, 20, 20}, {20, 16, 12}, {176, 176, 172}};

void icon_column(art::Canvas& c, const ButtonColours& colours) {
    cairo_t* cr = c.cr();
    art::push_button(cr, E_BUTTON, false, colours.e_cap);
    art::label(cr, "E", E_BUTTON.centre(), 11, {.colour = colours.e_letter});
    art::push_button(cr, POWER_BUTTON, false, colours.power_cap);
    art::power_symbol(cr, {POWER_BUTTON.centre().x - 0.5, POWER_BUTTON.centre().y}, 4.5, 1.6,
                      colours.power_symbol);
}

void white_x(art::Canvas& c) {
    cairo_t* cr = c.cr();
    const art::Box b = c.box().inset(7);
    art::set_colour(cr, art::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, b.x, b.y);
    cairo_line_to(cr, b.right(), b.bottom());
    cairo_move_to(cr, b.right(), b.y);
    cairo_line_to(cr, b.x, b.bottom());
    cairo_stroke(cr);
}

void draw_blank(art::ModuleArt& a) {
    a.draw(BLANK, [](art::Canvas&) {});
}
void draw_icons(art::ModuleArt& a) {
    a.draw(ICONS, [](art::Canvas& c) { icon_column(c, kBright); });
}
void draw_icons_vfr(art::ModuleArt& a) {
    a.draw(ICONS_VFR, [](art::Canvas& c) { icon_column(c, kDarker); });
}
void draw_radio_x(art::ModuleArt& a) {
    a.draw(RADIO_X, white_x);
}

}  // namespace

ART_FOR("Solmen2", "Toggle10", draw_blank);
ART_FOR("Solmen2", "ToggleIcon", draw_icons);
ART_FOR("Solmen2", "ToggleIconVFR", draw_icons_vfr);
ART_FOR("Solmen2", "ToggleRadio", draw_radio_x);
