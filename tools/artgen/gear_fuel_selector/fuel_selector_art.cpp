// Artwork of "PanelFuel", the fuel selector: a black placard headed FUEL SELECTOR, a round well
// under the handle, and an arrow at each of the three selector zones pointing out from the well
// towards its legend (LEFT TANK 32 GAL at the upper left, RIGHT TANK 32 GAL at the upper right,
// OFF at the lower left); an X close mark on a small key at the upper right. The handle, a red
// tapered bar on a black hub with a white index line, in its three pictures: at OFF, at LEFT TANK
// and at RIGHT TANK. Arrows, legends and the handle are placed from the gauge's records: each
// arrow at the centre of the zone that sends its key event, the handle about its icon's centre.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr const char* GAUGE = "PanelFuel";
constexpr int PLACARD = 256;
constexpr int HANDLE = 322;  // at OFF; at LEFT TANK and RIGHT TANK the next two images

constexpr std::uint32_t KEY_FUEL_LEFT = 0x101A5;
constexpr std::uint32_t KEY_FUEL_OFF = 0x101A3;
constexpr std::uint32_t KEY_FUEL_RIGHT = 0x101A6;

constexpr art::Colour PLACARD_BLACK{22, 22, 24};
constexpr art::Colour HANDLE_RED{178, 30, 26};

struct Zone {
    std::uint32_t key;
    std::vector<std::string> legend;  // one line each
    art::Box box;
};

struct Layout {
    art::Box handle;  // the handle's picture in the gauge
    std::vector<Zone> zones;
    art::Box close_mark;
};

Layout layout(const art::ModuleArt& a) {
    Layout l{.handle = a.placed(a.element<ELEMENT_ICON>(GAUGE, HANDLE).header),
             .zones = {{KEY_FUEL_OFF, {"OFF"}, {}},
                       {KEY_FUEL_LEFT, {"LEFT TANK", "32 GAL"}, {}},
                       {KEY_FUEL_RIGHT, {"RIGHT TANK", "32 GAL"}, {}}}};
    int found = 0, callbacks = 0;
    for (const art::MouseArea& area : a.mouse_areas(GAUGE)) {
        if (area.rect->event_id == 0) {
            l.close_mark = area.box;
            ++callbacks;
            continue;
        }
        for (Zone& z : l.zones)
            if (z.key == area.rect->event_id) z.box = area.box, ++found;
    }
    if (found != 3 || callbacks != 1)
        throw std::runtime_error("PanelFuel: expected three selector zones and one close mark");
    return l;
}

// The direction from the handle's pivot to a zone's centre.
double direction(art::Point pivot, const art::Box& zone) {
    const art::Point c = zone.centre();
    return std::atan2(c.y - pivot.y, c.x - pivot.x) * 180 / M_PI;
}

