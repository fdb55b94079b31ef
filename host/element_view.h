// What an element draws and reads, by kind: the one place that says which bitmaps an element
// draws from and which variables it reads; lint, the renderer's tests, the live page and the
// host's updates ask it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gauge_model.h"

namespace host {

// The most images one icon may have: an icon of none or of more is drawn from no bitmap.
inline constexpr std::uint32_t kMaxIconImages = 256;

// A bitmap an element draws from.
struct ElementBitmap {
    enum class Role {
        Image,   // the element's own image (an icon's first frame)
        Frame,   // an icon's later frame
        Window,  // the window a moving image or a sprite shows its picture through
    };
    std::int32_t id;
    Role role;
    std::uint32_t frame = 0;  // an icon's frame: 0 for its image, 1 to N - 1 after it
    // An icon's later frame may be left out of a module: the icon then shows an earlier one.
    bool optional = false;
    // Drawn as it is where the element stands: a static image, an icon's frames. Not moved,
    // turned or seen through a window.
    bool in_place = false;
};

// The bitmaps an element draws from, in id order: none for a string; an icon's image and its
// later frames id + 1 to id + N - 1 (none when N is 0 or more than kMaxIconImages); a moving
// image's or a sprite's picture and its window id + 1; every other kind its image.
std::vector<ElementBitmap> element_bitmaps(const ELEMENT_HEADER& element);

// The variables an element reads, in the order the host resolves them before its callbacks.
// Some may name no variable (id 0).
class ElementVars {
  public:
    MODULE_VAR* const* begin() const { return vars_.data(); }
    MODULE_VAR* const* end() const { return vars_.data() + count_; }
    std::size_t size() const { return count_; }
    void add(MODULE_VAR& var) { vars_[count_++] = &var; }

  private:
    std::array<MODULE_VAR*, 3> vars_{};
    std::size_t count_ = 0;
};

// Inline: the host asks at every update of every element.
inline ElementVars element_vars(ELEMENT_HEADER& e) {
    ElementVars out;
    switch (e.type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            break;
        case ELEMENT_TYPE_NEEDLE:
            out.add(reinterpret_cast<ELEMENT_NEEDLE&>(e).source_var);
            break;
        case ELEMENT_TYPE_STRING:
            for (MODULE_VAR& var : reinterpret_cast<ELEMENT_STRING&>(e).source_var) out.add(var);
            break;
        case ELEMENT_TYPE_SLIDER: {
            auto& s = reinterpret_cast<ELEMENT_SLIDER&>(e);
            out.add(s.source_var_x);
            out.add(s.source_var_y);
            break;
        }
        case ELEMENT_TYPE_ICON:
            out.add(reinterpret_cast<ELEMENT_ICON&>(e).source_var);
            break;
        case ELEMENT_TYPE_MOVING_IMAGE: {
            auto& m = reinterpret_cast<ELEMENT_MOVING_IMAGE&>(e);
            out.add(m.source_var_x);
            out.add(m.source_var_y);
            break;
        }
        case ELEMENT_TYPE_SPRITE: {
            // The rotation's variable first, then x and y, as the host has always resolved them.
            auto& s = reinterpret_cast<ELEMENT_SPRITE&>(e);
            out.add(s.source_var_0);
            out.add(s.source_var_x);
            out.add(s.source_var_y);
            break;
        }
    }
    return out;
}

// The kind's name in reports: static, needle, string, slider, icon, moving, sprite; null for a
// kind there is none of.
const char* element_kind_name(ELEMENT_TYPE type);

}  // namespace host
