#include "panel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "bitmap_file.h"

namespace render {

namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        out.push_back(trim(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

long long parse_number(const std::string& text, long long lo, long long hi, const char* what) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi)
        throw std::invalid_argument(std::string(what) + ": expected a whole number from " +
                                    std::to_string(lo) + " to " + std::to_string(hi) + ", got \"" +
                                    text + "\"");
    return v;
}

constexpr long long kMaxPixels = 16384;

std::pair<int, int> parse_pair(const std::string& value, long long lo, const char* what) {
    const auto fields = split_commas(value);
    if (fields.size() != 2)
        throw std::invalid_argument(std::string(what) + ": expected two numbers, \"A, B\"");
    return {static_cast<int>(parse_number(fields[0], lo, kMaxPixels, what)),
            static_cast<int>(parse_number(fields[1], lo, kMaxPixels, what))};
}

bool parse_yes_no(const std::string& value) {
    std::string v = value;
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    if (v == "yes" || v == "1" || v == "true") return true;
    if (v == "no" || v == "0" || v == "false") return false;
    throw std::invalid_argument("open: expected yes or no, got \"" + value + "\"");
}

void parse_background(const std::string& value, const std::filesystem::path& panel_file,
                      WindowSection& window) {
    if (value == "none") return;
    if (value.size() == 7 && value[0] == '#') {
        const long long rgb = parse_number("0x" + value.substr(1), 0, 0xFFFFFF, "background");
        window.background_colour =
            Rgb{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                static_cast<std::uint8_t>(rgb & 0xFF)};
        return;
    }
    const auto fields = split_commas(value);
    if (fields.size() == 3) {
        window.background_colour =
            Rgb{static_cast<std::uint8_t>(parse_number(fields[0], 0, 255, "background")),
                static_cast<std::uint8_t>(parse_number(fields[1], 0, 255, "background")),
                static_cast<std::uint8_t>(parse_number(fields[2], 0, 255, "background"))};
        return;
    }
    const std::filesystem::path bitmap(value);
    if (bitmap.extension() != ".bmp")
        throw std::invalid_argument(
            "background: expected none, R, G, B, #RRGGBB or a .bmp file, got \"" + value + "\"");
    window.background_bitmap = bitmap.is_absolute() ? bitmap : panel_file.parent_path() / bitmap;
}

// MODULE!GAUGE [as ALIAS], X, Y [, WIDTH]
GaugeLine parse_gauge_line(const std::string& value, int line) {
    const auto fields = split_commas(value);
    if (fields.size() < 3 || fields.size() > 4)
        throw std::invalid_argument("gauge: expected MODULE!GAUGE [as ALIAS], X, Y [, WIDTH]");
    GaugeLine g;
    g.line = line;
    std::vector<std::string> words;
    std::istringstream in(fields[0]);
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() == 2 && words[1] == "as")
        throw std::invalid_argument("gauge: the alias after \"as\" is missing");
    if (!(words.size() == 1 || (words.size() == 3 && words[1] == "as")))
        throw std::invalid_argument("gauge: expected MODULE!GAUGE [as ALIAS], got \"" + fields[0] +
                                    "\"");
    const std::string& name = words[0];
    if (words.size() == 3) g.alias = words[2];
    const auto bang = name.find('!');
    if (bang == std::string::npos || bang == 0 || bang + 1 == name.size())
        throw std::invalid_argument("gauge: expected MODULE!GAUGE, got \"" + name + "\"");
    g.module = name.substr(0, bang);
    g.gauge = name.substr(bang + 1);
    if (g.alias.empty()) g.alias = g.gauge;
    g.x = static_cast<int>(parse_number(fields[1], -kMaxPixels, kMaxPixels, "gauge x"));
    g.y = static_cast<int>(parse_number(fields[2], -kMaxPixels, kMaxPixels, "gauge y"));
    if (fields.size() == 4)
        g.width = static_cast<int>(parse_number(fields[3], 1, kMaxPixels, "gauge width"));
    return g;
}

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

int PanelConfig::width() const {
    int w = 0;
    for (const WindowSection& window : windows) w = std::max(w, window.x + window.width);
    return w;
}

int PanelConfig::height() const {
    int h = 0;
    for (const WindowSection& window : windows) h = std::max(h, window.y + window.height);
    return h;
}

