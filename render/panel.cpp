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
    Picture out(image.width, image.height);
    cairo_surface_t* s = out.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            const Rgb c = lit({p[0], p[1], p[2]}, light);
            const std::uint32_t argb =
                0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            std::memcpy(data + static_cast<std::size_t>(y) * stride + 4 * x, &argb, 4);
        }
    cairo_surface_mark_dirty(s);
    return out;
}

}  // namespace

Panel::Panel(host::Host& host, PanelConfig config,
             const std::vector<std::filesystem::path>& module_dirs)
    : host_(host), config_(std::move(config)) {
    const auto where = [this](int line) {
        return config_.file.string() + ":" + std::to_string(line) + ": ";
    };
    // The background bitmaps' sizes from their headers, all checked before any is read.
    std::int64_t background_pixels = 0;
    for (const WindowSection& window : config_.windows) {
        if (window.background_bitmap.empty()) continue;
        try {
            const BitmapInfo info = read_bitmap_info(window.background_bitmap);
            background_pixels += std::int64_t{info.width} * info.height;
            if (background_pixels > kMaxBackgroundPixels)
                throw PanelError(
                    where(window.background_line) + "background bitmap " +
                    window.background_bitmap.string() + " (" + std::to_string(info.width) + " x " +
                    std::to_string(info.height) + ") takes the background bitmaps to " +
                    std::to_string(background_pixels) + " pixels; together they are at most " +
                    std::to_string(kMaxBackgroundPixels));
        } catch (const BitmapError& e) {
            throw PanelError(where(window.background_line) + e.what());
        }
    }

    // Every window starts as the file says before any gauge is placed, so the window calls a
    // gauge makes while it is set up (a panel set-up at its first initialisation) act on that
    // state and are not undone.
    for (const WindowSection& window : config_.windows)
        host_.set_window_open(window.ident, window.open);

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
        backgrounds_.push_back(std::move(day));
        backgrounds_.push_back(std::move(night));

        std::vector<host::Gauge*>& gauges = gauges_.emplace_back();
        for (const GaugeLine& line : window.gauges) {
            try {
                host::Module*& module = modules[line.module];
                if (module == nullptr) {
                    const std::string file_name = line.module + ".gau";
                    std::error_code ec;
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
        placed_.emplace_back(window.gauges.size());
    }
}

std::vector<std::uint32_t> Panel::open_windows() const {
    std::vector<std::uint32_t> out;
    for (const WindowSection& window : config_.windows)
        if (host_.window_open(window.ident)) out.push_back(window.ident);
    return out;
}

void Panel::check_sizes(GaugeRenderer& renderer) {
    std::int64_t total = 0;
    for (std::size_t w = 0; w < config_.windows.size(); ++w) {
        for (std::size_t i = 0; i < gauges_[w].size(); ++i) {
            const GaugeLine& g = config_.windows[w].gauges[i];
            const host::Gauge& gauge = *gauges_[w][i];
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
            const std::int64_t width =
                g.width ? *g.width : (default_width > 0 ? std::int64_t{default_width} : own_width);
            const double scale = static_cast<double>(width) / own_width;
            const std::int64_t height =
                width == own_width ? own_height
                                   : std::max<std::int64_t>(1, std::llround(own_height * scale));
            if (width > kMaxGaugeSide || height > kMaxGaugeSide)
                throw PanelError(
                    where + " would be " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels on the panel; a gauge is at most " + std::to_string(kMaxGaugeSide) +
                    " x " + std::to_string(kMaxGaugeSide));
            Placed& p = placed_[w][i];
            p.width = static_cast<int>(width);
            p.height = static_cast<int>(height);
            p.scaled = width != own_width;
            total += own_width * own_height + (p.scaled ? width * height : 0);
            if (total > kMaxGaugePixels)
                throw PanelError(where + " takes the gauges' pictures to " + std::to_string(total) +
                                 " pixels; together they are at most " +
                                 std::to_string(kMaxGaugePixels) +
                                 " (each at its own size and, when scaled, at its panel size)");
        }
    }
    sizes_checked_ = true;
}

const Picture& Panel::placed(GaugeRenderer& renderer, std::size_t window, std::size_t line,
                             Light light, std::uint64_t& version) {
    const GaugeRenderer::Frame& frame =
        renderer.render(*gauges_[window][line], host_.selection(), light);
    version = frame.version;
    Placed& p = placed_[window][line];
    if (!p.scaled) return frame.picture;
    if (p.version == frame.version) return p.picture;
    if (p.picture.width() != p.width || p.picture.height() != p.height)
        p.picture = Picture(p.width, p.height);
    scale_picture(frame.picture, p.picture);  // replaces the last frame
    p.version = frame.version;
    return p.picture;
}

const Picture& Panel::render(GaugeRenderer& renderer, Light light) {
    if (!sizes_checked_) check_sizes(renderer);
    // The picture depends on the light, which windows are open, and each shown gauge's frame.
    std::string key;
    key.push_back(light == Light::Night ? 'n' : 'd');
    std::vector<std::vector<const Picture*>> shown(config_.windows.size());
    for (std::size_t w = 0; w < config_.windows.size(); ++w) {
        const bool open = host_.window_open(config_.windows[w].ident);
        key.push_back(open ? 'o' : 'c');
        if (!open) continue;
        for (std::size_t i = 0; i < gauges_[w].size(); ++i) {
            std::uint64_t version = 0;
            shown[w].push_back(&placed(renderer, w, i, light, version));
            key.append(reinterpret_cast<const char*>(&version), sizeof version);
        }
    }
    if (picture_.surface() != nullptr && key == picture_key_) return picture_;

    const int width = std::max(config_.width(), 1), height = std::max(config_.height(), 1);
    if (picture_.width() != width || picture_.height() != height) picture_ = Picture(width, height);
    cairo_t* cr = cairo_create(picture_.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (std::size_t w = 0; w < config_.windows.size(); ++w) {
        const WindowSection& window = config_.windows[w];
        if (!host_.window_open(window.ident)) continue;
        cairo_save(cr);
        cairo_rectangle(cr, window.x, window.y, window.width, window.height);
        cairo_clip(cr);
        if (window.background_colour) {
            const Rgb c = lit(*window.background_colour, light);
            cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
            cairo_paint(cr);
        }
        const Picture& bitmap = backgrounds_[2 * w + (light == Light::Night)];
        if (bitmap.surface() != nullptr) {
            cairo_save(cr);
            cairo_translate(cr, window.x, window.y);
            cairo_scale(cr, static_cast<double>(window.width) / bitmap.width(),
                        static_cast<double>(window.height) / bitmap.height());
            cairo_set_source_surface(cr, bitmap.surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        for (std::size_t i = 0; i < shown[w].size(); ++i) {
            const GaugeLine& g = window.gauges[i];
            cairo_set_source_surface(cr, shown[w][i]->surface(), window.x + g.x, window.y + g.y);
            cairo_paint(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture_.surface());
    picture_key_ = std::move(key);
    ++version_;
    return picture_;
}

}  // namespace render
