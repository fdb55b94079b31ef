// Artwork of "ElevadorTrim" and "RudderTrim": the elevator trim's dark slot with its white bar, and
// the rudder trim's white marker over an area of key colour.
//
// The slot carries a white mark beside the bar's neutral place (trim 0) and grey marks at trim
// -0.2 and 0.2, where the slider puts the bar's middle.
#include "art.h"

namespace {

constexpr art::Colour kSlot{30, 30, 33};
constexpr art::Colour kSlotFloor{16, 16, 18};
constexpr art::Colour kMarkGrey{130, 130, 130};

void draw_elevator_indicator(art::ModuleArt& a) {
    const ELEMENT_HEADER& root = *a.gauge("ElevadorTrim").elements_list[0];
    const auto& bar = *reinterpret_cast<const ELEMENT_SLIDER*>(root.next_element[0]);
    const int BAR = bar.header.image_id;
    const double bar_height = a.bitmap(BAR).height;
    const double bar_width = a.bitmap(BAR).width;
    const auto middle_at = [&](double trim) {
        return bar.header.position.y + bar.scale_y * trim + bar_height / 2;
    };
    a.draw(root.image_id, [&](art::Canvas& c) {
        cairo_t* cr = c.cr();
        art::solid_rect(cr, c.box(), kSlot);
        art::solid_rect(cr, c.box().inset(2), kSlotFloor);
        // Marks in the column the bar leaves free.
        const double free = c.width() - bar_width;
        for (double trim : {-0.2, 0.2})
            art::solid_rect(cr, {bar_width, middle_at(trim) - 1, free, 2}, kMarkGrey);
        art::solid_rect(cr, {bar_width - 1, middle_at(0) - 1, free + 1, 2}, art::kWhite);
    });
    a.draw(BAR, [](art::Canvas& c) {
        art::solid_rect(c.cr(), c.box(), {200, 200, 198});
        art::solid_rect(c.cr(), c.box().inset(1), art::kWhite);
    });
}

void draw_rudder_indicator(art::ModuleArt& a) {
    const ELEMENT_HEADER& root = *a.gauge("RudderTrim").elements_list[0];
    a.draw(root.image_id, [](art::Canvas&) {});
    a.draw(root.next_element[0]->image_id, [](art::Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, c.width(), 0);
        cairo_line_to(cr, c.width() / 2.0, c.height());
        cairo_close_path(cr);
        art::set_colour(cr, art::kWhite);
        cairo_fill(cr);
    });
}

}  // namespace

ART_FOR("Solmen7", "ElevadorTrim", draw_elevator_indicator);
ART_FOR("Solmen7", "RudderTrim", draw_rudder_indicator);
