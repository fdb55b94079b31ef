// The generator's paint box: points, boxes and colours, the canvas a bitmap is drawn on, text and
// the plain shapes every picture is built from.
//
// One angle convention throughout: degrees clockwise from three o'clock (y grows downwards), the
// way the host turns a needle, so a mark drawn at needle_angle() lies under the needle. kUp,
// kRight, kDown and kLeft name the four quarters.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bitmap_file.h"

namespace art {

inline constexpr double kRight = 0;
inline constexpr double kDown = 90;
inline constexpr double kLeft = 180;
inline constexpr double kUp = -90;

double radians(double degrees);

struct Point {
    double x = 0;
    double y = 0;
};

// A rectangle in pixels (gauge pixels, or a picture's own).
struct Box {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    Point centre() const { return {x + w / 2, y + h / 2}; }
    Box inset(double by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
    bool contains(const Box& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() &&
               other.bottom() <= bottom();
    }
    // Whether the two share pixels: boxes that only touch do not, nor does an empty box.
    bool meets(const Box& other) const {
        return w > 0 && h > 0 && other.w > 0 && other.h > 0 && x < other.right() &&
               other.x < right() && y < other.bottom() && other.y < bottom();
    }
    Box moved(Point by) const { return {x + by.x, y + by.y, w, h}; }
};

// The smallest box holding both.
Box unite(const Box& a, const Box& b);

// The point at `radius` from `centre` in the direction `degrees`.
Point polar(Point centre, double radius, double degrees);

struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
};

// kKey is the transparency key (and "outside" in window pictures), kOpening the opening of a
// sprite's or strip's window; kNearBlack is the darkest paint that stays visible.
inline constexpr Colour kKey{0, 0, 0};
inline constexpr Colour kOpening{1, 1, 1};
inline constexpr Colour kNearBlack{12, 12, 12};
inline constexpr Colour kDialBlack{14, 14, 14};
inline constexpr Colour kWhite{240, 240, 236};
inline constexpr Colour kShadow{24, 24, 26};
inline constexpr Colour kYellow{255, 206, 0};
inline constexpr Colour kFlagRed{205, 28, 28};
inline constexpr Colour kAmberLit{255, 176, 48};
inline constexpr Colour kAmberDark{70, 46, 22};
inline constexpr Colour kRadioGrey{58, 59, 62};

void set_colour(cairo_t* cr, Colour c);
// The colour in more (light > 1) or less light, each channel at most 255.
Colour shade(Colour c, double light);
void add_stop(cairo_pattern_t* pattern, double offset, Colour c);

// A label drawn on a canvas: its text and the whole pixels its ink reaches, in the picture's own
// pixels.
struct LabelMark {
    std::string text;
    Box box;
};

// An opaque RGB picture the size of one bitmap; it starts as the key colour. It keeps a record of
// the labels drawn on it, so the generator can hold them clear of what the gauge draws over them.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Box box() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }
    Point centre() const { return box().centre(); }
    // The radius of the largest circle about `centre` that stays on the picture's pixels.
    double radius_about(Point centre) const;
    render::RgbImage pixels() const;
    // Every label() drawn through cr(), in the order drawn.
    const std::vector<LabelMark>& labels() const { return labels_; }
    // The canvas whose cr() `cr` is, or null (a context of some other surface).
    static Canvas* of(cairo_t* cr);
    void note_label(LabelMark mark) { labels_.push_back(std::move(mark)); }

    // Sets every pixel that is not pure black and whose channels are all at most `threshold` to
    // the grey `level`: the faint fringe that anti-aliasing leaves round shapes drawn on the key
    // becomes key (level 0, no dark halo on the panel) or, in a window, opening (level 1).
    void snap_dark_pixels(int threshold, std::uint8_t level);

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::vector<LabelMark> labels_;
};

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

enum class Font { Sans, Bold, Condensed };
enum class Align { Centre, Left };

struct TextStyle {
    Colour colour = kWhite;
    Font font = Font::Bold;
    Align align = Align::Centre;  // Left: `at` is the left end of the text, centred vertically
    double turn = 0;              // degrees clockwise about `at`
};

// A label `size` pixels high centred on `at` (or starting there). On a Canvas the label's box is
// noted (Canvas::labels).
void label(cairo_t* cr, const std::string& text, Point at, double size,
           const TextStyle& style = {});
// The whole pixels of the picture the label's ink would reach, label() drawn with the same
// arguments: the box Canvas::labels notes for it.
Box label_box(cairo_t* cr, const std::string& text, Point at, double size,
              const TextStyle& style = {});
// The first of `places` at which the label's box meets none of `boxes`: a legend with somewhere
// else to go when a readout covers its usual place. Throws when every place meets one.
Point first_clear_place(cairo_t* cr, const std::string& text, std::initializer_list<Point> places,
                        double size, const std::vector<Box>& boxes, const TextStyle& style = {});
// Labels at offsets from `origin`: a dial's legends about its pivot.
struct Legend {
    std::string text;
    double dx, dy, size;
};
void labels(cairo_t* cr, Point origin, std::initializer_list<Legend> legends,
            const TextStyle& style = {});
// The label's extent as label() would draw it (width, height).
Point label_extent(cairo_t* cr, const std::string& text, double size, Font font = Font::Bold);
// A label beyond `radius` from `centre` in the direction `degrees`, its box just clear of the
// circle: the names round a selector knob, the numerals outside a scale.
void label_beyond(cairo_t* cr, const std::string& text, Point centre, double radius, double degrees,
                  double size, const TextStyle& style = {});

// ---------------------------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------------------------

void fill_circle(cairo_t* cr, Point centre, double radius, Colour c);
// The same filled with a gradient, which it destroys.
void fill_circle(cairo_t* cr, Point centre, double radius, cairo_pattern_t* gradient);
// The ring between the two radii in the current source.
void fill_ring(cairo_t* cr, Point centre, double r_outer, double r_inner);
// The rounded rectangle as the current path.
void rounded_rect(cairo_t* cr, const Box& b, double corner);
// Whole pixels of one colour, no anti-aliasing (openings, key colour, sharp cut-outs).
void solid_rect(cairo_t* cr, const Box& b, Colour c);
// A radial mark from r_inner to r_outer at `degrees`, `width` pixels wide, butt ends.
void radial_tick(cairo_t* cr, Point centre, double degrees, double r_inner, double r_outer,
                 double width, Colour c = kWhite);
// A filled triangle: its tip at `tip`, `length` back from it against `degrees`, `width` across.
void arrowhead(cairo_t* cr, Point tip, double degrees, double length, double width, Colour c);
// A vertical gradient from `top` to `bottom` over the box, filling the current path.
void fill_vertical(cairo_t* cr, const Box& b, Colour top, Colour bottom);

}  // namespace art
