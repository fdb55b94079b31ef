// Artwork of the engine strip, "EngineL" and "EngineR": the two strip faces, the needle bar and
// the bezel overlay both gauges share. SolmenVFR's is registered here in its dark colours; other
// modules that carry the strip call draw() with their own bitmaps and palette (engine_strip_art.h).
//
// Each needle pivots low on the strip, behind the overlay's bottom band; its tip sweeps an arc
// along the top. Each face is a dark plate with one window per needle: a ring sector about the
// needle's pivot, from a little before the first row of its table to a little after the last,
// spanning the radii the needle's tip passes through. Marks and numerals come from the needle's
// own scale table, and the dial's name stands on the plate below its window. The bar's shank is
// key-coloured, so only the tip shows, in the window; the overlay is key-coloured except a bezel
// band along the bottom 20 rows and the two right-most columns, and covers the pivots.
#include "engine_strip_art.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine_strip_art {
namespace {

constexpr int BAND_TOP = 99;  // the overlay's band covers rows 99..118
constexpr int EDGE_COLUMNS = 2;

// The needle's painted tip runs from this far from the pivot to the bar's end, over the marks;
// each window spans it and the numerals inside it.
constexpr double TIP_FROM = 80;
constexpr double WINDOW_INNER = 58;
constexpr double WINDOW_OUTER = 106;
constexpr double WINDOW_SPARE_DEGREES = 6;
constexpr double MARK_OUTER = 101;
// Numerals stand inside the tip's reach, so the needle never covers one.
constexpr double NUMERAL_INSET = 31;

std::string whole(double v) {
    return std::to_string(std::lround(v));
}

// What one dial's window shows besides its marks.
struct DialLook {
    std::string name;  // on the plate below the window
    std::string unit;
    double step, long_every, numeral_every;
    std::function<std::string(double)> numeral = whole;
    double green_from = 0, green_to = 0;  // no band when equal
    std::vector<double> red_marks = {};
    // Marks named one by one instead of the stepped scale: (value, numeral).
    std::vector<std::pair<double, std::string>> named_marks = {};
};

double start_angle(const ELEMENT_NEEDLE& n) {
    return art::needle_angle(n, n.nonlinearity[0].value);
}
double end_angle(const ELEMENT_NEEDLE& n) {
    double a = art::needle_angle(n, n.nonlinearity[n.nonlinearity_count - 1].value);
    while (a < start_angle(n)) a += 360;
    return a;
}

void plate(art::Canvas& c, const Palette& p) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    art::fill_vertical(cr, c.box(), p.plate, p.plate_low);
}

