// The artwork generator's toolkit: a canvas drawn with Cairo, the module whose bitmaps are being
// drawn (so pictures are placed from the same element records and scale tables the module uses),
// and the registry of drawing functions, one per gauge.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "gauge_model.h"
#include "manifest.h"
#include "module.h"

namespace art {

// An opaque RGB picture; it starts black, which is the transparency key of every bitmap drawn
// with IMAGE_USE_TRANSPARENCY (RGB(1, 1, 1) marks the opening of sprite and strip windows).
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    render::RgbImage pixels() const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// One module's artwork: its manifest, its loaded records, and where the bitmaps go.
class ModuleArt {
  public:
    ModuleArt(std::string module, std::filesystem::path resources, host::Module& loaded);

    const std::string& module_name() const { return name_; }
    const render::BitmapEntry& bitmap(int id) const;  // throws when the manifest lacks the id
    Canvas canvas(int id) const;                      // sized from the manifest
    // Writes resources/MODULE/ID.bmp at the manifest's depth, unless the id is listed in
    // resources/MODULE/hand_drawn.txt (a hand-drawn file the generator must keep).
    void save(int id, const Canvas& canvas);

    GAUGEHDR& gauge(const std::string& name) const;
    // The first element of the gauge's tree (pre-order) showing bitmap `image_id`.
    ELEMENT_HEADER& element(const std::string& gauge, int image_id) const;
    template <class Record>
    Record& element_as(const std::string& gauge, int image_id) const {
        return *reinterpret_cast<Record*>(&element(gauge, image_id));
    }

    const render::Manifest& manifest() const { return manifest_; }
    const std::set<int>& done() const { return done_; }

