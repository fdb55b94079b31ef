// Artwork of the two COM/NAV radios.
//
// "RadioCom1Nav1": the face with the four dark readout boxes under COM 1 / NAV 1 and USE / STBY,
// the dual tuning knobs (MHz outer, kHz inner) over their click areas, the PWR and IDENT
// legends; the transfer button released and pressed; the power knob at OFF and ON; the NAV1 ident
// knob in its two positions. The host draws the frequencies as text in the boxes.
//
// "RadioCom2Nav2": the face with the COM 2 and NAV 2 drum windows and their decimal points, the
// memory key columns, the MHz and kHz tuning knobs and the PWR and VOL legends; the digit and
// pair drum strips with their windows; the memory channel indicator; the knob shared by power
// and NAV2 volume, pointing left (off) and up (on).
//
// Everything is placed from the gauges' own element and mouse records.
#include <algorithm>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace {

// A power knob points left when off, up when on.

// The click areas calling back on a left or right half (a power knob's off and on halves), as
// one box.
art::Box knob_halves(const std::vector<art::MouseArea>& areas) {
    std::vector<art::Box> halves;
    for (const art::MouseArea& a : areas)
        if (a.rect->event_id == 0 && a.rect->mouse_function.callback != nullptr &&
            (a.rect->cursor == CURSOR_DOWNARROW || a.rect->cursor == CURSOR_UPARROW))
            halves.push_back(a.box);
    if (halves.size() != 2) throw std::runtime_error("a radio has no two-halved power knob");
    return art::unite(halves[0], halves[1]);
}

// A double arrow, right over left: the frequency transfer symbol.
void transfer_arrows(cairo_t* cr, art::Point c, art::Colour colour) {
    for (int dir : {1, -1}) {
        const double y = c.y - dir * 3.5, tip = c.x + dir * 9;
        art::radial_tick(cr, {c.x, y}, dir > 0 ? art::kLeft : art::kRight, -7, 9, 1.6, colour);
        art::arrowhead(cr, {tip, y}, dir > 0 ? art::kRight : art::kLeft, 4.5, 6, colour);
    }
}

// ---------------------------------------------------------------------------------------------
// "RadioCom1Nav1"

constexpr const char* RADIO1 = "RadioCom1Nav1";
constexpr int FACE1 = 288;
constexpr int POWER1 = 289;
constexpr int IDENT1 = 292;
constexpr int TRANSFER = 296;
constexpr double POWER1_RADIUS = 11;

struct Com1Nav1 {
    std::vector<ELEMENT_STRING*> readouts;  // COM active, COM standby, NAV active, NAV standby
    std::vector<ELEMENT_ICON*> transfer;    // COM, NAV
    std::vector<art::MouseArea> tuning;     // COM, NAV knob groups
    art::Box power;                         // the power knob's picture in the gauge
    art::Point power_centre;                // the knob's centre in its picture
    art::Box ident;                         // the ident knob's picture in the gauge
};

Com1Nav1 com1_nav1(const art::ModuleArt& a) {
    Com1Nav1 r{.readouts = a.elements_showing<ELEMENT_STRING>(RADIO1, -1),
               .transfer = a.elements_showing<ELEMENT_ICON>(RADIO1, TRANSFER),
               .tuning = a.mouse_groups(RADIO1),
               .power = a.placed(a.element<ELEMENT_ICON>(RADIO1, POWER1).header),
               .ident = a.placed(a.element<ELEMENT_ICON>(RADIO1, IDENT1).header)};
    if (r.readouts.size() != 4 || r.transfer.size() != 2 || r.tuning.size() != 2)
        throw std::runtime_error("RadioCom1Nav1: expected four readouts, two buttons, two knobs");
    // Over the middle of its click halves, but low enough in its picture for the cap to fit.
    const art::Box halves = knob_halves(a.mouse_areas(RADIO1));
    r.power_centre = {r.power.w / 2,
                      std::min(halves.centre().y, r.power.y + POWER1_RADIUS + 3) - r.power.y};
    return r;
}

