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
            double sweep = normalize_degrees(direction - normalize_degrees(angles_.back()));
            if (sweep == 0) sweep = 360;  // the same point again: one full turn
            angle = angles_.back() + sweep;
        }
        values_.push_back(rows[i].value);
        angles_.push_back(angle);
    }
}

double NeedleScale::angle_for(double value) const {
    const std::size_t n = values_.size();
    if (n == 0) return 0;
    if (n == 1 || std::isnan(value)) return angles_[0];
    const bool ascending = values_[n - 1] >= values_[0];
    if (std::isinf(value)) return (value > 0) == ascending ? angles_[n - 1] : angles_[0];

    // The segment holding the value, or the end segment nearest to it.
    std::size_t i = 0;
    while (i + 2 < n) {
        const bool past = ascending ? value > values_[i + 1] : value < values_[i + 1];
        if (!past) break;
        ++i;
    }
    const double span = values_[i + 1] - values_[i];
    const double t = span == 0 ? 0 : (value - values_[i]) / span;
    return angles_[i] + t * (angles_[i + 1] - angles_[i]);
}

}  // namespace host
