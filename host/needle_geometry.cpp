#include "needle_geometry.h"

#include <algorithm>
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
        rows_.push_back({rows[i].value, angle, 0});
    }
    for (std::size_t i = 0; i + 1 < rows_.size(); ++i) {
        const double span = rows_[i + 1].value - rows_[i].value;
        rows_[i].slope = span == 0 ? 0 : (rows_[i + 1].angle - rows_[i].angle) / span;
    }
    const bool ascending = count > 0 && rows_.back().value >= rows_.front().value;
    for (std::size_t i = 1; i < rows_.size(); ++i)
        if (ascending ? rows_[i].value < rows_[i - 1].value : rows_[i].value > rows_[i - 1].value)
            monotone_ = false;
}

double NeedleScale::angle_for(double value, std::size_t& segment) const {
    const std::size_t n = rows_.size();
    if (n == 0) return 0;
    if (n == 1 || std::isnan(value)) return rows_[0].angle;
    const bool ascending = rows_[n - 1].value >= rows_[0].value;
    if (std::isinf(value)) return (value > 0) == ascending ? rows_[n - 1].angle : rows_[0].angle;

    // The first segment holding the value, or the end segment nearest to it. In a monotone
    // table the value is past every segment before that one and none after, so the search may
    // start anywhere; in any other table it starts from the first.
    const auto past = [&](std::size_t s) {
        return ascending ? value > rows_[s + 1].value : value < rows_[s + 1].value;
    };
    std::size_t i = monotone_ ? std::min(segment, n - 2) : 0;
    while (i > 0 && !past(i - 1)) --i;
    while (i + 2 < n && past(i)) ++i;
    segment = i;
    const Row& a = rows_[i];
    if (std::isfinite(a.slope)) return a.angle + (value - a.value) * a.slope;
    const Row& b = rows_[i + 1];
    return a.angle + (value - a.value) / (b.value - a.value) * (b.angle - a.angle);
}

}  // namespace host