void face1(art::Canvas& c, const art::ModuleArt& a, const Com1Nav1& r) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 6);
    const char* pair_names[] = {"COM 1", "NAV 1"};
    for (int pair = 0; pair < 2; ++pair) {
        const ELEMENT_STRING& active = *r.readouts[2 * pair];
        const ELEMENT_STRING& standby = *r.readouts[2 * pair + 1];
        double top = 0;
        for (const auto* s : {&active, &standby}) {
            const art::Box box{static_cast<double>(s->header.position.x),
                               static_cast<double>(s->header.position.y),
                               static_cast<double>(s->size.x), static_cast<double>(s->size.y)};
            art::recess(cr, box.inset(-1));
            art::label(cr, s == &active ? "USE" : "STBY", {box.centre().x, box.y * 0.72}, 7.5);
            top = box.y;
        }
        art::label(cr, pair_names[pair],
                   {(active.header.position.x + standby.header.position.x + standby.size.x) / 2.0,
                    top * 0.3},
                   10);
    }
    // Wells of the transfer buttons.
    for (const ELEMENT_ICON* b : r.transfer) {
        art::rounded_rect(cr, a.placed(b->header).inset(-1.5), 4);
        art::set_colour(cr, {22, 22, 24});
        cairo_fill(cr);
    }
    // Dual tuning knobs: the left half of each area row steps megahertz, the right half the
    // fraction.
    const art::TextStyle unit{.font = art::Font::Sans};
    for (const art::MouseArea& g : r.tuning) {
        const art::Point k{g.box.centre().x, g.box.centre().y + 9};
        art::knob(cr, k, 21);
        art::knob(cr, k, 12);
        const double below = std::min(k.y + 29.5, c.height() - 5.0);
        art::label(cr, "MHz", {g.box.x + g.box.w * 0.2, below}, 7, unit);
        art::label(cr, "kHz", {g.box.x + g.box.w * 0.8, below}, 7, unit);
    }
    // Power knob positions; the ident knob's two positions.
    const art::Point power{r.power.x + r.power_centre.x, r.power.y + r.power_centre.y};
    art::selector_positions(cr, power, POWER1_RADIUS, art::kOffOnPositions, 7.5);
    art::label(cr, "PWR", {power.x - POWER1_RADIUS - 16, power.y + 12}, 7, unit);
    const double ident_r = r.ident.w / 2 - 2;
    art::selector_positions(cr, r.ident.centre(), ident_r,
                            {{art::kUp - 40, ""}, {art::kUp + 40, ""}}, 6, 1.2);
    art::label(cr, "IDENT", {r.ident.centre().x, r.ident.y - 8}, 7);
}

void draw_com1_nav1(art::ModuleArt& a) {
    const Com1Nav1 r = com1_nav1(a);
    a.draw(FACE1, [&](art::Canvas& c) { face1(c, a, r); });
    for (const bool pressed : {false, true}) {
        a.draw(TRANSFER + pressed, [&](art::Canvas& c) {
            art::push_button(c.cr(), c.box(), pressed);
            const double sink = pressed ? 1 : 0;
            transfer_arrows(c.cr(), {c.width() / 2.0 + sink, c.height() / 2.0 + sink - 0.5},
                            pressed ? art::Colour{200, 200, 200} : art::kWhite);
        });
    }
    for (const bool on : {false, true})
        a.draw(POWER1 + on, [&](art::Canvas& c) {
            art::knob(c.cr(), r.power_centre, POWER1_RADIUS, art::kOffOnPositions[on].angle);
        });
    // The ident knob pushed in (audio off) and pulled out, showing its chrome collar.
    const double ident_r = r.ident.w / 2 - 2;
    for (const bool on : {false, true})
        a.draw(IDENT1 + on, [&](art::Canvas& c) {
            if (on) art::fill_circle(c.cr(), c.centre(), ident_r + 1, {170, 172, 176});
            art::knob(c.cr(), c.centre(), on ? ident_r - 0.5 : ident_r,
                      on ? art::kUp + 40 : art::kUp - 40);
        });
}

// ---------------------------------------------------------------------------------------------
// "RadioCom2Nav2"

