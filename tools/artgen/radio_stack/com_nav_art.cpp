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
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "art.h"
#include "radio_art.h"

namespace {

using namespace radio_art;

struct Box {
    double x, y, w, h;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double centre_x() const { return x + w / 2; }
    double centre_y() const { return y + h / 2; }
};

Box box_of(const art::MouseArea& a) {
    return {static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(a.w),
            static_cast<double>(a.h)};
}

Box box_of(const ELEMENT_HEADER& e, const render::BitmapEntry& s) {
    return {static_cast<double>(e.position.x), static_cast<double>(e.position.y),
            static_cast<double>(s.width), static_cast<double>(s.height)};
}

Box unite(const Box& a, const Box& b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

template <class T>
void sort_by_x(std::vector<T>& v) {
    std::sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.x < b.x; });
}

template <class Record>
void sort_elements_by_x(std::vector<Record*>& v) {
    std::sort(v.begin(), v.end(), [](const Record* a, const Record* b) {
        return a->header.position.x < b->header.position.x;
    });
}

// The areas of `all` that lie inside `group`, left to right.
std::vector<art::MouseArea> inside(const std::vector<art::MouseArea>& all,
                                   const art::MouseArea& group) {
    std::vector<art::MouseArea> out;
    for (const art::MouseArea& a : all)
        if (a.x >= group.x && a.y >= group.y && a.x + a.w <= group.x + group.w &&
            a.y + a.h <= group.y + group.h)
            out.push_back(a);
    sort_by_x(out);
    return out;
}

// The click areas calling back on a left or right half (a power knob's off and on halves).
Box knob_halves(const std::vector<art::MouseArea>& areas) {
    std::vector<Box> halves;
    for (const art::MouseArea& a : areas)
        if (a.rect->event_id == 0 && a.rect->mouse_function.callback != nullptr &&
            (a.rect->cursor == CURSOR_DOWNARROW || a.rect->cursor == CURSOR_UPARROW))
            halves.push_back(box_of(a));
    if (halves.size() != 2) throw std::runtime_error("a radio has no two-halved power knob");
    return unite(halves[0], halves[1]);
}

// The knob index angles: left is off, up is on.
constexpr double KNOB_OFF = -90;
constexpr double KNOB_ON = 0;