PanelConfig read_panel_config(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw PanelError(file.string() + ": cannot open panel configuration");
    PanelConfig config;
    config.file = file;
    std::set<std::string> keys;  // of the current window
    const auto where = [&file](int line) {
        return file.string() + ":" + std::to_string(line) + ": ";
    };
    const auto finish = [&](const WindowSection* w) {
        if (w == nullptr) return;
        if (!keys.count("ident"))
            throw PanelError(where(w->line) + "window \"" + w->name + "\" has no ident");
        if (!keys.count("size"))
            throw PanelError(where(w->line) + "window \"" + w->name + "\" has no size");
    };

    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (const auto semicolon = text.find(';'); semicolon != std::string::npos)
            text.erase(semicolon);
        text = trim(text);
        if (text.empty() || text[0] == '#') continue;
        try {
            if (text.front() == '[') {
                if (text.back() != ']' || text.size() < 3)
                    throw std::invalid_argument("expected a section header \"[NAME]\"");
                finish(config.windows.empty() ? nullptr : &config.windows.back());
                keys.clear();
                WindowSection window;
                window.name = trim(text.substr(1, text.size() - 2));
                window.line = number;
                config.windows.push_back(std::move(window));
                continue;
            }
            const auto equals = text.find('=');
            if (equals == std::string::npos) throw std::invalid_argument("expected KEY = VALUE");
            std::string key = trim(text.substr(0, equals));
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            const std::string value = trim(text.substr(equals + 1));
            if (config.windows.empty())
                throw std::invalid_argument("\"" + key + "\" before the first window section");
            if (!keys.insert(key).second)
                throw std::invalid_argument("\"" + key + "\" given twice");
            WindowSection& window = config.windows.back();
            if (key == "ident") {
                window.ident =
                    static_cast<std::uint32_t>(parse_number(value, 0, 0xFFFFFFFF, "ident"));
                for (std::size_t i = 0; i + 1 < config.windows.size(); ++i)
                    if (config.windows[i].ident == window.ident)
                        throw std::invalid_argument("ident " + value + " is also window \"" +
                                                    config.windows[i].name + "\"");
            } else if (key == "size") {
                std::tie(window.width, window.height) = parse_pair(value, 1, "size");
            } else if (key == "position") {
                std::tie(window.x, window.y) = parse_pair(value, 0, "position");
            } else if (key == "background") {
                parse_background(value, file, window);
                window.background_line = number;
            } else if (key == "open") {
                window.open = parse_yes_no(value);
            } else if (key.rfind("gauge", 0) == 0) {
                window.gauges.push_back(parse_gauge_line(value, number));
            } else {
                throw std::invalid_argument("unknown key \"" + key + "\"");
            }
        } catch (const std::invalid_argument& e) {
            throw PanelError(where(number) + e.what());
        }
    }
    finish(config.windows.empty() ? nullptr : &config.windows.back());
    if (config.windows.empty()) throw PanelError(file.string() + ": no panel window");
    return config;
}

Panel::Panel(host::Host& host, PanelConfig config,
             const std::vector<std::filesystem::path>& module_dirs)
    : host_(host), config_(std::move(config)) {
    const auto where = [this](int line) {
        return config_.file.string() + ":" + std::to_string(line) + ": ";
    };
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
        host_.set_window_open(window.ident, window.open);
    }
}

std::vector<std::uint32_t> Panel::open_windows() const {
    std::vector<std::uint32_t> out;
    for (const WindowSection& window : config_.windows)
        if (host_.window_open(window.ident)) out.push_back(window.ident);
    return out;
}

const Picture& Panel::placed(GaugeRenderer& renderer, std::size_t window, std::size_t line,
                             Light light, std::uint64_t& version) {
    const host::Gauge& gauge = *gauges_[window][line];
    const GaugeRenderer::Frame& frame = renderer.render(gauge, host_.selection(), light);
    version = frame.version;
    const GaugeLine& g = config_.windows[window].gauges[line];
    const int native = frame.picture.width();
    const int width =
        g.width
            ? *g.width
            : (gauge.header().size_x_mm > 0 ? static_cast<int>(gauge.header().size_x_mm) : native);
    if (width == native) return frame.picture;
    Placed& p = placed_[window][line];
    if (p.version == frame.version) return p.picture;
    const double scale = static_cast<double>(width) / native;
    const int height = std::max(1, static_cast<int>(std::lround(frame.picture.height() * scale)));
    if (p.picture.width() != width || p.picture.height() != height)
        p.picture = Picture(width, height);
    cairo_t* cr = cairo_create(p.picture.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // replaces the last frame
    cairo_scale(cr, scale, static_cast<double>(height) / frame.picture.height());
    cairo_set_source_surface(cr, frame.picture.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(p.picture.surface());
    p.version = frame.version;
    return p.picture;
}

const Picture& Panel::render(GaugeRenderer& renderer, Light light) {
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
