// Artwork of "Egt": the exhaust gas temperature dial, its two pointers and the lower face.
//
// The pointers pivot low on the dial, behind the lower face. The upper face carries the arc of
// marks the white pointer's scale table points at, every 25 °F from 500 to 1700, long at every
// 100, without numerals; the lower face is the same dial below a straight plate edge, with the
// EGT and 25°F/DIV. legends and the reference knob where its click areas are. The plate edge
// lies below the pointers' visible blades and above where both begin, so it hides their roots.
#include <cmath>
#include <numbers>
#include <string>

#include "art.h"

namespace {

constexpr const char* GAUGE = "Egt";
constexpr double BEZEL = 9;
constexpr double MARKS_OUTER = 138;  // from the pivot; the white pointer reaches 145
constexpr double PLATE_TOP = 172;    // the lower face's edge, in gauge rows
constexpr art::Colour kPlate{34, 34, 37};
constexpr art::Colour kReference{176, 212, 40};
constexpr art::Colour kLegend{228, 228, 222};

void draw_egt(art::ModuleArt& a) {
    const ELEMENT_HEADER& root = *a.gauge(GAUGE).elements_list[0];
    const auto& egt = *reinterpret_cast<const ELEMENT_NEEDLE*>(root.next_element[0]);
    const auto& reference = *reinterpret_cast<const ELEMENT_NEEDLE*>(egt.header.next_element[0]);
    const ELEMENT_HEADER& lower = *reference.header.next_element[0];
    const art::Point pivot = art::position_of(egt.header);
    const art::Box knob = a.mouse_group(GAUGE, 0xAB1D);

    const auto dial = [](art::Canvas& c) {
        art::round_dial(c.cr(), c.centre(), c.radius_about(c.centre()),
                        c.radius_about(c.centre()) - BEZEL);
    };
    a.draw(root.image_id, [&](art::Canvas& c) {
        dial(c);
        art::Scale scale = art::table_scale(egt);
        scale.step = 25;
        scale.long_every = 100;
        scale.numeral_every = 100000;
        scale.numeral = [](double) { return std::string(); };
        scale.outer = MARKS_OUTER;
        scale.short_length = 9, scale.long_length = 17;
        scale.short_width = 1.6, scale.long_width = 3;
        art::scale_marks(c.cr(), pivot, scale);
    });
    a.draw(egt.header.image_id, [&](art::Canvas& c) {
        art::pointer(c, art::pivot_of(egt.header), {.width = 9, .tail = 0});
    });
    a.draw(reference.header.image_id, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        const double mid = art::pivot_of(reference.header).y;
        art::rounded_rect(cr, {0.5, mid - 2.5, c.width() - 1.0, 5}, 2);
        art::set_colour(cr, kReference);
        cairo_fill_preserve(cr);
        art::set_colour(cr, {50, 60, 20});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    a.draw(lower.image_id, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_rectangle(cr, 0, PLATE_TOP, c.width(), c.height() - PLATE_TOP);
        cairo_clip(cr);
        dial(c);
        const double r_face = c.radius_about(c.centre()) - BEZEL;
        cairo_arc(cr, c.centre().x, c.centre().y, r_face, 0, 2 * std::numbers::pi);
        art::set_colour(cr, kPlate);
        cairo_fill(cr);
        cairo_restore(cr);
        // The plate's lit edge across the face.
        const double half = std::sqrt(r_face * r_face - std::pow(PLATE_TOP - c.centre().y, 2));
        art::solid_rect(cr, {c.centre().x - half, PLATE_TOP, 2 * half, 2}, {92, 92, 96});
        art::label(cr, "EGT", {knob.x - 48, knob.y + 12}, 24, {.colour = kLegend});
        art::label(cr, "25°F/DIV.", {knob.right() + 44, knob.y + 12}, 12,
                   {.colour = kLegend, .font = art::Font::Condensed});
        art::label(cr, "REF", {knob.centre().x, knob.bottom() + 12}, 10,
                   {.colour = kReference, .font = art::Font::Condensed});
        art::knob(cr, knob.centre(), knob.w / 2 - 3, art::kUp);
    });
}

}  // namespace

ART_FOR("Solmen7", "Egt", draw_egt);