// A double arrow, right over left: the frequency transfer symbol.
void transfer_arrows(cairo_t* cr, double cx, double cy, Colour c) {
    set(cr, c);
    cairo_set_line_width(cr, 1.6);
    for (int dir : {1, -1}) {
        const double y = cy - dir * 3.5;
        const double tip = cx + dir * 9;
        cairo_move_to(cr, cx - dir * 9, y);
        cairo_line_to(cr, tip - dir * 2, y);
        cairo_stroke(cr);
        cairo_move_to(cr, tip, y);
        cairo_line_to(cr, tip - dir * 4.5, y - 3);
        cairo_line_to(cr, tip - dir * 4.5, y + 3);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A rectangular push key: a dark well and a cap lit from above.
void push_key(cairo_t* cr, const Box& b, double top_grey, double bottom_grey, double sink) {
    set(cr, {22, 22, 24});
    rounded_rect(cr, b.x, b.y, b.w, b.h, 3);
    cairo_fill(cr);
    cairo_pattern_t* cap = cairo_pattern_create_linear(0, b.y, 0, b.bottom());
    cairo_pattern_add_color_stop_rgb(cap, 0, top_grey, top_grey, top_grey + 0.01);
    cairo_pattern_add_color_stop_rgb(cap, 1, bottom_grey, bottom_grey, bottom_grey + 0.01);
    cairo_set_source(cr, cap);
    rounded_rect(cr, b.x + sink, b.y + sink, b.w - 1 - sink, b.h - 1 - sink, 3);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
}

// ---------------------------------------------------------------------------------------------
// "RadioCom1Nav1"

constexpr const char* RADIO1 = "RadioCom1Nav1";
constexpr int FACE1 = 0x120;
constexpr int POWER1 = 0x121;
constexpr int IDENT1 = 0x124;
constexpr int TRANSFER = 0x128;

void draw_com1_nav1(art::ModuleArt& art) {
    // Readouts in list order: COM active, COM standby, NAV active, NAV standby.
    auto strings = art::elements_showing_as<ELEMENT_STRING>(art, RADIO1, -1);
    sort_elements_by_x(strings);
    auto buttons = art::elements_showing_as<ELEMENT_ICON>(art, RADIO1, TRANSFER);
    sort_elements_by_x(buttons);
    auto tuning = art::mouse_groups(art, RADIO1);
    sort_by_x(tuning);
    if (strings.size() != 4 || buttons.size() != 2 || tuning.size() != 2)
        throw std::runtime_error("RadioCom1Nav1: expected four readouts, two buttons, two knobs");
    const auto areas = art::mouse_areas(art, RADIO1);
    const ELEMENT_ICON& power = art.element_as<ELEMENT_ICON>(RADIO1, POWER1);
    const Box power_icon = box_of(power.header, art.bitmap(POWER1));
    const Box halves = knob_halves(areas);
    const double power_r = 11;
    const double power_x = power_icon.centre_x() - power_icon.x;  // inside the knob picture
    const double power_y = std::min(halves.centre_y(), power_icon.y + power_r + 3) - power_icon.y;
    const ELEMENT_ICON& ident = art.element_as<ELEMENT_ICON>(RADIO1, IDENT1);
    const Box ident_icon = box_of(ident.header, art.bitmap(IDENT1));
    const double ident_r = ident_icon.w / 2 - 2;

    // Face.
    {
        art::Canvas canvas = art.canvas(FACE1);
        cairo_t* cr = canvas.cr();
        face_plate(cr, canvas.width(), canvas.height(), 6);
        const char* pair_names[] = {"COM 1", "NAV 1"};
        for (int pair = 0; pair < 2; ++pair) {
            const ELEMENT_STRING& active = *strings[2 * pair];
            const ELEMENT_STRING& standby = *strings[2 * pair + 1];
            for (const ELEMENT_STRING* s : {&active, &standby})
                recess(cr, s->header.position.x - 1, s->header.position.y - 1, s->size.x + 2,
                       s->size.y + 2);
            const double top = active.header.position.y;
            legend(cr, (active.header.position.x + standby.header.position.x + standby.size.x) / 2,
                   top * 0.3, 10, pair_names[pair]);
            legend(cr, active.header.position.x + active.size.x / 2.0, top * 0.72, 7.5, "USE");
            legend(cr, standby.header.position.x + standby.size.x / 2.0, top * 0.72, 7.5, "STBY");
        }
        // Wells of the transfer buttons.
        for (const ELEMENT_ICON* b : buttons) {
            const Box bb = box_of(b->header, art.bitmap(TRANSFER));
            set(cr, {22, 22, 24});
            rounded_rect(cr, bb.x - 1.5, bb.y - 1.5, bb.w + 3, bb.h + 3, 4);
            cairo_fill(cr);
        }
        // Dual tuning knobs: the left half of each area row steps megahertz, the right half the
        // fraction.
        for (const art::MouseArea& g : tuning) {
            const double cx = g.centre_x();
            const double cy = g.centre_y() + 9;
            knob(cr, cx, cy, 21, 0, false);
            knob(cr, cx, cy, 12, 0, false);
            const double below = std::min(cy + 21 + 8.5, canvas.height() - 5.0);
            legend(cr, g.x + g.w * 0.2, below, 7, "MHz", false);
            legend(cr, g.x + g.w * 0.8, below, 7, "kHz", false);
        }
        // Power knob legends.
        const double px = power_icon.x + power_x, py = power_icon.y + power_y;
        tick(cr, px, py, power_r + 2, power_r + 5, KNOB_OFF);
        tick(cr, px, py, power_r + 2, power_r + 5, KNOB_ON);
        legend(cr, px - power_r - 16, py, 7.5, "OFF");
        legend(cr, px, py - power_r - 9, 7.5, "ON");
        legend(cr, px - power_r - 16, py + 12, 7, "PWR", false);
        // NAV1 ident knob legend and positions.
        const double ix = ident_icon.centre_x(), iy = ident_icon.centre_y();
        tick(cr, ix, iy, ident_r + 1.5, ident_r + 4, -40, 1.2);
        tick(cr, ix, iy, ident_r + 1.5, ident_r + 4, 40, 1.2);
        legend(cr, ix, ident_icon.y - 8, 7, "IDENT");
        art.save(FACE1, canvas);
    }

    // Transfer button: released, pressed.
    for (int pressed = 0; pressed < 2; ++pressed) {
        art::Canvas canvas = art.canvas(TRANSFER + pressed);
        cairo_t* cr = canvas.cr();
        const Box b{0, 0, static_cast<double>(canvas.width()),
                    static_cast<double>(canvas.height())};
        if (pressed)
            push_key(cr, b, 0.20, 0.12, 1.5);
        else
            push_key(cr, b, 0.46, 0.20, 0.5);
        if (!pressed) {
            set(cr, {130, 130, 136});
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, 3.5, 1.5);
            cairo_line_to(cr, b.w - 4.5, 1.5);
            cairo_stroke(cr);
        }
        const double sink = pressed ? 1 : 0;
        transfer_arrows(cr, b.w / 2 + sink, b.h / 2 + sink - 0.5,
                        pressed ? Colour{200, 200, 200} : LEGEND);
        art.save(TRANSFER + pressed, canvas);
    }

    // Power knob: off, on.
    for (int on = 0; on < 2; ++on) {
        art::Canvas canvas = art.canvas(POWER1 + on);
        knob(canvas.cr(), power_x, power_y, power_r, on ? KNOB_ON : KNOB_OFF);
        art.save(POWER1 + on, canvas);
    }

    // NAV1 ident knob: ident audio off, on (pulled out: the knob shows its chrome collar).
    for (int on = 0; on < 2; ++on) {
        art::Canvas canvas = art.canvas(IDENT1 + on);
        cairo_t* cr = canvas.cr();
        const double c = canvas.width() / 2.0;
        if (on) {
            set(cr, {170, 172, 176});
            cairo_arc(cr, c, c, ident_r + 1, 0, 6.2832);
            cairo_fill(cr);
        }
        knob(cr, c, c, on ? ident_r - 0.5 : ident_r, on ? 40 : -40);
        art.save(IDENT1 + on, canvas);
    }
}

// ---------------------------------------------------------------------------------------------
// "RadioCom2Nav2"

constexpr const char* RADIO2 = "RadioCom2Nav2";
constexpr int FACE2 = 0x126;
constexpr int KNOB2 = 0x12A;
constexpr int CHANNEL = 0x12D;
constexpr int DIGIT_DRUM = 0x131;
constexpr int PAIR_DRUM = 0x136;

// One frequency readout: its drums left to right (the pair drum first) and its channel indicator.
struct Readout {
    std::vector<ELEMENT_MOVING_IMAGE*> drums;
    Box drums_box;
    Box window;  // drums and indicator
    double x;
};

std::vector<Readout> readouts(const art::ModuleArt& art) {
    std::map<std::uint32_t, Readout> by_token;
    for (int strip : {PAIR_DRUM, DIGIT_DRUM})
        for (auto* d : art::elements_showing_as<ELEMENT_MOVING_IMAGE>(art, RADIO2, strip)) {
            Readout& r = by_token[d->source_var_y.id];
            const Box b = box_of(d->header, art.bitmap(strip + 1));
            r.drums_box = r.drums.empty() ? b : unite(r.drums_box, b);
            r.drums.push_back(d);
        }
    std::vector<Readout> out;
    for (auto& [token, r] : by_token) {
        sort_elements_by_x(r.drums);
        r.x = r.drums_box.x;
        out.push_back(r);
    }
    sort_by_x(out);
    auto indicators = art::elements_showing_as<ELEMENT_ICON>(art, RADIO2, CHANNEL);
    sort_elements_by_x(indicators);
    if (out.size() != 2 || indicators.size() != 2)
        throw std::runtime_error("RadioCom2Nav2: expected two drum readouts and two indicators");
    for (int i = 0; i < 2; ++i)
        out[i].window = unite(out[i].drums_box, box_of(indicators[i]->header, art.bitmap(CHANNEL)));
    return out;
}

void drum_strips(art::ModuleArt& art) {
    for (int strip : {DIGIT_DRUM, PAIR_DRUM}) {
        const auto& d = *art::elements_showing_as<ELEMENT_MOVING_IMAGE>(art, RADIO2, strip).front();
        // The pair drum shows the frequency's leading "1" with the digit.
        const int lead = strip == PAIR_DRUM ? 10 : 0;
        std::vector<std::string> texts;
        for (int v = static_cast<int>(d.min_y); v <= static_cast<int>(d.max_y); ++v)
            texts.push_back(std::to_string(lead + v));
        art::Canvas canvas = art.canvas(strip);
        // Each digit centred in a column as wide as a one-digit drum.
        drum_strip(canvas.cr(), canvas.width(), canvas.height(), texts, 42, "DejaVu Sans Condensed",
                   art.bitmap(DIGIT_DRUM).width);
        art.save(strip, canvas);
        art::Canvas window = art.canvas(strip + 1);
        strip_window(window.cr(), window.width(), window.height(), 1);
        art.save(strip + 1, window);
    }
}

void draw_com2_nav2(art::ModuleArt& art) {
    const auto readout = readouts(art);
    const auto areas = art::mouse_areas(art, RADIO2);
    auto tuning = art::mouse_groups(art, RADIO2);
    sort_by_x(tuning);
    std::vector<art::MouseArea> memory;  // the memory key columns: hand areas calling back
    for (const art::MouseArea& a : areas)
        if (a.rect->event_id == 0 && a.rect->cursor == CURSOR_HAND) memory.push_back(a);
    sort_by_x(memory);
    if (tuning.size() != 2 || memory.size() != 2)
        throw std::runtime_error("RadioCom2Nav2: expected two tuning knobs and two key columns");

    // The knob picture serves the power switch (no variable) and the NAV2 volume (a token).
    auto knobs = art::elements_showing_as<ELEMENT_ICON>(art, RADIO2, KNOB2);
    const Box halves = knob_halves(areas);
    const ELEMENT_ICON& power = **std::find_if(
        knobs.begin(), knobs.end(), [](const ELEMENT_ICON* k) { return k->source_var.id == 0; });
    const double knob_r = std::min(halves.w, halves.h) / 2 - 1.5;
    const double knob_x = halves.centre_x() - power.header.position.x;  // inside the picture
    const double knob_y = halves.centre_y() - power.header.position.y;

    // Face.
    {
        art::Canvas canvas = art.canvas(FACE2);
        cairo_t* cr = canvas.cr();
        face_plate(cr, canvas.width(), canvas.height(), 12);
        const char* names[] = {"COM 2", "NAV 2"};
        double lowest = 0;
        for (int i = 0; i < 2; ++i) {
            const Readout& r = readout[i];
            recess(cr, r.window.x - 3, r.window.y - 3, r.window.w + 6, r.window.h + 6);
            lowest = std::max(lowest, r.window.bottom() + 3);
            legend(cr, r.drums_box.centre_x(), r.window.y / 2 + 1, 15, names[i]);
            // The decimal point after the megahertz drums.
            const auto* mhz = r.drums[1];
            const double gap_left = mhz->header.position.x + art.bitmap(DIGIT_DRUM + 1).width;
            const double gap_right = r.drums[2]->header.position.x;
            set(cr, LEGEND);
            cairo_arc(cr, (gap_left + gap_right) / 2, r.drums_box.bottom() - 7, 2.5, 0, 6.2832);
            cairo_fill(cr);
        }
        // Memory key columns: a key per channel.
        for (const art::MouseArea& m : memory) {
            legend(cr, m.centre_x(), m.y + 7, 9, "MEM");
            const double top = m.y + 17, bottom = m.y + m.h - 1;
            const double key_h = (bottom - top - 6) / 2;
            for (int k = 0; k < 2; ++k) {
                const Box key{m.x + 4.0, top + k * (key_h + 6), m.w - 8.0, key_h};
                push_key(cr, key, 0.34, 0.15, 0.5);
                legend(cr, key.centre_x(), key.centre_y(), 14, std::to_string(k + 1));
            }
        }
        // Tuning knobs: a large megahertz knob over the left pair of areas, a smaller kHz knob
        // over the right pair; the left area of each pair steps down, the right one up.
        for (const art::MouseArea& g : tuning) {
            const auto steps = inside(areas, g);
            if (steps.size() != 4)
                throw std::runtime_error("RadioCom2Nav2: a tuning knob lacks areas");
            const Box mhz = unite(box_of(steps[0]), box_of(steps[1]));
            const Box khz = unite(box_of(steps[2]), box_of(steps[3]));
            const double r_mhz = 28, r_khz = 21;
            const double cy = lowest + r_mhz + 5;
            knob(cr, mhz.centre_x(), cy, r_mhz, 0, false);
            knob(cr, khz.centre_x(), cy, r_khz, 0, false);
            const double below = cy + r_mhz + 9;
            for (const auto& [b, r, unit] :
                 {std::tuple{mhz, r_mhz, "MHz"}, std::tuple{khz, r_khz, "kHz"}}) {
                legend(cr, b.centre_x(), below, 9, unit, false);
                legend(cr, b.centre_x() - r - 2, below, 12, "\u2212");
                legend(cr, b.centre_x() + r + 2, below, 12, "+");
            }
        }
        // Power and volume knob legends.
        for (const ELEMENT_ICON* k : knobs) {
            const double cx = k->header.position.x + knob_x, cy = k->header.position.y + knob_y;
            tick(cr, cx, cy, knob_r + 3, knob_r + 8, KNOB_OFF, 2);
            tick(cr, cx, cy, knob_r + 3, knob_r + 8, KNOB_ON, 2);
            legend(cr, cx - knob_r - 24, cy, 10, "OFF");
            legend(cr, cx, cy - knob_r - 15, 10, "ON");
            legend(cr, cx, cy + knob_r + 13, 10, k->source_var.id == 0 ? "PWR" : "VOL");
        }
        art.save(FACE2, canvas);
    }

    // Memory channel indicator: digit 1 lit, digit 2 lit.
    for (int lit = 0; lit < 2; ++lit) {
        art::Canvas canvas = art.canvas(CHANNEL + lit);
        cairo_t* cr = canvas.cr();
        solid_rect(cr, 0, 0, canvas.width(), canvas.height(), NEAR_BLACK);
        const double half = canvas.height() / 2.0;
        for (int k = 0; k < 2; ++k)
            text_in(cr, canvas.width() / 2.0, half * (k + 0.5), 17, std::to_string(k + 1),
                    "DejaVu Sans Condensed", k == lit ? AMBER_LIT : Colour{52, 46, 40});
        art.save(CHANNEL + lit, canvas);
    }

    // The knob: pointing left (off), up (on).
    for (int on = 0; on < 2; ++on) {
        art::Canvas canvas = art.canvas(KNOB2 + on);
        knob(canvas.cr(), knob_x, knob_y, knob_r, on ? KNOB_ON : KNOB_OFF);
        art.save(KNOB2 + on, canvas);
    }

    drum_strips(art);
}

}  // namespace

ART_FOR("RadioTarvic", "RadioCom2Nav2", draw_com2_nav2);
ART_FOR("RadioTarvic", "RadioCom1Nav1", draw_com1_nav1);