void placard(art::Canvas& c, const Layout& l) {
    cairo_t* cr = c.cr();
    const art::Box plate = c.box().inset(1);
    art::set_colour(cr, PLACARD_BLACK);
    art::rounded_rect(cr, plate, 14);
    cairo_fill(cr);
    art::set_colour(cr, art::kWhite);
    cairo_set_line_width(cr, 2);
    art::rounded_rect(cr, plate.inset(5), 10);
    cairo_stroke(cr);

    // The well the handle turns in.
    const art::Point pivot = l.handle.centre();
    const double well = std::min(l.handle.w, l.handle.h) / 2 - 6;
    art::fill_circle(cr, pivot, well + 3, {70, 70, 72});
    art::fill_circle(cr, pivot, well, {12, 12, 13});

    // An arrow out of the well towards each zone's legend, over the zone's centre.
    for (const Zone& z : l.zones) {
        const double d = direction(pivot, z.box);
        const double reach = std::hypot(z.box.centre().x - pivot.x, z.box.centre().y - pivot.y);
        const art::Point tip = art::polar(pivot, reach + 22, d);
        const art::Point tail = art::polar(pivot, well + 8, d);
        art::set_colour(cr, art::kWhite);
        cairo_set_line_width(cr, 5);
        cairo_move_to(cr, tail.x, tail.y);
        const art::Point shaft = art::polar(pivot, reach + 8, d);
        cairo_line_to(cr, shaft.x, shaft.y);
        cairo_stroke(cr);
        art::arrowhead(cr, tip, d, 18, 18, art::kWhite);

        // The legend beyond the tip, kept on the plate and clear of the close mark.
        const double size = z.legend.size() == 1 ? 18 : 13;
        double width = 0;
        for (const std::string& line : z.legend)
            width = std::max(width, art::label_extent(cr, line, size).x);
        const double line_gap = size * 1.25;
        const double height = line_gap * static_cast<double>(z.legend.size());
        art::Point centre = art::polar(tip, 24, d);
        const double right_limit =
            centre.y - height / 2 < l.close_mark.bottom() ? l.close_mark.x - 8 : plate.right() - 12;
        centre.x = std::clamp(centre.x, plate.x + 12 + width / 2, right_limit - width / 2);
        centre.y =
            std::clamp(centre.y, plate.y + 12 + height / 2, plate.bottom() - 12 - height / 2);
        for (std::size_t i = 0; i < z.legend.size(); ++i)
            art::label(
                cr, z.legend[i],
                {centre.x, centre.y - height / 2 + line_gap * (static_cast<double>(i) + 0.5)},
                size);
    }

    // The heading along the top, between the plate's left edge and the close mark.
    art::label(cr, "FUEL SELECTOR", {(plate.x + l.close_mark.x) / 2, l.close_mark.centre().y + 4},
               17);

    // The close mark: an X on a small dark key.
    const art::Box key = l.close_mark;
    art::set_colour(cr, {60, 60, 63});
    art::rounded_rect(cr, key, 3);
    cairo_fill(cr);
    const art::Box x = {key.x + 5, key.centre().y - (key.w - 10) / 2, key.w - 10, key.w - 10};
    art::set_colour(cr, art::kWhite);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x.x, x.y);
    cairo_line_to(cr, x.right(), x.bottom());
    cairo_move_to(cr, x.right(), x.y);
    cairo_line_to(cr, x.x, x.bottom());
    cairo_stroke(cr);
}

// The handle pointing in the direction `d` about the picture's centre: a red bar tapering to its
// pointing end, a short blunt tail, a black hub and a white index line along the bar.
void handle(art::Canvas& c, double d) {
    cairo_t* cr = c.cr();
    const art::Point pivot = c.centre();
    const double reach = std::min(c.width(), c.height()) / 2.0 * 1.3;  // along a diagonal
    const art::Point tip = art::polar(pivot, reach, d);
    const art::Point tail = art::polar(pivot, reach * 0.42, d + 180);
    const double half = 15;
    const art::Point tail_l = art::polar(tail, half, d - 90),
                     tail_r = art::polar(tail, half, d + 90);
    const art::Point mid = art::polar(pivot, reach * 0.55, d);
    const art::Point mid_l = art::polar(mid, half * 0.8, d - 90),
                     mid_r = art::polar(mid, half * 0.8, d + 90);
    cairo_move_to(cr, tail_l.x, tail_l.y);
    cairo_line_to(cr, mid_l.x, mid_l.y);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_line_to(cr, mid_r.x, mid_r.y);
    cairo_line_to(cr, tail_r.x, tail_r.y);
    cairo_close_path(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(tail_l.x, tail_l.y, tail_r.x, tail_r.y);
    art::add_stop(light, 0, art::shade(HANDLE_RED, 1.3));
    art::add_stop(light, 1, art::shade(HANDLE_RED, 0.6));
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
    art::set_colour(cr, {60, 10, 8});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    art::knob(cr, pivot, 16, std::nullopt, false);
    const art::Point from = art::polar(pivot, 20, d), to = art::polar(pivot, reach - 12, d);
    art::set_colour(cr, art::kWhite);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
}

void draw_fuel_selector(art::ModuleArt& a) {
    const Layout l = layout(a);
    a.draw(PLACARD, [&](art::Canvas& c) { placard(c, l); });
    const art::Point pivot = l.handle.centre();
    for (std::size_t i = 0; i < l.zones.size(); ++i) {
        const double d = direction(pivot, l.zones[i].box);
        a.draw(HANDLE + static_cast<int>(i), [&](art::Canvas& c) { handle(c, d); });
    }
}

}  // namespace

ART_FOR("Solmen3", "PanelFuel", draw_fuel_selector);
