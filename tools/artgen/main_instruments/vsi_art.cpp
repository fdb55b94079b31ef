// Artwork of Tarvic0's "Vsi": the dial face and the pointer.
//
// The marks come from the pointer's own scale table: every 100 ft/min from the table's lowest
// value to its highest, long at every 500, numbered in hundreds of feet per minute (20 down
// through 0 to 20 up). The pointer points along +x from its pivot, as a table needle must.
#include <cmath>
#include <string>

#include "art.h"

namespace {

constexpr int FACE = 0x100;
constexpr int POINTER = 0x101;

void draw_face(art::ModuleArt& artwork, const ELEMENT_NEEDLE& needle) {
    art::Canvas canvas = artwork.canvas(FACE);
    cairo_t* cr = canvas.cr();
    const art::Point centre = art::position_of(needle.header);

    // The largest round dial that fits around the pivot.
    const double r_outer = std::fmin(std::fmin(centre.x, canvas.width() - 1 - centre.x),
                                     std::fmin(centre.y, canvas.height() - 1 - centre.y));
    const double r_face = r_outer - 8;
    art::round_dial(cr, centre, r_outer, r_face);

    const double lowest = needle.nonlinearity[0].value;
    const double highest = needle.nonlinearity[needle.nonlinearity_count - 1].value;
    const double r_ticks = r_face - 6;
    art::set_colour(cr, art::kMarkWhite);
    const int first = static_cast<int>(std::lround(std::fmin(lowest, highest) / 100));
    const int last = static_cast<int>(std::lround(std::fmax(lowest, highest) / 100));
    for (int hundreds = first; hundreds <= last; ++hundreds) {
        const double angle = art::needle_angle(needle, hundreds * 100.0);
        const bool major = hundreds % 5 == 0;
        art::radial_tick(cr, centre, angle, major ? r_ticks - 32 : r_ticks - 24, r_ticks,
                         major ? 3.5 : 2);
        if (major) {
            const art::Point at = art::polar(centre, r_ticks - 50, angle);
            art::centred_text(cr, at.x, at.y, 21, std::to_string(std::abs(hundreds)), true);
        }
    }

    // UP on the climb side and DOWN on the descent side of the scale's two ends at three o'clock;
    // the legends above and below the pivot.
    art::centred_text(cr, centre.x + 40, centre.y - 16, 12, "UP", true);
    art::centred_text(cr, centre.x + 40, centre.y + 16, 12, "DOWN", true);
    art::centred_text(cr, centre.x - 6, centre.y - 40, 12, "VERTICAL", true);
    art::centred_text(cr, centre.x - 6, centre.y - 25, 12, "SPEED", true);
    art::centred_text(cr, centre.x - 6, centre.y + 27, 10, "100 FEET", true);
    art::centred_text(cr, centre.x - 6, centre.y + 40, 10, "PER MINUTE", true);

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(FACE, canvas);
}

void draw_pointer(art::ModuleArt& artwork, const ELEMENT_NEEDLE& needle) {
    art::Canvas canvas = artwork.canvas(POINTER);
    cairo_t* cr = canvas.cr();
    const art::Point pivot = art::pivot_of(needle.header);
    const double length = canvas.width() - 1 - pivot.x;
    const double half_height = std::fmin(pivot.y, canvas.height() - 1 - pivot.y);

    art::set_colour(cr, art::kMarkWhite);
    art::pointer_shape(cr, pivot, length, 6, pivot.x * 0.55, 5);
    art::hub(cr, pivot, half_height);

    art::snap_dark_pixels(canvas, 4, 0);
    artwork.save(POINTER, canvas);
}

void draw_vsi(art::ModuleArt& artwork) {
    const auto& needle = artwork.element_as<ELEMENT_NEEDLE>("Vsi", POINTER);
    draw_face(artwork, needle);
    draw_pointer(artwork, needle);
}

}  // namespace

ART_FOR("Tarvic0", "Vsi", draw_vsi);
