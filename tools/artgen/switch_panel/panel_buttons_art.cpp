// Artwork of the panel-light buttons "SWpanellight", "SWpanel0" and "SWpanel1", which share their
// pictures: a round chrome push button, out when off and pressed in when on, over a frame of key
// colour.
#include "art.h"

namespace {

void draw_panel_buttons(art::ModuleArt& a) {
    const ELEMENT_HEADER& frame = *a.gauge("SWpanellight").elements_list[0];
    const int OUT = frame.next_element[0]->image_id;
    a.draw(frame.image_id, [](art::Canvas&) {});
    for (const bool pressed : {false, true})
        a.draw(OUT + (pressed ? 1 : 0), [pressed](art::Canvas& c) {
            art::round_push_button(c.cr(), c.centre(), c.width() / 2.0 - 4, pressed);
        });
}

}  // namespace

ART_FOR("Solmen4", "SWpanellight", draw_panel_buttons);