constexpr const char* RADIO2 = "RadioCom2Nav2";
constexpr int FACE2 = 294;
constexpr int KNOB2 = 298;
constexpr int CHANNEL = 301;
constexpr int DIGIT_DRUM = 305;
constexpr int PAIR_DRUM = 310;

// One frequency readout: its drums left to right (the pair drum first), the box of their windows
// and that box with the channel indicator.
struct Readout {
    std::vector<ELEMENT_MOVING_IMAGE*> drums;
    art::Box drums_box;
    art::Box window;
};

struct Com2Nav2 {
    std::vector<Readout> readouts;       // COM, NAV
    std::vector<art::MouseArea> areas;   // every click area
    std::vector<art::MouseArea> tuning;  // COM, NAV knob groups
    std::vector<art::MouseArea> memory;  // the memory key columns
    std::vector<ELEMENT_ICON*> knobs;    // power (no variable) and NAV2 volume
    art::Box halves;                     // the power knob's click halves
};

Com2Nav2 com2_nav2(const art::ModuleArt& a) {
    Com2Nav2 r{.areas = a.mouse_areas(RADIO2),
               .tuning = a.mouse_groups(RADIO2),
               .knobs = a.elements_showing<ELEMENT_ICON>(RADIO2, KNOB2)};
    std::map<std::uint32_t, Readout> by_token;
    for (int strip : {PAIR_DRUM, DIGIT_DRUM})
        for (auto* d : a.elements_showing<ELEMENT_MOVING_IMAGE>(RADIO2, strip)) {
            Readout& readout = by_token[d->source_var_y.id];
            const art::Box b = a.placed(d->header, true);
            readout.drums_box = readout.drums.empty() ? b : art::unite(readout.drums_box, b);
            readout.drums.push_back(d);
        }
    const auto indicators = a.elements_showing<ELEMENT_ICON>(RADIO2, CHANNEL);
    for (auto& [token, readout] : by_token) {
        std::stable_sort(readout.drums.begin(), readout.drums.end(), [](auto* x, auto* y) {
            return x->header.position.x < y->header.position.x;
        });
        r.readouts.push_back(readout);
    }
    std::sort(r.readouts.begin(), r.readouts.end(),
              [](const Readout& x, const Readout& y) { return x.drums_box.x < y.drums_box.x; });
    for (const art::MouseArea& area : r.areas)
        if (area.rect->event_id == 0 && area.rect->cursor == CURSOR_HAND) r.memory.push_back(area);
    if (r.readouts.size() != 2 || indicators.size() != 2 || r.tuning.size() != 2 ||
        r.memory.size() != 2 || r.knobs.size() != 2)
        throw std::runtime_error(
            "RadioCom2Nav2: expected two drum readouts, two indicators, two tuning knobs, two key "
            "columns and two knobs");
    for (int i = 0; i < 2; ++i)
        r.readouts[i].window = art::unite(r.readouts[i].drums_box, a.placed(indicators[i]->header));
    r.halves = knob_halves(r.areas);
    return r;
}