  private:
    std::string name_;
    std::filesystem::path resources_;
    host::Module& module_;
    render::Manifest manifest_;
    std::set<int> hand_drawn_;
    std::set<int> done_;
};

using ArtFunction = void (*)(ModuleArt&);

struct Registration {
    std::string module;
    std::string gauge;
    ArtFunction draw;
};

std::vector<Registration>& registry();

// Registers a gauge's drawing function at start-up: ART_FOR("Tarvic0", "Vsi", draw_vsi);
struct Register {
    Register(const char* module, const char* gauge, ArtFunction draw) {
        registry().push_back({module, gauge, draw});
    }
};
#define ART_FOR(module, gauge, function) \
    static const art::Register art_registration_##function(module, gauge, function)

// Drawing helpers shared by the gauges' artwork.
void set_colour(cairo_t* cr, int r, int g, int b);
// Text centred on (x, y) in "DejaVu Sans" (bold when asked), `size` pixels high.
void centred_text(cairo_t* cr, double x, double y, double size, const std::string& text,
                  bool bold = false);

// ---------------------------------------------------------------------------------------------
// Dial geometry. Angles are in degrees clockwise from three o'clock (y grows downwards), the
// convention of needles: a table needle's bitmap points along +x from its pivot.
// ---------------------------------------------------------------------------------------------

struct Point {
    double x = 0;
    double y = 0;
};
struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Paint colours. kKey is the transparency key (and "outside" in window images), kOpening the
// opening of a sprite's or moving image's window; kDialBlack is black paint that stays visible.
inline constexpr Colour kKey{0, 0, 0};
inline constexpr Colour kOpening{1, 1, 1};
inline constexpr Colour kDialBlack{14, 14, 14};
inline constexpr Colour kMarkWhite{240, 240, 236};

void set_colour(cairo_t* cr, Colour c);

Point polar(Point centre, double radius, double degrees);
Point pivot_of(const ELEMENT_HEADER& element);     // a needle's pivot in its bitmap (offset)
Point position_of(const ELEMENT_HEADER& element);  // where the element sits in the gauge

// Every element of the gauge's tree in pre-order (the order the host draws them).
std::vector<ELEMENT_HEADER*> elements_of(const GAUGEHDR& gauge);

// A box in gauge pixels.
struct Box {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    Point centre() const { return {x + w / 2, y + h / 2}; }
};

// The absolute box of the mouse group with `help_id` in the gauge's mouse tree (a knob, a key),
// so the artwork puts the control where the click lands. Throws when there is none.
Box mouse_group_box(const GAUGEHDR& gauge, std::uint32_t help_id);

// The angle at which the host draws a table needle for `value`: the scale table read through the
// host's own needle geometry, so marks drawn at these angles sit exactly where the needle points.
double needle_angle(const ELEMENT_NEEDLE& needle, double value);

// A radial mark from r_inner to r_outer at `degrees`, `width` pixels wide (butt ends).
void radial_tick(cairo_t* cr, Point centre, double degrees, double r_inner, double r_outer,
                 double width);
void fill_circle(cairo_t* cr, Point centre, double radius);
// Fills the ring between the two radii with the current source.
void fill_ring(cairo_t* cr, Point centre, double r_outer, double r_inner);

// Text centred on `at`, turned clockwise by `degrees` about its own centre.
void turned_text(cairo_t* cr, Point at, double degrees, double size, const std::string& text,
                 bool bold = false);
// Text centred on `at`, `size` pixels high, in "DejaVu Sans Condensed" bold (labels on narrow
// plates).
void condensed_text(cairo_t* cr, Point at, double size, const std::string& text);

// A round instrument: a metal bezel ring between r_face and r_outer (lit from the top left) and
// the face inside it in `face` paint.
void round_dial(cairo_t* cr, Point centre, double r_outer, double r_face, Colour face = kDialBlack);

// A knob seen from the front: a serrated rim of `ribs` ribs and a domed cap.
void ribbed_knob(cairo_t* cr, Point centre, double radius, int ribs = 40);

// A pointer along +x from `pivot`: a shaft tapering from `root_width` at the pivot to a point at
// `length`, and a counterweight tail of `tail` pixels behind the pivot.
void pointer_shape(cairo_t* cr, Point pivot, double length, double root_width, double tail,
                   double tail_width);
// A hub cap at a needle's pivot: dark centre, lighter rim.
void hub(cairo_t* cr, Point pivot, double radius);

// Diagonal stripes of two colours over the rectangle (warning flags).
void striped_rect(cairo_t* cr, double x, double y, double w, double h, double stripe, Colour a,
                  Colour b);

// Sets every pixel that is not pure black and whose channels are all at most `threshold` to the
// grey `level`. With level 0 it turns the faint anti-aliased fringe around shapes drawn on the
// transparency key into key colour (no dark halo on the panel); with level 1 it makes the dark
// fringe inside a window's opening part of the opening.
void snap_dark_pixels(Canvas& canvas, int threshold, std::uint8_t level);

// Every element of the gauge's tree in pre-order (the host's drawing order) that shows bitmap
// `image_id`; -1 gives the strings. For pictures that several elements share (digit drums, a
// knob used twice).
std::vector<ELEMENT_HEADER*> elements_showing(const ModuleArt& art, const std::string& gauge,
                                              int image_id);
template <class Record>
std::vector<Record*> elements_showing_as(const ModuleArt& art, const std::string& gauge,
                                         int image_id) {
    std::vector<Record*> out;
    for (ELEMENT_HEADER* e : elements_showing(art, gauge, image_id))
        out.push_back(reinterpret_cast<Record*>(e));
    return out;
}

// A clickable area of a gauge's mouse tree with its box in gauge pixels (group offsets added).
struct MouseArea {
    int x = 0, y = 0, w = 0, h = 0;
    const MOUSERECT* rect = nullptr;
    double centre_x() const { return x + w / 2.0; }
    double centre_y() const { return y + h / 2.0; }
};
// The gauge's areas in list order (groups, group ends and tooltips left out).
std::vector<MouseArea> mouse_areas(const ModuleArt& art, const std::string& gauge);
// The group boxes of the gauge's mouse tree (nested groups included, the whole-gauge group of
// size 0 left out), in list order, in gauge pixels.
std::vector<MouseArea> mouse_groups(const ModuleArt& art, const std::string& gauge);

}  // namespace art
