#include "needle_geometry.h"

#include <cmath>
#include <numbers>

namespace host {

double normalize_degrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double out = std::fmod(degrees, 360.0);
    if (out < 0) out += 360.0;
    return out >= 360.0 ? 0.0 : out;
}

NeedleScale::NeedleScale(PIXPOINT pivot, const NONLINEARITY* rows, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const double dx = rows[i].pt.x - pivot.x;
        const double dy = rows[i].pt.y - pivot.y;
        const double direction = normalize_degrees(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
        double angle = direction;
        if (i > 0) {
            double sweep = normalize_degrees(direction - normalize_degrees(rows_.back().angle));
            if (sweep == 0) sweep = 360;  // the same point again: one full turn
            angle = rows_.back().angle + sweep;
        }
        rows_.push_back({rows[i].value, angle});
    }
}

double NeedleScale::angle_for(double value) const {
    const std::size_t n = rows_.size();
    if (n == 0) return 0;
    if (n == 1 || std::isnan(value)) return rows_[0].angle;
    const bool ascending = rows_[n - 1].value >= rows_[0].value;
    if (std::isinf(value)) return (value > 0) == ascending ? rows_[n - 1].angle : rows_[0].angle;

    // The segment holding the value, or the end segment nearest to it.
    std::size_t i = 0;
    while (i + 2 < n) {
        const bool past = ascending ? value > rows_[i + 1].value : value < rows_[i + 1].value;
        if (!past) break;
        ++i;
    }
    const Row& a = rows_[i];
    const Row& b = rows_[i + 1];
    const double span = b.value - a.value;
    const double t = span == 0 ? 0 : (value - a.value) / span;
    return a.angle + t * (b.angle - a.angle);
}

}  // namespace host
