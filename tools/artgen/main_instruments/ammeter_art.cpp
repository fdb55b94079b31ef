// Artwork of Tarvic0's "Amps": the ammeter face, the pointer and the cover over its pivot.
//
// The pivot lies low on the face, where the cover hides it; the marks come from the pointer's
// own scale table about it, every 10 amperes from -60 to 60, long and numbered (without sign) at
// every 30, minus and plus beside the two ends. The pointer's bitmap starts 31 pixels out from
// the pivot and lies wholly on one side of the line through it (pivot (-31, 13) on a bitmap 10
// pixels high), so the blade runs along the bitmap's lower edge, as near that line as the
// picture allows, and its tip sits in the lower right corner.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 401;
constexpr int POINTER = 402;
constexpr int COVER = 403;

constexpr art::Colour kCover{46, 46, 49};

// The top edge of the cover: a level line this far above the pivot, so the pointer's root
// disappears under it at every value of the scale.
constexpr double COVER_ABOVE_PIVOT = 34;
constexpr double HOUSING_RADIUS = 30;

void draw_ammeter(art::ModuleArt& a) {
    const auto& needle = a.element<ELEMENT_NEEDLE>("Amps", POINTER);
    const art::Point pivot = art::position_of(needle.header);
    const double reach = a.bitmap(POINTER).width - needle.header.offset.x;  // the tip's radius

    a.draw(FACE, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        const double r_outer = c.radius_about(c.centre());
        art::round_dial(cr, c.centre(), r_outer, r_outer - 9);
        art::Scale scale = art::table_scale(needle);
        scale.step = 10;
        scale.long_every = scale.numeral_every = 30;
        scale.numeral = [](double amps) { return std::to_string(std::lround(std::abs(amps))); };
        scale.outer = reach + 4;
        scale.short_length = 12, scale.long_length = 22, scale.long_width = 4;
        scale.numeral_size = 19, scale.numeral_inset = 40;
        art::scale_marks(cr, pivot, scale);
        const double r_signs = scale.outer - scale.numeral_inset;
        art::label(cr, "\u2212", art::polar(pivot, r_signs, art::needle_angle(needle, -60) - 12),
                   26);
        art::label(cr, "+", art::polar(pivot, r_signs, art::needle_angle(needle, 60) + 12), 26);
        art::label(cr, "AMPERES", {pivot.x, pivot.y - COVER_ABOVE_PIVOT - 40}, 13);
    });

    a.draw(POINTER, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        const double w = c.width(), h = c.height();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h - 6.5);
        cairo_line_to(cr, w * 0.85, h - 4.5);
        cairo_line_to(cr, w - 0.5, h - 0.5);
        cairo_line_to(cr, w * 0.85, h - 0.5);
        cairo_line_to(cr, 0, h - 0.5);
        cairo_close_path(cr);
        art::set_colour(cr, art::kWhite);
        cairo_fill(cr);
    });

    // The cover: a plate over the face below a level edge, and the round housing of the pivot
    // rising from it; everything above stays key, so the face and pointer show.
    a.draw(COVER, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        const art::Point centre = c.centre();
        const double r = c.radius_about(centre) - 9;  // inside the bezel
        const double edge = pivot.y - COVER_ABOVE_PIVOT;
        const art::Box plate{0, edge, static_cast<double>(c.width()), c.height() - edge};
        cairo_save(cr);
        cairo_arc(cr, centre.x, centre.y, r, 0, 2 * M_PI);
        cairo_clip(cr);
        cairo_rectangle(cr, plate.x, plate.y, plate.w, plate.h);
        art::fill_vertical(cr, plate, art::shade(kCover, 1.4), art::shade(kCover, 0.7));
        art::solid_rect(cr, {plate.x, edge, plate.w, 1}, art::shade(kCover, 2.4));  // lit edge
        cairo_restore(cr);
        art::fill_circle(cr, pivot, HOUSING_RADIUS, art::shade(kCover, 0.8));
        art::hub(cr, pivot, HOUSING_RADIUS * 0.45);
    });
}

}  // namespace

ART_FOR("Tarvic0", "Amps", draw_ammeter);
