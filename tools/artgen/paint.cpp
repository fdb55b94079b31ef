/*
 * Geometry, colour, canvas, text and shape helpers used by the instrument artwork, all drawing
 * through cairo. A Canvas owns an RGB24 image surface and its context, and stores a pointer to
 * itself on that context, so label() can find the canvas from a bare cairo_t and record each
 * label's ink box on it. Text goes through lay_out_label, which moves the context's origin and
 * sets the font; each caller wraps it in cairo_save/cairo_restore so the transform does not leak
 * into later drawing. Canvas::pixels then reads the finished surface back as packed RGB bytes.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace art {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

Box unite(const Box& a, const Box& b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

// The y axis grows downward, so 0 degrees points along +x and 90 degrees points straight down;
// positive angles turn clockwise on screen.
Point polar(Point centre, double radius, double degrees) {
    return {centre.x + radius * std::cos(radians(degrees)),
            centre.y + radius * std::sin(radians(degrees))};
}

void set_colour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Each channel is multiplied and truncated, and capped at 255: {200,100,50} at 1.5 gives
// {255,150,75}.
Colour shade(Colour c, double light) {
    const auto channel = [light](int v) { return std::min(255, static_cast<int>(v * light)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

void add_stop(cairo_pattern_t* pattern, double offset, Colour c) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

namespace {

// The key under which a canvas's context points back at the canvas.
const cairo_user_data_key_t kCanvasKey{};

}  // namespace

// The surface starts black because of the paint below, so snap_dark_pixels can treat an exact 0 as
// untouched background.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {
    // The nullptr destroy callback means cairo never frees the canvas; the context only borrows
    // the pointer.
    cairo_set_user_data(cr_, &kCanvasKey, this, nullptr);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
}

// This returns null for any context that no Canvas created, and label() checks for that before
// recording.
Canvas* Canvas::of(cairo_t* cr) {
    return static_cast<Canvas*>(cairo_get_user_data(cr, &kCanvasKey));
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// This is the distance to the nearest edge, with the last pixel at width-1: on a 100x80 canvas,
// about (50,40) it is min(50,49,40,39)=39.
double Canvas::radius_about(Point c) const {
    return std::min(std::min(c.x, width_ - 1 - c.x), std::min(c.y, height_ - 1 - c.y));
}

// RGB24 keeps each pixel as a native-endian 32-bit word with the top byte unused, so shifting the
// word gives R, G, B on any byte order. The flush makes pending drawing reach memory first, and
// rows are stepped by stride, which may exceed width*4.
render::RgbImage Canvas::pixels() const {
    cairo_surface_flush(surface_);
    render::RgbImage out{width_, height_, {}};
    out.rgb.reserve(static_cast<std::size_t>(width_) * height_ * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            out.rgb.push_back((row[x] >> 16) & 0xFF);
            out.rgb.push_back((row[x] >> 8) & 0xFF);
            out.rgb.push_back(row[x] & 0xFF);
        }
    }
    return out;
}

// Pixels whose three channels are all at or below threshold become the grey level; with threshold
// 40 and level 30, (20,35,10) becomes (30,30,30) but (20,50,10) stays. Exact black is skipped so
// the background stays 0. mark_dirty tells cairo the memory changed behind its back.
void Canvas::snap_dark_pixels(int threshold, std::uint8_t level) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const auto limit = static_cast<std::uint32_t>(threshold);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t px = row[x] & 0xFFFFFF;
            if (px == 0) continue;
            if (((px >> 16) & 0xFF) <= limit && ((px >> 8) & 0xFF) <= limit && (px & 0xFF) <= limit)
                row[x] = (row[x] & 0xFF000000u) | (level * 0x010101u);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

namespace {

const char* family_of(Font font) {
    return font == Font::Condensed ? "DejaVu Sans Condensed" : "DejaVu Sans";
}

// Only Font::Sans is normal weight; every other font, Condensed included, is bold.
void select_font(cairo_t* cr, Font font, double size) {
    cairo_select_font_face(cr, family_of(font), CAIRO_FONT_SLANT_NORMAL,
                           font == Font::Sans ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

// Sets `cr` (saved by the caller) up for a label at `at`: the origin on `at`, turned, the font
// chosen. Returns the text's extents and the x at which label() starts it.
struct LabelLayout {
    cairo_text_extents_t ext;
    double x;
};
// This changes cr's transform and font, so the caller must have saved the context. Centred text
// starts at -width/2 - x_bearing so its ink, not its advance, centres on the origin; any other
// alignment starts at 0.
LabelLayout lay_out_label(cairo_t* cr, const std::string& text, Point at, double size,
                          const TextStyle& style) {
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, radians(style.turn));
    select_font(cr, style.font, size);
    LabelLayout out{};
    cairo_text_extents(cr, text.c_str(), &out.ext);
    out.x = style.align == Align::Centre ? -out.ext.width / 2 - out.ext.x_bearing : 0;
    return out;
}

// The whole pixels the laid-out label's ink reaches, whatever its turn and the context's
// transformation: the corners of its ink taken to the picture's pixels.
Box ink_box(cairo_t* cr, const LabelLayout& l) {
    // The ink's top is -height/2 because label() places the baseline so the ink is centred
    // vertically on the origin.
    const double left = l.x + l.ext.x_bearing, top = -l.ext.height / 2;
    const double right = left + l.ext.width, bottom = top + l.ext.height;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Point corner :
         {Point{left, top}, Point{right, top}, Point{left, bottom}, Point{right, bottom}}) {
        cairo_user_to_device(cr, &corner.x, &corner.y);
        x0 = std::min(x0, corner.x), y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x), y1 = std::max(y1, corner.y);
    }
    // Flooring and ceiling the corners means the box covers every pixel the ink partly touches.
    x0 = std::floor(x0), y0 = std::floor(y0);
    return {x0, y0, std::ceil(x1) - x0, std::ceil(y1) - y0};
}

}  // namespace

void label(cairo_t* cr, const std::string& text, Point at, double size, const TextStyle& style) {
    cairo_save(cr);
    const LabelLayout l = lay_out_label(cr, text, at, size, style);
    // The ink spans baseline+y_bearing to baseline+y_bearing+height. With height 16 and y_bearing
    // -12, the baseline falls at 4 and the ink runs from -8 to 8.
    cairo_move_to(cr, l.x, -l.ext.height / 2 - l.ext.y_bearing);
    set_colour(cr, style.colour);
    cairo_show_text(cr, text.c_str());
    Canvas* canvas = Canvas::of(cr);
    // Empty or blank text has zero extents and is not recorded, nor is text drawn on a context no
    // Canvas owns.
    if (canvas != nullptr && l.ext.width > 0 && l.ext.height > 0)
        canvas->note_label({text, ink_box(cr, l)});
    cairo_restore(cr);
}

// This lays the label out exactly as label() would, but draws nothing; the restore undoes the turn
// and the translation.
Box label_box(cairo_t* cr, const std::string& text, Point at, double size, const TextStyle& style) {
    cairo_save(cr);
    const LabelLayout l = lay_out_label(cr, text, at, size, style);
    const Box box = ink_box(cr, l);
    cairo_restore(cr);
    return box;
}

// The places are tried in order, and the first whose ink box meets none of the boxes wins. An
// empty list, or all places blocked, throws.
Point first_clear_place(cairo_t* cr, const std::string& text, std::initializer_list<Point> places,
                        double size, const std::vector<Box>& boxes, const TextStyle& style) {
    for (const Point at : places) {
        const Box box = label_box(cr, text, at, size, style);
        if (std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.meets(box); }))
            return at;
    }
    throw std::runtime_error("label \"" + text + "\" meets a readout at every place offered");
}

// The offsets are added in the context's current units and are not turned with the style.
void labels(cairo_t* cr, Point origin, std::initializer_list<Legend> legends,
            const TextStyle& style) {
    for (const Legend& l : legends)
        label(cr, l.text, {origin.x + l.dx, origin.y + l.dy}, l.size, style);
}

// The size is measured with no turn applied.
Point label_extent(cairo_t* cr, const std::string& text, double size, Font font) {
    cairo_save(cr);
    select_font(cr, font, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return {ext.width, ext.height};
}

// The label is pushed out by half its width or height, projected on the direction. At 0 degrees
// with width 20, reach is radius+10; at 90 degrees with height 14, it is radius+7. A centred label
// then just clears the circle.
void label_beyond(cairo_t* cr, const std::string& text, Point centre, double radius, double degrees,
                  double size, const TextStyle& style) {
    const Point ext = label_extent(cr, text, size, style.font);
    const double reach = radius + std::abs(std::cos(radians(degrees))) * ext.x / 2 +
                         std::abs(std::sin(radians(degrees))) * ext.y / 2;
    label(cr, text, polar(centre, reach, degrees), size, style);
}

void fill_circle(cairo_t* cr, Point centre, double radius, Colour c) {
    set_colour(cr, c);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

// This takes ownership of the gradient and destroys it after the fill, so the caller must not
// reuse it.
void fill_circle(cairo_t* cr, Point centre, double radius, cairo_pattern_t* gradient) {
    cairo_set_source(cr, gradient);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// With the even-odd rule, the inner circle cancels the outer one and leaves a ring. The save and
// restore keep that rule from reaching later fills.
void fill_ring(cairo_t* cr, Point centre, double r_outer, double r_inner) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, r_outer, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, r_inner, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The four quarter arcs run clockwise from the top-right corner. This only adds a closed sub-path,
// and the caller fills or strokes it.
void rounded_rect(cairo_t* cr, const Box& b, double r) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.right() - r, b.y + r, r, -pi / 2, 0);
    cairo_arc(cr, b.right() - r, b.bottom() - r, r, 0, pi / 2);
    cairo_arc(cr, b.x + r, b.bottom() - r, r, pi / 2, pi);
    cairo_arc(cr, b.x + r, b.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void solid_rect(cairo_t* cr, const Box& b, Colour c) {
    cairo_save(cr);
    // With antialiasing off, edges fall on whole pixels, giving hard-edged wires and frames.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    set_colour(cr, c);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    cairo_restore(cr);
}

void radial_tick(cairo_t* cr, Point centre, double degrees, double r_inner, double r_outer,
                 double width, Colour c) {
    const Point a = polar(centre, r_inner, degrees);
    const Point b = polar(centre, r_outer, degrees);
    cairo_save(cr);
    set_colour(cr, c);
    cairo_set_line_width(cr, width);
    // Butt caps make the tick end exactly at r_inner and r_outer.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void arrowhead(cairo_t* cr, Point tip, double degrees, double length, double width, Colour c) {
    // A negative radius puts the base behind the tip, against the pointing direction. Nothing is
    // saved here, so the colour stays set afterwards.
    const Point base = polar(tip, -length, degrees);
    const Point left = polar(base, width / 2, degrees - 90);
    const Point right = polar(base, width / 2, degrees + 90);
    set_colour(cr, c);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, left.x, left.y);
    cairo_line_to(cr, right.x, right.y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// This fills the path the caller has already built, shading from top at b.y to bottom at
// b.bottom(), then frees the pattern.
void fill_vertical(cairo_t* cr, const Box& b, Colour top, Colour bottom) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, b.y, 0, b.bottom());
    add_stop(shade, 0, top);
    add_stop(shade, 1, bottom);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

}  // namespace art
