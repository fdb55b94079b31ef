#include "downscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace render {

namespace {

// Below this scale the box filter takes over from the bilinear one.
constexpr double kBoxBelow = 0.75;

// Weights are in units of 1/65536; the weights of one target pixel add up to exactly 65536.
constexpr std::uint32_t kOne = 1u << 16;

// The source pixels each target pixel covers along one axis, and how much of each it covers:
// target pixel t takes `count[t]` source pixels from `first[t]`, with the weights from
// `weights[offset[t]]` on.
struct Spans {
    std::vector<int> first, count, offset;
    std::vector<std::uint32_t> weights;
};

Spans spans(int source, int target) {
    Spans out;
    const double step = static_cast<double>(source) / target;
    for (int t = 0; t < target; ++t) {
        const double begin = t * step, end = std::min((t + 1) * step, double(source));
        const int first = std::min(static_cast<int>(begin), source - 1);
        const std::size_t offset = out.weights.size();
        std::uint32_t total = 0;
        for (int s = first; s < source && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
            const auto w = static_cast<std::uint32_t>(std::lround(covered / step * kOne));
            out.weights.push_back(w);
            total += w;
        }
        if (out.weights.size() == offset) out.weights.push_back(0);
        // Rounding leaves the sum a little off: the largest weight takes the difference, so a
        // plain colour stays exactly that colour.
        const auto begin_w = out.weights.begin() + static_cast<std::ptrdiff_t>(offset);
        *std::max_element(begin_w, out.weights.end()) += kOne - total;
        out.first.push_back(first);
        out.count.push_back(static_cast<int>(out.weights.size() - offset));
        out.offset.push_back(static_cast<int>(offset));
    }
    return out;
}

// One source row shrunk to the target's width: each target pixel's four bytes averaged over the
// columns it covers, kept with 8 bits of fraction (at most 255 x 256).
void shrink_row(const unsigned char* row, const Spans& columns, std::uint32_t* out) {
    const std::size_t targets = columns.first.size();
    for (std::size_t t = 0; t < targets; ++t, out += 4) {
        std::uint32_t acc[4] = {0, 0, 0, 0};
        const unsigned char* in = row + 4 * static_cast<std::size_t>(columns.first[t]);
        const std::uint32_t* w = &columns.weights[static_cast<std::size_t>(columns.offset[t])];
        for (int i = 0; i < columns.count[t]; ++i, in += 4)
            for (int c = 0; c < 4; ++c) acc[c] += w[i] * in[c];
        for (int c = 0; c < 4; ++c) out[c] = (acc[c] + 128) >> 8;
    }
}

void box_filter(cairo_surface_t* from, cairo_surface_t* to) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const int sw = cairo_image_surface_get_width(from), sh = cairo_image_surface_get_height(from);
    const int tw = cairo_image_surface_get_width(to), th = cairo_image_surface_get_height(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    const int src_stride = cairo_image_surface_get_stride(from);
    const int dst_stride = cairo_image_surface_get_stride(to);
    const Spans columns = spans(sw, tw), rows = spans(sh, th);

    // Each target row: the source rows it covers, each shrunk to the target's width (a source
    // row on the border of two target rows is shrunk once), weighted and summed (at most
    // 255 x 256 x 65536, within 32 bits).
    const std::size_t bytes = 4 * static_cast<std::size_t>(tw);
    std::vector<std::uint32_t> shrunk(bytes), sums(bytes);
    int shrunk_row = -1;
    for (int y = 0; y < th; ++y) {
        const auto row = static_cast<std::size_t>(y);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int j = 0; j < rows.count[row]; ++j) {
            const int source_row = rows.first[row] + j;
            if (source_row != shrunk_row) {
                shrink_row(src + static_cast<std::size_t>(source_row) * src_stride, columns,
                           shrunk.data());
                shrunk_row = source_row;
            }
            const std::uint32_t w = rows.weights[static_cast<std::size_t>(rows.offset[row] + j)];
            for (std::size_t i = 0; i < bytes; ++i) sums[i] += w * shrunk[i];
        }
        unsigned char* out = dst + static_cast<std::size_t>(y) * dst_stride;
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<unsigned char>((sums[i] + (1u << 23)) >> 24);
    }
    cairo_surface_mark_dirty(to);
}

}  // namespace

void scale_picture(const Picture& from, Picture& to) {
    const double sx = static_cast<double>(to.width()) / from.width();
    const double sy = static_cast<double>(to.height()) / from.height();
    if (sx < kBoxBelow && sy < kBoxBelow) {
        box_filter(from.surface(), to.surface());
        return;
    }
    cairo_t* cr = cairo_create(to.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // replaces what was there
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, from.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(to.surface());
}

}  // namespace render