void face2(art::Canvas& c, const art::ModuleArt& a, const Com2Nav2& r) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 12);
    const char* names[] = {"COM 2", "NAV 2"};
    double lowest = 0;
    for (int i = 0; i < 2; ++i) {
        const Readout& readout = r.readouts[i];
        art::recess(cr, readout.window.inset(-3));
        lowest = std::max(lowest, readout.window.bottom() + 3);
        art::label(cr, names[i], {readout.drums_box.centre().x, readout.window.y / 2 + 1}, 15);
        // The decimal point between the megahertz drums and the fraction.
        const double gap_left = a.placed(readout.drums[1]->header, true).right();
        const double gap_right = readout.drums[2]->header.position.x;
        art::fill_circle(cr, {(gap_left + gap_right) / 2, readout.drums_box.bottom() - 7}, 2.5,
                         art::kWhite);
    }
    // Memory key columns: a key per channel.
    for (const art::MouseArea& m : r.memory) {
        art::label(cr, "MEM", {m.box.centre().x, m.box.y + 7}, 9);
        const double top = m.box.y + 17, key_h = (m.box.bottom() - 1 - top - 6) / 2;
        for (int k = 0; k < 2; ++k) {
            const art::Box key{m.box.x + 4, top + k * (key_h + 6), m.box.w - 8, key_h};
            art::push_button(cr, key, false, {64, 64, 67});
            art::label(cr, std::to_string(k + 1), key.centre(), 14);
        }
    }
    // Tuning knobs: a large megahertz knob over the left pair of areas, a smaller kHz knob over
    // the right pair; the left area of each pair steps down, the right one up.
    for (const art::MouseArea& g : r.tuning) {
        const auto steps = art::areas_inside(r.areas, g.box);
        if (steps.size() != 4) throw std::runtime_error("RadioCom2Nav2: a tuning knob lacks areas");
        const double cy = lowest + 28 + 5, below = cy + 28 + 9;
        const struct {
            art::Box box;
            double radius;
            const char* unit;
        } knobs[] = {{art::unite(steps[0].box, steps[1].box), 28, "MHz"},
                     {art::unite(steps[2].box, steps[3].box), 21, "kHz"}};
        for (const auto& k : knobs) {
            const double x = k.box.centre().x;
            art::knob(cr, {x, cy}, k.radius);
            art::label(cr, k.unit, {x, below}, 9, {.font = art::Font::Sans});
            art::labels(cr, {x, below},
                        {{"\u2212", -k.radius - 2, 0, 12}, {"+", k.radius + 2, 0, 12}});
        }
    }
    // Power and volume knob positions.
    const double knob_r = std::min(r.halves.w, r.halves.h) / 2 - 1.5;
    for (const ELEMENT_ICON* k : r.knobs) {
        const art::Point at{
            r.halves.centre().x - r.knobs.front()->header.position.x + k->header.position.x,
            r.halves.centre().y - r.knobs.front()->header.position.y + k->header.position.y};
        art::selector_positions(cr, at, knob_r + 1, art::kOffOnPositions, 10, 2);
        art::label(cr, k->source_var.id == 0 ? "PWR" : "VOL", {at.x, at.y + knob_r + 13}, 10);
    }
}

void draw_com2_nav2(art::ModuleArt& a) {
    const Com2Nav2 r = com2_nav2(a);
    a.draw(FACE2, [&](art::Canvas& c) { face2(c, a, r); });
    // The memory channel indicator: digit 1 lit, digit 2 lit.
    for (int lit = 0; lit < 2; ++lit)
        a.draw(CHANNEL + lit, [&](art::Canvas& c) {
            const double half = c.height() / 2.0;
            for (int k = 0; k < 2; ++k)
                art::lit_key(c.cr(), {0, k * half, c.width() + 0.0, half}, std::to_string(k + 1),
                             17, k == lit);
        });
    // The power and volume knob, inside its picture over the power switch's click halves.
    const art::Point knob{r.halves.centre().x - r.knobs.front()->header.position.x,
                          r.halves.centre().y - r.knobs.front()->header.position.y};
    for (const bool on : {false, true})
        a.draw(KNOB2 + on, [&](art::Canvas& c) {
            art::knob(c.cr(), knob, std::min(r.halves.w, r.halves.h) / 2 - 1.5,
                      art::kOffOnPositions[on].angle);
        });
    // The drums: digits, and the pair drum showing the frequency's leading "1" with the digit,
    // each character in a column as wide as a one-digit drum.
    for (int strip : {DIGIT_DRUM, PAIR_DRUM}) {
        const auto& d = *a.elements_showing<ELEMENT_MOVING_IMAGE>(RADIO2, strip).front();
        a.draw(strip, [&](art::Canvas& c) {
            art::drum_strip(c,
                            art::drum_numbers(static_cast<int>(d.min_y), static_cast<int>(d.max_y),
                                              strip == PAIR_DRUM ? 10 : 0),
                            42, a.bitmap(DIGIT_DRUM).width);
        });
        a.draw(
            strip + 1, [](art::Canvas& c) { art::strip_window(c, 1); }, art::Fringe::Opening);
    }
}

}  // namespace

ART_FOR("RadioTarvic", "RadioCom2Nav2", draw_com2_nav2);
ART_FOR("RadioTarvic", "RadioCom1Nav1", draw_com1_nav1);
