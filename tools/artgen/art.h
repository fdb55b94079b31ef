// The artwork generator's vocabulary. A gauge's drawing file asks the module for its records (the
// elements and mouse areas that say where each picture goes) and draws each bitmap with one call
// of ModuleArt::draw, painting with the pieces of paint.h, dial.h and controls.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controls.h"
#include "dial.h"
#include "gauge_model.h"
#include "manifest.h"
#include "module.h"
#include "paint.h"

namespace art {

// What happens to the faint dark fringe anti-aliasing leaves where shapes meet pure black.
enum class Fringe {
    Key,      // becomes key: the picture has no dark halo on the panel
    Opening,  // becomes opening: a window's opening reaches to the shapes drawn over it
};

// A string element of a gauge drawn over a picture that stands still in the gauge.
struct ReadoutOver {
    std::string gauge;
    Box placed;    // the picture, in gauge pixels
    Box text_box;  // the string's box (text_box()), in gauge pixels
    // The string's box in the picture's own pixels.
    Box on_picture() const { return text_box.moved({-placed.x, -placed.y}); }
};

// A clickable area or a group of a gauge's mouse tree, its box in gauge pixels.
struct MouseArea {
    Box box;
    const MOUSERECT* rect = nullptr;
};

// One module's artwork: its manifest, its loaded records, and where the bitmaps go.
class ModuleArt {
  public:
    ModuleArt(std::string module, std::filesystem::path resources, host::Module& loaded);

    const std::string& module_name() const { return name_; }
    const render::BitmapEntry& bitmap(int id) const;  // throws when the manifest lacks the id
    Box bitmap_box(int id) const;                     // (0, 0) and the bitmap's size

    // Draws bitmap `id`: `paint` draws on a key-coloured canvas of the manifest's size, the
    // fringe is settled, and the picture is written to resources/MODULE/ID.bmp at the manifest's
    // depth, unless the id is listed in resources/MODULE/hand_drawn.txt (a hand-drawn file the
    // generator must keep). Throws when an id is drawn twice, and when a label on the picture
    // meets a readout drawn over it (readouts_over): the host draws the string on top, so the
    // label would be hidden or read as part of the readout.
    void draw(int id, const std::function<void(Canvas&)>& paint, Fringe fringe = Fringe::Key);

    GAUGEHDR& gauge(const std::string& name) const;
    // Every element of the gauge's tree in pre-order (the order the host draws them).
    std::vector<ELEMENT_HEADER*> elements(const std::string& gauge) const;
    // The elements showing bitmap `image_id` (-1: the strings), left to right.
    template <class Record>
    std::vector<Record*> elements_showing(const std::string& gauge, int image_id) const {
        std::vector<Record*> out;
        for (ELEMENT_HEADER* e : elements(gauge))
            if (e->image_id == image_id) out.push_back(reinterpret_cast<Record*>(e));
        std::stable_sort(out.begin(), out.end(), [](const Record* a, const Record* b) {
            return a->header.position.x < b->header.position.x;
        });
        return out;
    }
    // The first element (pre-order) showing bitmap `image_id`; throws when there is none.
    template <class Record>
    Record& element(const std::string& gauge, int image_id) const {
        return *reinterpret_cast<Record*>(&first_showing(gauge, image_id));
    }
    // Where an element's bitmap lies in the gauge: its position and the bitmap's size. For a
    // moving image or a sprite, `window` gives the box of its window (the bitmap id + 1).
    Box placed(const ELEMENT_HEADER& element, bool window = false) const;

    // The string elements drawn over bitmap `id` wherever a gauge of the module shows it in
    // place (a static image, an icon's frame; needles, sliders, strips and sprites move theirs),
    // one for each string and placement.
    std::vector<ReadoutOver> readouts_over(int id) const;
    // Their boxes in the bitmap's own pixels: where its labels must not go (Scale::clear_of).
    std::vector<Box> readout_boxes(int id) const;

    // The clickable areas of the gauge's mouse tree in gauge pixels, left to right.
    std::vector<MouseArea> mouse_areas(const std::string& gauge) const;
    // Its groups of a size (the whole-gauge group of size 0 left out), left to right.
    std::vector<MouseArea> mouse_groups(const std::string& gauge) const;
    // The box of the group with `help_id` (a knob, a key); throws when there is none.
    Box mouse_group(const std::string& gauge, std::uint32_t help_id) const;

    const render::Manifest& manifest() const { return manifest_; }
    const std::set<int>& done() const { return done_; }

  private:
    void require_labels_clear(int id, const std::vector<LabelMark>& labels) const;
    ELEMENT_HEADER& first_showing(const std::string& gauge, int image_id) const;
    std::vector<MouseArea> mouse_records(const std::string& gauge, MOUSE_RECT_TYPE type) const;

    std::string name_;
    std::filesystem::path resources_;
    host::Module& module_;
    render::Manifest manifest_;
    std::set<int> hand_drawn_;
    std::set<int> done_;
};

// The areas of `all` that lie inside `group`, in their order.
std::vector<MouseArea> areas_inside(const std::vector<MouseArea>& all, const Box& group);

// The box a string element's text is drawn in, in gauge pixels: its position and its size.
Box text_box(const ELEMENT_STRING& text);

// The labels of a picture (Canvas::labels) that meet the readout drawn over it, their boxes in
// the picture's pixels: what ModuleArt::draw refuses.
std::vector<LabelMark> labels_under(const std::vector<LabelMark>& labels,
                                    const ReadoutOver& readout);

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

}  // namespace art
