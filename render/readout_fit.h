// How a string element's text is fitted to its box, and how many characters a box holds.
//
// The renderer draws a readout in the seven-segment face, one line centred in the box, at the size
// that makes its digits kDigitHeightShare of the box height, unless the element's character count
// of digit cells would then be wider than kTextWidthShare of the box width: then at the size at
// which they are exactly that wide, so the text is lower than the box meant it to be.
//
// A box holds a character count when the text keeps at least two thirds of its intended height,
// its digits at least half the box height tall:
//
//     count x kDigitCellWidth x (height / 2) <= kTextWidthShare x width
//
// kDigitCellWidth is the width of the face's digit cell (its advance) for a digit one unit tall.
#pragma once

#include <cmath>
#include <cstdint>

namespace render {

inline constexpr double kDigitHeightShare = 0.75;
inline constexpr double kTextWidthShare = 0.9;
inline constexpr double kDigitCellWidth = 0.816;  // DSEG7 Classic, regular and bold

// The most characters a box of width x height pixels holds by the rule above; 0 for an empty box.
inline std::int64_t readout_capacity(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::int64_t>(
        std::floor(kTextWidthShare * width / (kDigitCellWidth * height / 2.0)));
}

}  // namespace render