// The window: a ring sector about the pivot over the needle's sweep, with a light rim.
void window(cairo_t* cr, const ELEMENT_NEEDLE& n, const Palette& p) {
    const art::Point pivot = art::position_of(n.header);
    const double from = art::radians(start_angle(n) - WINDOW_SPARE_DEGREES);
    const double to = art::radians(end_angle(n) + WINDOW_SPARE_DEGREES);
    cairo_new_path(cr);
    cairo_arc(cr, pivot.x, pivot.y, WINDOW_OUTER, from, to);
    cairo_arc_negative(cr, pivot.x, pivot.y, WINDOW_INNER, to, from);
    cairo_close_path(cr);
    art::set_colour(cr, p.window);
    cairo_fill_preserve(cr);
    art::set_colour(cr, p.rim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void dial(cairo_t* cr, const ELEMENT_NEEDLE& n, const DialLook& look, const Palette& p) {
    const art::Point pivot = art::position_of(n.header);
    window(cr, n, p);
    if (look.green_to > look.green_from)
        art::scale_band(cr, pivot, art::needle_angle(n, look.green_from),
                        art::needle_angle(n, look.green_to), MARK_OUTER - 5, MARK_OUTER, p.green);
    if (!look.named_marks.empty()) {
        for (const auto& [value, text] : look.named_marks) {
            const double at = art::needle_angle(n, value);
            const bool named = !text.empty();
            art::radial_tick(cr, pivot, at, MARK_OUTER - (named ? 13 : 7), MARK_OUTER,
                             named ? 2.5 : 1.5, p.marks);
            if (named)
                art::label(cr, text, art::polar(pivot, MARK_OUTER - NUMERAL_INSET, at), 12,
                           {.colour = p.marks});
        }
    } else {
        art::Scale scale = art::table_scale(n);
        scale.step = look.step;
        // No mark past the table's last row.
        scale.to = scale.from + std::floor((scale.to - scale.from) / look.step + 1e-9) * look.step;
        scale.long_every = look.long_every;
        scale.numeral_every = look.numeral_every;
        scale.numeral = look.numeral;
        scale.outer = MARK_OUTER;
        scale.short_length = 7, scale.long_length = 13;
        scale.short_width = 1.5, scale.long_width = 2.5;
        scale.numeral_size = 12, scale.numeral_inset = NUMERAL_INSET;
        scale.colour = p.marks;
        art::scale_marks(cr, pivot, scale);
    }
    for (double v : look.red_marks)
        art::radial_tick(cr, pivot, art::needle_angle(n, v), MARK_OUTER - 14, MARK_OUTER, 3, p.red);
    art::label(cr, look.name, {pivot.x, 80}, 11, {.colour = p.names});
    if (!look.unit.empty())
        art::label(cr, look.unit, {pivot.x, 92}, 9, {.colour = p.names, .font = art::Font::Sans});
}

// The fuel dials, in the host's units: E at empty, a half mark at the table's half row, F at
// full, quarter marks between.
DialLook fuel_look(const ELEMENT_NEEDLE& n) {
    const double empty = n.nonlinearity[0].value, half = n.nonlinearity[1].value;
    const double full = n.nonlinearity[2].value;
    DialLook look{"FUEL", "", 1, 1, 1};
    look.named_marks = {{empty, "E"},
                        {(empty + half) / 2, ""},
                        {half, "1/2"},
                        {(half + full) / 2, ""},
                        {full, "F"}};
    return look;
}

void draw_face(art::ModuleArt& a, int id, int needle, const char* gauge,
               const std::vector<DialLook>& looks, const Palette& p) {
    const auto needles = a.elements_showing<ELEMENT_NEEDLE>(gauge, needle);
    a.draw(id, [&](art::Canvas& c) {
        plate(c, p);
        for (std::size_t i = 0; i < needles.size() && i < looks.size(); ++i)
            dial(c.cr(), *needles[i], looks[i], p);
    });
}

// The bar: key-coloured shank, a white tip from TIP_FROM to the end, and a hub over the pivot
// that the overlay hides.
void needle_bar(art::Canvas& c, art::Point pivot, art::Colour colour) {
    cairo_t* cr = c.cr();
    const double end = c.width() - 1;
    const double half = 2;
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x + TIP_FROM, pivot.y - half);
    cairo_line_to(cr, end - 5, pivot.y - half);
    cairo_line_to(cr, end, pivot.y);
    cairo_line_to(cr, end - 5, pivot.y + half);
    cairo_line_to(cr, pivot.x + TIP_FROM, pivot.y + half);
    cairo_close_path(cr);
    art::set_colour(cr, colour);
    cairo_fill(cr);
    art::hub(cr, pivot, 5);
}

// The bezel: a band along the bottom with its screws, and a dark edge down the right side.
void overlay(art::Canvas& c, const Palette& p) {
    cairo_t* cr = c.cr();
    const art::Box band{0, BAND_TOP, static_cast<double>(c.width()),
                        static_cast<double>(c.height() - BAND_TOP)};
    cairo_rectangle(cr, band.x, band.y, band.w, band.h);
    art::fill_vertical(cr, band, p.bezel_top, p.bezel_low);
    art::solid_rect(cr, {band.x, band.y, band.w, 1}, art::shade(p.bezel_top, 1.3));
    art::solid_rect(cr,
                    {static_cast<double>(c.width() - EDGE_COLUMNS), 0, EDGE_COLUMNS,
                     static_cast<double>(c.height())},
                    p.bezel_low);
    for (double x : {20.0, c.width() / 2.0, c.width() - 22.0})
        art::screw(cr, {x, band.centre().y}, 5);
}

}  // namespace

void draw(art::ModuleArt& a, const Bitmaps& ids, const Palette& colours) {
    // clang-format off
    draw_face(a, ids.left_face, ids.needle, "EngineL", {
        {"CYL HEAD TEMP", "\xC2\xB0" "F", 50, 100, 100,
         [](double v) { return v < 150 ? std::string() : whole(v); }, 0, 0, {500}},
        {"OIL TEMP", "\xC2\xB0" "F", 25, 50, 50, whole, 0, 0, {245}},
        {"OIL PRESS", "PSI", 5, 10, 5,
         [](double v) {
             const long p = std::lround(v);
             return p == 0 || p == 25 || p == 60 || p == 100 ? whole(v) : std::string();
         },
         60, 90, {100}},
    }, colours);
    const auto fuel = a.elements_showing<ELEMENT_NEEDLE>("EngineR", ids.needle);
    draw_face(a, ids.right_face, ids.needle, "EngineR", {
        fuel_look(*fuel.at(0)),
        {"FUEL PRESS", "PSI", 2, 10, 10, whole, 5, 14, {30}},
        fuel_look(*fuel.at(2)),
    }, colours);
    // clang-format on
    const auto& needle = a.element<ELEMENT_NEEDLE>("EngineL", ids.needle);
    a.draw(ids.needle,
           [&](art::Canvas& c) { needle_bar(c, art::pivot_of(needle.header), colours.needle); });
    a.draw(ids.overlay, [&](art::Canvas& c) { overlay(c, colours); });
}

}  // namespace engine_strip_art

namespace {

void draw_engine_strip(art::ModuleArt& a) {
    engine_strip_art::draw(a, {.left_face = 323, .overlay = 324, .needle = 326, .right_face = 327},
                           engine_strip_art::kDark);
}

}  // namespace

ART_FOR("SolmenVFR", "EngineL", draw_engine_strip);
