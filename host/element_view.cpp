/*
 * Answers, by an element's kind, which bitmaps it draws from and what its kind is called in
 * reports. Both functions switch on the header's type. element_bitmaps numbers an element's
 * bitmaps from its image_id upward.
 */
#include "element_view.h"

namespace host {

std::vector<ElementBitmap> element_bitmaps(const ELEMENT_HEADER& e) {
    using Role = ElementBitmap::Role;
    switch (e.type) {
        case ELEMENT_TYPE_STRING:
            return {};
        case ELEMENT_TYPE_STATIC_IMAGE:
            return {{.id = e.image_id, .role = Role::Image, .in_place = true}};
        case ELEMENT_TYPE_ICON: {
            const std::uint32_t count = reinterpret_cast<const ELEMENT_ICON&>(e).num_icons;
            // An empty or oversized icon gets no entries at all rather than a clipped list. For
            // example, count 3 with image_id 100 gives 100 as the Image and 101 and 102 as
            // optional Frames 1 and 2.
            if (count == 0 || count > kMaxIconImages) return {};
            std::vector<ElementBitmap> out;
            for (std::uint32_t k = 0; k < count; ++k)
                out.push_back({.id = e.image_id + static_cast<std::int32_t>(k),
                               .role = k == 0 ? Role::Image : Role::Frame,
                               .frame = k,
                               .optional = k > 0,
                               .in_place = true});
            return out;
        }
        case ELEMENT_TYPE_MOVING_IMAGE:
        case ELEMENT_TYPE_SPRITE:
            return {{.id = e.image_id, .role = Role::Image},
                    {.id = e.image_id + 1, .role = Role::Window}};
        case ELEMENT_TYPE_NEEDLE:
        case ELEMENT_TYPE_SLIDER:
            // Needles and sliders leave the switch for the single-image return below.
            break;
    }
    return {{.id = e.image_id, .role = Role::Image}};
}

const char* element_kind_name(ELEMENT_TYPE type) {
    switch (type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            return "static";
        case ELEMENT_TYPE_NEEDLE:
            return "needle";
        case ELEMENT_TYPE_STRING:
            return "string";
        case ELEMENT_TYPE_SLIDER:
            return "slider";
        case ELEMENT_TYPE_ICON:
            return "icon";
        case ELEMENT_TYPE_MOVING_IMAGE:
            return "moving";
        case ELEMENT_TYPE_SPRITE:
            return "sprite";
    }
    // Reached only for a type value outside the seven kinds; callers then receive null.
    return nullptr;
}

}  // namespace host
