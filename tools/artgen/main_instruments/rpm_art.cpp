// Artwork of Tarvic0's "Rpm": the tachometer face with its hour-meter window, the pointer, the
// two wheel strips and their windows.
//
// The marks come from the pointer's own scale table: every 100 rpm from 0 to 3,500, long and
// numbered in hundreds at every 500, a green arc over the cruise range and a red line at the
// top of it. The rpm readout stands over the top of the dial, so the numerals under it (15 and
// 20) are left out; their marks stay. The hour-meter window on the face is cut round the five
// wheels' windows where the elements place them; the four whole-hour wheels are light on dark, the
// tenths wheel dark on light.
#include <cmath>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr int FACE = 288;
constexpr int POINTER = 289;
constexpr int WHEEL = 354;
constexpr int TENTHS_WHEEL = 357;

const char* const GAUGE = "Rpm";

constexpr double GREEN_FROM = 2100, GREEN_TO = 2700, RED_LINE = 2700;
constexpr art::Colour kArcGreen{40, 170, 60};
constexpr art::Colour kRedLine{215, 30, 30};

void face(art::Canvas& c, const art::ModuleArt& a, const ELEMENT_NEEDLE& needle) {
    cairo_t* cr = c.cr();
    art::Scale scale = art::table_scale(needle);
    scale.step = 100;
    scale.long_every = scale.numeral_every = 500;
    scale.numeral = [](double rpm) { return std::to_string(std::lround(rpm / 100)); };
    scale.short_length = 10, scale.long_length = 20, scale.long_width = 4;
    scale.numeral_size = 22, scale.numeral_inset = 38;
    scale.clear_of = a.readout_boxes(FACE);
    const double r_face = art::dial_face(c, needle, scale, 9);
    const art::Point centre = art::position_of(needle.header);
    const double r_marks = r_face - 9;
    art::scale_band(cr, centre, art::needle_angle(needle, GREEN_FROM),
                    art::needle_angle(needle, GREEN_TO), r_marks - 7, r_marks, kArcGreen);
    art::radial_tick(cr, centre, art::needle_angle(needle, RED_LINE), r_marks - 22, r_marks + 1, 4,
                     kRedLine);

    art::labels(cr, centre, {{"RPM", 0, -46, 15}, {"X 100", 0, -30, 11}});
    art::label(cr, "TACHOMETER", {centre.x, centre.y + 22}, 10);

    // The hour meter: a recess round the five wheel windows, HOUR under the whole hours and
    // 1/10 TH under the tenths.
    art::Box meter;
    std::vector<art::Box> windows;
    for (ELEMENT_HEADER* e : a.elements(GAUGE))
        if (e->type == ELEMENT_TYPE_MOVING_IMAGE) windows.push_back(a.placed(*e, true));
    meter = windows.front();
    for (const art::Box& w : windows) meter = art::unite(meter, w);
    art::recess(cr, meter.inset(-2));
    const art::Box& tenths = windows.back();
    const double under = meter.bottom() + 11;
    art::label(cr, "HOUR", {(meter.x + tenths.x - 4) / 2, under}, 9);
    art::label(cr, "1/10 TH", {tenths.centre().x, under}, 8);
}

void draw_rpm(art::ModuleArt& a) {
    const auto& needle = a.element<ELEMENT_NEEDLE>(GAUGE, POINTER);
    a.draw(FACE, [&](art::Canvas& c) { face(c, a, needle); });
    a.draw(POINTER, [&](art::Canvas& c) {
        art::pointer(c, art::pivot_of(needle.header), {.width = 7, .tail = 0.5, .hub = true});
    });
    a.draw(WHEEL, [](art::Canvas& c) { art::counter_wheel(c, 16, art::kWheelLightOnDark); });
    a.draw(TENTHS_WHEEL, [](art::Canvas& c) { art::counter_wheel(c, 16, art::kWheelDarkOnLight); });
    for (int window : {WHEEL + 1, TENTHS_WHEEL + 1})
        a.draw(
            window, [](art::Canvas& c) { art::strip_window(c, 1); }, art::Fringe::Opening);
}

}  // namespace

ART_FOR("Tarvic0", "Rpm", draw_rpm);
