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
    const render::BitmapSpec& spec(int id) const;  // throws when the manifest lacks the id
    Canvas canvas(int id) const;                   // sized from the manifest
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

}  // namespace art
