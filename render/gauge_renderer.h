// Draws placed gauges the way the simulator's panel system draws them: each gauge in its own
// bitmap space (the root element at (0, 0), the picture the size of the root bitmap), every
// element over the ones before it in tree pre-order, from the element states of the host's last
// update.
//
// Kind by kind: a static image at its position; a needle's bitmap turned clockwise by its angle
// about its pivot (the element's offset, which may lie outside the bitmap), the pivot on the
// position; a slider's bitmap at position + (x, y); an icon's image id + index (nothing for -1;
// a frame its module does not carry by the rule of icon_frames.h);
// a moving image's strip moved up by (v - min) x strip height / (max - min + 1) and seen through
// its window (id + 1); a sprite's texture reduced by its texture scale, shifted by (x, y) and
// turned counterclockwise about the offset point, seen through its window (id + 1); a string's
// text in DSEG7 Classic, centred in its box, over the background colour unless the element is
// transparent. IMAGE_USE_TRANSPARENCY makes black transparent; IMAGE_BILINEAR_COLOR filters
// turned and scaled pictures; a hidden element (IMAGE_HIDDEN or a NO_DRAW failure) is not drawn,
// its children are.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host.h"
#include "picture.h"
#include "resource_store.h"

namespace render {

class GaugeRenderer {
  public:
    // A gauge's last picture. `version` changes whenever the picture is drawn again; no two
    // frames of any renderers share one.
    struct Frame {
        Picture picture;
        std::uint64_t version = 0;
    };

    // Drawing a readout throws RenderError when its font is not installed.
    explicit GaugeRenderer(ResourceStore& resources);
    ~GaugeRenderer();
    GaugeRenderer(const GaugeRenderer&) = delete;
    GaugeRenderer& operator=(const GaugeRenderer&) = delete;

    ResourceStore& resources() const { return resources_; }

    // The gauge as its elements show after the host's last update, under the keyboard selection
    // (highlighted readout characters) and the light. The picture is drawn again only when what
    // an element shows or the light has changed since the last call for this gauge; otherwise
    // the last one is returned: at once when the gauge's change counter, the selection and the
    // light are what they were, else after comparing what every element shows. Valid until the
    // next call for the same gauge or forget(). Frames are kept by the gauge's address and
    // checked by its serial, so that a gauge placed where a destroyed one was is compared anew;
    // forget() frees a destroyed gauge's frame.
    const Frame& render(const host::Gauge& gauge, std::int32_t selection, Light light);
    void forget(const host::Gauge& gauge);

    // The width and height of the gauge's picture, without drawing it: its root bitmap's (a root
    // string: its box, from (0, 0)). Throws as render() does for a missing or malformed root
    // bitmap.
    std::pair<int, int> size(const host::Gauge& gauge);

    // Draws an element list of a module (tree pre-order, as host::Gauge::elements()), uncached.
    Picture draw(const std::string& module, const std::vector<host::ElementState>& elements,
                 std::int32_t selection, Light light);

  private:
    struct Cached {
        std::uint64_t gauge = 0;     // serial of the gauge the frame was drawn for
        std::uint64_t changes = 0;   // the gauge's change counter when last compared
        std::int32_t selection = 0;  // the selection and light when last compared
        Light light = Light::Day;
        std::string key;  // what every element showed (append_element_key)
        Frame frame;
    };
    std::pair<int, int> picture_size(const std::string& module,
                                     const std::vector<host::ElementState>& elements);
    void paint(Picture& picture, const std::string& module,
               const std::vector<host::ElementState>& elements, std::int32_t selection,
               Light light);
    void draw_into(cairo_t* cr, const std::string& module,
                   std::span<const host::ElementState> elements, std::int32_t selection,
                   Light light);
    void draw_element(cairo_t* cr, const std::string& module, const host::ElementState& state,
                      std::int32_t selection, Light light);
    void draw_string(cairo_t* cr, const host::ElementState& state, std::int32_t selection,
                     Light light);
    cairo_scaled_font_t* readout_font(const ELEMENT_STRING& string);

    ResourceStore& resources_;
    cairo_font_face_t* faces_[2] = {nullptr, nullptr};  // normal, bold; loaded when first used
    cairo_font_options_t* font_options_ = nullptr;
    // Fitted fonts by weight, box width, box height and character count.
    std::map<std::tuple<bool, int, int, std::uint32_t>, cairo_scaled_font_t*> fonts_;
    std::unordered_map<const host::Gauge*, Cached> cache_;
    std::string key_;  // reused for every frame key
};

}  // namespace render
