/*
 * Sets up a panel configuration in a host and draws it with cairo. The constructor checks the
 * total size of the background bitmaps, sets each window's starting state, turns each background
 * into a day picture and a night picture, loads each named module once and places every gauge.
 * check_sizes() works out the gauges' boxes and pixel budgets, and place() runs it again after a
 * gauge moves. render() keeps one panel picture and redraws all of it or only the changed gauges'
 * rectangles; placed() supplies the scaled frames and compose() paints backgrounds and frames.
 * gauge_at() walks the boxes from topmost to bottommost to find what a pointer hits.
 */
#include "panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "bitmap_file.h"
#include "downscale.h"

namespace render {

namespace {

// An RGB picture as an opaque surface under the light.
Picture picture_of(const RgbImage& image, Light light) {
    // Each pixel is stored as one native-endian 32-bit word with alpha fully opaque, red in bits
    // 16 to 23, green in 8 to 15 and blue in 0 to 7.
    Picture out(image.width, image.height);
    cairo_surface_t* s = out.surface();
    // Cairo requires a flush before its pixel memory is written directly, and mark_dirty
    // afterwards so it knows the memory changed.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows can be padded, so each row starts at y times stride rather than y times 4 times width.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The RGB data is tightly packed at 3 bytes a pixel. With width 10, pixel (2, 1)
            // starts at (1 × 10 + 2) × 3 = 36.
            const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            const Rgb c = lit({p[0], p[1], p[2]}, light);
            const std::uint32_t argb =
                0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            std::memcpy(data + static_cast<std::size_t>(y) * stride + 4 * x, &argb, 4);
        }
    cairo_surface_mark_dirty(s);
    return out;
}

// Narrows `a` to its overlap with `b`; false when they do not overlap.
bool intersect(cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    // Example: a = {0, 0, 10, 10} and b = {5, 5, 10, 10} leave a = {5, 5, 5, 5}. Rectangles that
    // only share an edge give x1 == x0, which counts as no overlap.
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return false;
    a = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

Panel::Panel(host::Host& host, PanelConfig config,
             const std::vector<std::filesystem::path>& module_dirs)
    : host_(host), config_(std::move(config)) {
    // Builds the "file:line: " prefix used in every error message that points at a configuration
    // line.
    const auto where = [this](int line) {
        return config_.file.string() + ":" + std::to_string(line) + ": ";
    };
    // The background bitmaps' sizes from their headers, all checked before any is read.
    std::int64_t background_pixels = 0;
    for (const WindowSection& window : config_.windows) {
        if (window.background_bitmap.empty()) continue;
        try {
            const BitmapInfo info = read_bitmap_info(window.background_bitmap);
            // The sum is kept in 64 bits so that width times height cannot overflow int; a 3000 ×
            // 2000 bitmap adds 6,000,000. Only headers are read in this pass, so an oversized set
            // fails before any pixels are loaded.
            background_pixels += std::int64_t{info.width} * info.height;
            if (background_pixels > kMaxBackgroundPixels)
                throw PanelError(
                    where(window.background_line) + "background bitmap " +
                    window.background_bitmap.string() + " (" + std::to_string(info.width) + " x " +
                    std::to_string(info.height) + ") takes the background bitmaps to " +
                    std::to_string(background_pixels) + " pixels; together they are at most " +
                    std::to_string(kMaxBackgroundPixels));
        } catch (const BitmapError& e) {
            // A header that cannot be read is reported against the window's background line.
            throw PanelError(where(window.background_line) + e.what());
        }
    }

    // Every window starts as the file says before any gauge is placed, so the window calls a
    // gauge makes while it is set up (a panel set-up at its first initialisation) act on that
    // state and are not undone.
    for (const WindowSection& window : config_.windows)
        host_.set_window_open(window.ident, window.open);

    // Maps a module name to its loaded module, so a module named by several gauge lines is loaded
    // only once. The reference taken from modules[] lets the assignment below fill the cache.
    std::map<std::string, host::Module*> modules;
    for (const WindowSection& window : config_.windows) {
        Picture day, night;
        if (!window.background_bitmap.empty()) {
            try {
                const RgbImage image = read_bitmap(window.background_bitmap);
                day = picture_of(image, Light::Day);
                night = picture_of(image, Light::Night);
            } catch (const BitmapError& e) {
                throw PanelError(where(window.background_line) + e.what());
            }
        }
        // Each window always gets exactly two entries, empty when it has no bitmap. This keeps a
        // window's pictures at 2w (day) and 2w + 1 (night), the indexes compose() relies on.
        backgrounds_.push_back(std::move(day));
        backgrounds_.push_back(std::move(night));

        // One vector per window, in file order, so gauges_[w][i] matches
        // config_.windows[w].gauges[i].
        std::vector<host::Gauge*>& gauges = gauges_.emplace_back();
        for (const GaugeLine& line : window.gauges) {
            try {
                host::Module*& module = modules[line.module];
                if (module == nullptr) {
                    const std::string file_name = line.module + ".gau";
                    std::error_code ec;
                    // The folders are searched in order and the first match wins. The error_code
                    // overload of exists() does not throw, so a folder that cannot be checked
                    // counts as not holding the file.
                    for (const auto& dir : module_dirs)
                        if (std::filesystem::exists(dir / file_name, ec)) {
                            module = &host_.load(dir / file_name);
                            break;
                        }
                    if (module == nullptr) {
                        std::string searched;
                        for (const auto& dir : module_dirs)
                            searched += (searched.empty() ? "" : ", ") + dir.string();
                        throw PanelError(where(line.line) + "no module file " + file_name + " in " +
                                         searched);
                    }
                }
                gauges.push_back(&host_.place(*module, line.gauge, line.alias));
            } catch (const host::HostError& e) {
                throw PanelError(where(line.line) + e.what());
            } catch (const host::ModuleError& e) {
                throw PanelError(where(line.line) + e.what());
            }
        }
        // One default Placed per gauge line: no scaled picture yet, and a shown version of 0.
        placed_.emplace_back(window.gauges.size());
    }
}

// The host is asked each time, so the result reflects any window calls the gauges have made since
// set-up.
std::vector<std::uint32_t> Panel::open_windows() const {
    std::vector<std::uint32_t> out;
    for (const WindowSection& window : config_.windows)
        if (host_.window_open(window.ident)) out.push_back(window.ident);
    return out;
}

void Panel::check_sizes(GaugeRenderer& renderer) {
    // Boxes and indexes are built in locals and stored only at the end. A throw therefore leaves
    // the previous boxes in place, which place() relies on when it restores a gauge line.
    std::vector<GaugeBox> boxes;
    std::vector<std::size_t> first_box;
    std::int64_t total = 0;
    for (std::size_t w = 0; w < config_.windows.size(); ++w) {
        const WindowSection& window = config_.windows[w];
        // Records where this window's boxes start, so that box(w, i) is boxes_[first_box_[w] + i].
        first_box.push_back(boxes.size());
        for (std::size_t i = 0; i < gauges_[w].size(); ++i) {
            const GaugeLine& g = window.gauges[i];
            host::Gauge& gauge = *gauges_[w][i];
            const std::string where = config_.file.string() + ":" + std::to_string(g.line) +
                                      ": gauge \"" + g.alias + "\"";
            std::int64_t own_width, own_height;
            try {
                const auto [w0, h0] = renderer.size(gauge);
                own_width = w0;
                own_height = h0;
            } catch (const RenderError& e) {
                throw PanelError(where + ": " + e.what());
            }
            // The width the line gives, else the header's default size, else its own; the
            // height in the gauge's proportions. In 64 bits and doubles until checked.
            const std::uint32_t default_width = gauge.header().size_x_mm;
            // Example: a gauge 200 × 100 whose line gives no width and whose header gives 300 is
            // shown 300 wide. The scale is then 1.5, giving a height of 150.
            const std::int64_t width =
                g.width ? *g.width : (default_width > 0 ? std::int64_t{default_width} : own_width);
            const double scale = static_cast<double>(width) / own_width;
            const std::int64_t height =
                width == own_width ? own_height
                                   : std::max<std::int64_t>(1, std::llround(own_height * scale));
            // Checked while the values are still 64-bit, before they are narrowed to int below.
            if (width > kMaxGaugeSide || height > kMaxGaugeSide)
                throw PanelError(
                    where + " would be " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels on the panel; a gauge is at most " + std::to_string(kMaxGaugeSide) +
                    " x " + std::to_string(kMaxGaugeSide));
            const GaugeBox& box = boxes.emplace_back(GaugeBox{
                .window = w,
                .line = i,
                .gauge = &gauge,
                .x = window.x + g.x,
                .y = window.y + g.y,
                .width = static_cast<int>(width),
                .height = static_cast<int>(height),
                .own_width = static_cast<int>(own_width),
                .own_height = static_cast<int>(own_height),
            });
            // Each gauge counts its own frame and, when shown at another width, the scaled copy
            // that placed_ keeps. Only the width decides whether a gauge counts as scaled.
            total += own_width * own_height + (box.scaled() ? width * height : 0);
            if (total > kMaxGaugePixels)
                throw PanelError(where + " takes the gauges' pictures to " + std::to_string(total) +
                                 " pixels; together they are at most " +
                                 std::to_string(kMaxGaugePixels) +
                                 " (each at its own size and, when scaled, at its panel size)");
        }
    }
    boxes_ = std::move(boxes);
    first_box_ = std::move(first_box);
    // Lets render() skip this work once the boxes exist.
    sizes_checked_ = true;
}

void Panel::place(std::size_t window, std::size_t line, const GaugeLine& placed,
                  GaugeRenderer& renderer) {
    // at() throws out_of_range for a bad window or line before anything changes.
    GaugeLine& g = config_.windows.at(window).gauges.at(line);
    // The line is copied first so that a failed check can restore it; the module, gauge and alias
    // are never touched.
    const GaugeLine before = g;
    g.x = placed.x;
    g.y = placed.y;
    g.width = placed.width;
    try {
        check_sizes(renderer);
    } catch (...) {
        g = before;
        throw;
    }
    // Resetting the entry drops the picture scaled to the old size, so placed() scales again.
    // Clearing drawn_ makes the next render() draw the whole picture.
    placed_[window][line] = Placed{};
    drawn_ = false;
}

std::optional<cairo_rectangle_int_t> Panel::visible_area(const GaugeBox& box) const {
    const WindowSection& window = config_.windows.at(box.window);
    cairo_rectangle_int_t area{box.x, box.y, box.width, box.height};
    if (!intersect(area, {window.x, window.y, window.width, window.height})) return std::nullopt;
    return area;
}

PIXPOINT Panel::gauge_point(const GaugeBox& box, int x, int y) {
    // The offset is scaled from the box size to the gauge's own size and rounded down, with
    // max(shown, 1) guarding against division by zero. Example: box x 100, width 300, own width
    // 200; panel x 250 gives offset 150, and 150 × 200 / 300 = 100. An offset of -1 floors to -1.
    const auto scaled = [](int offset, int own, int shown) {
        return static_cast<std::int32_t>(
            std::floor(static_cast<double>(offset) * own / std::max(shown, 1)));
    };
    return {scaled(x - box.x, box.own_width, box.width),
            scaled(y - box.y, box.own_height, box.height)};
}

GaugeHit Panel::gauge_at(int x, int y, Aim aim) const {
    GaugeHit covering;
    // compose() draws windows in file order and gauges in line order, so later boxes lie on top.
    // Walking backwards finds the topmost first.
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        const WindowSection& window = config_.windows[it->window];
        if (!host_.window_open(window.ident)) continue;
        const auto inside = [&](int left, int top, int width, int height) {
            return x >= left && x < left + width && y >= top && y < top + height;
        };
        // A pixel counts only when it is inside both the window and the box, because the window
        // clips its gauges.
        if (!inside(window.x, window.y, window.width, window.height) ||
            !inside(it->x, it->y, it->width, it->height))
            continue;
        const PIXPOINT p = gauge_point(*it, x, y);
        const bool takes = aim == Aim::Help ? host_.help_at(*it->gauge, p.x, p.y).has_value()
                                            : host_.hit_test(*it->gauge, p.x, p.y).has_value();
        if (takes) return {&*it, p};
        // Remembers the topmost gauge covering the pixel, used as the mouse answer when no gauge
        // has a mouse area there.
        if (covering.box == nullptr) covering = {&*it, p};
    }
    // Aiming at help has no fallback, so a miss gives a null box.
    return aim == Aim::Help ? GaugeHit{} : covering;
}

const Picture& Panel::placed(GaugeRenderer& renderer, std::size_t window, std::size_t line,
                             Light light, std::uint64_t& version) {
    // The renderer is asked every call; the frame's version is what tells whether anything
    // changed.
    const GaugeRenderer::Frame& frame =
        renderer.render(*gauges_[window][line], host_.selection(), light);
    version = frame.version;
    Placed& p = placed_[window][line];
    const GaugeBox& b = box(window, line);
    // An unscaled gauge shows the renderer's own frame directly, with no copy.
    if (!b.scaled()) return frame.picture;
    // A scaled copy made from the same frame version is reused as it stands.
    if (p.version == frame.version) return p.picture;
    // A new picture is made only when the box size changed, for example after place().
    if (p.picture.width() != b.width || p.picture.height() != b.height)
        p.picture = Picture(b.width, b.height);
    scale_picture(frame.picture, p.picture);  // replaces the last frame
    p.version = frame.version;
    return p.picture;
}

const Picture& Panel::render(GaugeRenderer& renderer, Light light) {
    // Nothing a gauge shows, no window and not the selection has changed since the last picture.
    const std::uint64_t changes = host_.changes();
    // Fast path: the same light and the same host change counter mean the last picture still
    // holds.
    if (drawn_ && light == drawn_light_ && changes == drawn_changes_) return picture_;
    if (!sizes_checked_) check_sizes(renderer);
    // At least 1 × 1, so a panel whose windows have no extent still gets a picture.
    const int width = std::max(config_.width(), 1), height = std::max(config_.height(), 1);
    const std::size_t windows = config_.windows.size();
    // The picture depends on the light, which windows are open, and each shown gauge's frame. A
    // change of the light or of a window draws it whole; a changed frame, the gauge's rectangle.
    bool whole = !drawn_ || light != drawn_light_ || picture_.width() != width ||
                 picture_.height() != height;
    // If anything below throws, the next call sees drawn_ false and draws everything again.
    drawn_ = false;  // until the picture is drawn, should anything below throw
    // Only the first call grows these vectors; new windows start as closed, and an open one then
    // forces a whole redraw.
    drawn_open_.resize(windows, 0);
    shown_.resize(windows);
    damage_.clear();
    std::int64_t damaged = 0;
    for (std::size_t w = 0; w < windows; ++w) {
        const WindowSection& window = config_.windows[w];
        const bool open = host_.window_open(window.ident);
        // A window opening or closing changes which pixels show, so the whole picture is drawn
        // again.
        whole = whole || open != (drawn_open_[w] != 0);
        drawn_open_[w] = open;
        shown_[w].clear();
        if (!open) continue;
        for (std::size_t i = 0; i < gauges_[w].size(); ++i) {
            std::uint64_t version = 0;
            // Every gauge of an open window is asked for its frame on each call. Gauges of closed
            // windows are not, which is safe because reopening a window forces a whole redraw.
            shown_[w].push_back(&placed(renderer, w, i, light, version));
            Placed& p = placed_[w][i];
            // The panel already shows this frame version, so the gauge adds no damage.
            if (p.shown == version) continue;
            p.shown = version;
            const std::optional<cairo_rectangle_int_t> area = visible_area(box(w, i));
            if (!area) continue;
            damage_.push_back(*area);
            // Overlapping rectangles are counted twice, which only pushes the choice below towards
            // a full redraw.
            damaged += std::int64_t{area->width} * area->height;
        }
    }
    // The counter changed but nothing visible did. Recording it lets the next call take the fast
    // path, and version_ stays unchanged because nothing was drawn.
    if (!whole && damage_.empty()) {
        drawn_ = true;
        drawn_changes_ = changes;
        return picture_;
    }

    if (picture_.width() != width || picture_.height() != height) picture_ = Picture(width, height);
    // Many rectangles cost more than one pass over the whole picture.
    if (whole || 2 * damaged > std::int64_t{width} * height)
        compose({0, 0, width, height}, light);
    else
        for (const cairo_rectangle_int_t& area : damage_) compose(area, light);
    // Flushing makes the surface memory hold everything just drawn before the picture is handed
    // out.
    cairo_surface_flush(picture_.surface());
    drawn_ = true;
    drawn_light_ = light;
    drawn_changes_ = changes;
    ++version_;
    return picture_;
}

// Clips to the area, clears the parts no coloured open window covers, then paints each open window
// that meets the area. Each window gets its colour, then its bitmap stretched to the window, then
// its gauges' frames in line order.
void Panel::compose(const cairo_rectangle_int_t& area, Light light) {
    cairo_t* cr = cairo_create(picture_.surface());
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    // Cleared where no open window's background colour covers the area (a colour fills its
    // window whole).
    cairo_region_t* bare = cairo_region_create_rectangle(&area);
    for (std::size_t w = 0; w < config_.windows.size(); ++w) {
        const WindowSection& window = config_.windows[w];
        if (!drawn_open_[w] || !window.background_colour) continue;
        const cairo_rectangle_int_t covered{window.x, window.y, window.width, window.height};
        cairo_region_subtract_rectangle(bare, &covered);
    }
    for (int r = 0; r < cairo_region_num_rectangles(bare); ++r) {
        cairo_rectangle_int_t clear;
        cairo_region_get_rectangle(bare, r, &clear);
        cairo_rectangle(cr, clear.x, clear.y, clear.width, clear.height);
    }
    cairo_region_destroy(bare);
    // CLEAR makes the pixels within the path and the clip fully transparent. The operator then
    // goes back to OVER so the layers below composite normally.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    for (std::size_t w = 0; w < config_.windows.size(); ++w) {
        const WindowSection& window = config_.windows[w];
        cairo_rectangle_int_t window_area{window.x, window.y, window.width, window.height};
        // intersect() only narrows the local copy; the window is still drawn at its full
        // rectangle, under the area clip.
        if (!drawn_open_[w] || !intersect(window_area, area)) continue;
        // Saving and restoring keeps each window's clip from carrying over to the next window,
        // while the outer area clip stays in force.
        cairo_save(cr);
        cairo_rectangle(cr, window.x, window.y, window.width, window.height);
        cairo_clip(cr);
        if (window.background_colour) {
            const Rgb c = lit(*window.background_colour, light);
            cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
            cairo_paint(cr);
        }
        // Index 2w is the day picture and 2w + 1 the night picture, because the bool Night adds 1.
        const Picture& bitmap = backgrounds_[2 * w + (light == Light::Night)];
        if (bitmap.surface() != nullptr) {
            cairo_save(cr);
            cairo_translate(cr, window.x, window.y);
            // The bitmap is stretched to the window's size. PAD repeats the edge pixels so that
            // filtering at the borders does not blend in transparency.
            cairo_scale(cr, static_cast<double>(window.width) / bitmap.width(),
                        static_cast<double>(window.height) / bitmap.height());
            cairo_set_source_surface(cr, bitmap.surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        for (std::size_t i = 0; i < shown_[w].size(); ++i) {
            const GaugeBox& b = box(w, i);
            cairo_rectangle_int_t gauge_area{b.x, b.y, b.width, b.height};
            if (!intersect(gauge_area, area)) continue;
            // The frame is either the scaled copy or the renderer's frame, as render() collected
            // it, painted at the box origin and clipped by both the window and the area.
            cairo_set_source_surface(cr, shown_[w][i]->surface(), b.x, b.y);
            cairo_paint(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
}

}  // namespace render
