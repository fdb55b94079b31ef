// Artwork of "RadioAdf", the ADF receiver: the face with a dark recess under each readout (the
// host draws the frequency there), captioned USE and STBY/TIMER, an up and a down key on each of
// the four frequency step areas with the digit each column steps, the power knob's OFF, ON and
// PWR legends, and on the left, over the click that opens the ADF window, a pad carrying a small
// ADF bearing indicator; the power knob at OFF and at ON. Everything is placed from the gauge's own
// element and mouse records.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr const char* GAUGE = "RadioAdf";
constexpr int FACE = 330;
constexpr int POWER = 332;  // off; on the next image

// A power knob points left when off, up when on.
constexpr double POWER_RADIUS = 11.5;

// The readouts from the left, and the step columns from the left with the digit each steps.
constexpr const char* READOUT_CAPTIONS[] = {"USE", "STBY/TIMER"};
constexpr const char* STEP_CAPTIONS[] = {"100", "10", "1", ".1"};

struct StepColumn {
    art::Box up, down;
};

struct Layout {
    std::vector<art::Box> readouts;  // left to right
    std::vector<StepColumn> steps;   // left to right
    art::Box power;                  // the knob's picture in the gauge
    art::Box window_click;           // the area opening the ADF window
};

Layout layout(const art::ModuleArt& a) {
    Layout l{.power = a.placed(a.element<ELEMENT_ICON>(GAUGE, POWER).header)};
    for (const ELEMENT_STRING* s : a.elements_showing<ELEMENT_STRING>(GAUGE, -1))
        l.readouts.push_back(art::text_box(*s));
    const auto areas = a.mouse_areas(GAUGE);
    const auto groups = a.mouse_groups(GAUGE);
    if (l.readouts.size() != std::size(READOUT_CAPTIONS) || groups.size() != 1)
        throw std::runtime_error("RadioAdf: expected two readouts and one group of steps");
    // Each step column: the up area over the down area.
    for (const art::MouseArea& up : art::areas_inside(areas, groups.front().box)) {
        if (up.rect->cursor != CURSOR_UPARROW) continue;
        for (const art::MouseArea& down : art::areas_inside(areas, groups.front().box))
            if (down.rect->cursor == CURSOR_DOWNARROW && down.box.x == up.box.x)
                l.steps.push_back({up.box, down.box});
    }
    // The window click is the hand area that calls back.
    int windows = 0;
    for (const art::MouseArea& area : areas)
        if (area.rect->cursor == CURSOR_HAND && area.rect->mouse_function.callback != nullptr) {
            l.window_click = area.box;
            ++windows;
        }
    if (l.steps.size() != std::size(STEP_CAPTIONS) || windows != 1)
        throw std::runtime_error("RadioAdf: expected four step columns and one window click");
    return l;
}

// A small ADF bearing indicator: a fixed card with its cardinal letters, the lubber mark and a
// yellow needle pointing at a station ahead and to the right.
void bearing_indicator(cairo_t* cr, art::Point c, double r) {
    art::round_dial(cr, c, r, r - 4);
    const double face = r - 4;
    for (int deg = 0; deg < 360; deg += 30)
        art::radial_tick(cr, c, art::kUp + deg, face - (deg % 90 == 0 ? 6 : 4), face - 1,
                         deg % 90 == 0 ? 1.6 : 1.1);
    art::labels(cr, c,
                {{"N", 0, -(face - 12), 8},
                 {"E", face - 12, 0, 8},
                 {"S", 0, face - 12, 8},
                 {"W", -(face - 12), 0, 8}});
    art::arrowhead(cr, {c.x, c.y - r + 1}, art::kDown, 4, 5, art::kYellow);
    const double bearing = art::kUp + 35;
    art::radial_tick(cr, c, bearing, -(face - 8), face - 9, 2.2, art::kYellow);
    art::arrowhead(cr, art::polar(c, face - 3, bearing), bearing, 7, 7, art::kYellow);
    art::hub(cr, c, 3);
}

void face(art::Canvas& c, const Layout& l) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 6);

    for (std::size_t k = 0; k < l.readouts.size(); ++k) {
        const art::Box& box = l.readouts[k];
        art::recess(cr, box.inset(-1));
        art::label(cr, READOUT_CAPTIONS[k], {box.centre().x, box.y * 0.6}, 8);
    }
    const art::Box& frequency = l.readouts.front();
    art::label(cr, "kHz", {(frequency.right() + l.readouts[1].x) / 2, frequency.centre().y}, 8,
               {.font = art::Font::Sans});

    // The step keys, each column captioned with its digit under it.
    double bottom = 0;
    for (const StepColumn& s : l.steps) bottom = std::max(bottom, s.down.bottom());
    for (std::size_t k = 0; k < l.steps.size(); ++k) {
        const StepColumn& s = l.steps[k];
        art::legend_key(cr, s.up.inset(1), "\u25B2", {.text_size = 10});
        art::legend_key(cr, s.down.inset(1), "\u25BC", {.text_size = 10});
        art::label(cr, STEP_CAPTIONS[k], {s.up.centre().x, (bottom + c.height()) / 2}, 7.5);
    }

    // Power knob legends.
    const art::Point knob = l.power.centre();
    art::selector_positions(cr, knob, POWER_RADIUS, art::kOffOnPositions, 7.5);
    art::label(cr, "PWR", {knob.x, l.power.bottom() + 8}, 7.5);

    // The click pad on the left, with the indicator the click shows.
    const art::Box pad = l.window_click.inset(10);
    art::click_pad(cr, pad);
    const double r = std::min(pad.w, pad.h) / 2 - 6;
    const art::Point dial{pad.centre().x, pad.y + 6 + r};
    bearing_indicator(cr, dial, r);
    art::label(cr, "ADF", {dial.x, (dial.y + r + pad.bottom()) / 2}, 11);

    // The title in the free space right of the second readout.
    art::label(cr, "ADF", {(l.readouts.back().right() + c.width()) / 2, frequency.centre().y}, 22);
}

void draw_adf(art::ModuleArt& a) {
    const Layout l = layout(a);
    a.draw(FACE, [&](art::Canvas& c) { face(c, l); });
    for (const bool on : {false, true})
        a.draw(POWER + on, [&](art::Canvas& c) {
            art::knob(c.cr(), {c.width() / 2.0, c.height() / 2.0}, POWER_RADIUS,
                      art::kOffOnPositions[on].angle);
        });
}

}  // namespace

ART_FOR("RadioTarvic", "RadioAdf", draw_adf);
