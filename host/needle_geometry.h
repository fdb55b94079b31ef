// Angles of needles driven through a scale table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gauge_model.h"

namespace host {

// A needle's scale table turned into angles: the bitmap of a table needle points from its pivot
// to three o'clock, so the angle for a row is the direction from the pivot to the row's point,
// in degrees clockwise (y grows downwards). From one row to the next the needle sweeps clockwise,
// a repeated point meaning one full turn; the angles here are unwrapped (continuous over the
// whole table), so a rate limit moves the needle along its scale, never across the gap.
class NeedleScale {
  public:
    NeedleScale(PIXPOINT pivot, const NONLINEARITY* rows, std::uint32_t count);

    // Interpolates between rows; beyond the table it extrapolates along the nearest segment.
    // NaN gives the first row; an infinite value gives the row at that end.
    double angle_for(double value) const {
        std::size_t segment = 0;
        return angle_for(value, segment);
    }
    // The same, searching from `segment` (the segment the last value of a needle fell in, which
    // the next one is mostly in too) and leaving there the one this value fell in.
    double angle_for(double value, std::size_t& segment) const;

    double row_angle(std::size_t row) const { return rows_[row].angle; }

  private:
    struct Row {
        double value, angle;
        // Degrees per unit of value up to the next row (0 at the last); not finite for a span
        // too small to divide by.
        double slope;
    };
    std::vector<Row> rows_;  // one block, read in order
    // Values only rise or only fall from row to row, so a search may start from any segment.
    bool monotone_ = true;
};

// An angle in [0, 360).
double normalize_degrees(double degrees);

}  // namespace host
