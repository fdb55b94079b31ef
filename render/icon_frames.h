// What an icon shows when its module does not carry every frame, or its value names an index past
// the icon's declared images.
//
// The host hands on the declared image the value names (image_index, -1 for none) and the value.
// By the index the value names, truncated:
//
// - below 0, NaN, 2^31 and more: nothing;
// - within the declared images (id to id + count - 1): id + index when the module carries it,
//   otherwise the nearest earlier frame it carries. The first image is always needed: where the
//   icon falls back to it, a module without it fails to draw as for any missing bitmap;
// - at or past the declared images: id + index when the module carries that bitmap with the size
//   and depth of the first image, otherwise nothing. A bitmap of another size is another picture
//   that happens to follow the icon's ids (the audio panel's indicator bar after its marker
//   lamps), not a frame of the icon.
//
// So a turning wheel whose module lacks a frame, or carries one past the frames it declares,
// never vanishes: it holds the frame before the gap for one step, and shows the extra frame.
#pragma once

#include <cstdint>
#include <optional>

#include "conversions.h"

namespace render {

// The index an icon's state names: its declared image, or past its `count` declared images the
// value truncated; -1 for none.
inline int named_icon_index(int image_index, double value, std::uint32_t count) {
    if (image_index >= 0) return image_index;
    if (!(value >= static_cast<double>(count)) || !(value < 2147483648.0)) return -1;
    return truncate_to_i32(value);
}

// The bitmap id an icon with first image `first_id` and `count` declared images shows at the
// named `index`, or none. `carried(id)` says whether the module carries bitmap `id`;
// `like_first(id)` whether that bitmap has the first image's size and depth.
template <class Carried, class LikeFirst>
std::optional<int> icon_frame(int first_id, std::uint32_t count, int index, Carried&& carried,
                              LikeFirst&& like_first) {
    if (index < 0) return std::nullopt;
    const std::int64_t wanted = std::int64_t{first_id} + index;
    if (wanted > INT32_MAX) return std::nullopt;
    const int id = static_cast<int>(wanted);
    if (static_cast<std::uint32_t>(index) >= count) {
        if (carried(id) && like_first(id)) return id;
        return std::nullopt;
    }
    for (int earlier = id; earlier > first_id; --earlier)
        if (carried(earlier)) return earlier;
    return first_id;
}

}  // namespace render
