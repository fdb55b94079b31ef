#include "art.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

render::RgbImage Canvas::pixels() const {
    cairo_surface_flush(surface_);
    render::RgbImage out{width_, height_, {}};
    out.rgb.reserve(static_cast<std::size_t>(width_) * height_ * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            out.rgb.push_back((row[x] >> 16) & 0xFF);
            out.rgb.push_back((row[x] >> 8) & 0xFF);
            out.rgb.push_back(row[x] & 0xFF);
        }
    }
    return out;
}

ModuleArt::ModuleArt(std::string module, std::filesystem::path resources, host::Module& loaded)
    : name_(std::move(module)), resources_(std::move(resources)), module_(loaded) {
    manifest_ = render::read_manifest(resources_ / name_ / "bitmaps.tsv");
    std::ifstream hand(resources_ / name_ / "hand_drawn.txt");
    for (std::string line; std::getline(hand, line);)
        if (!line.empty() && line[0] != '#') hand_drawn_.insert(std::stoi(line));
}

const render::BitmapSpec& ModuleArt::spec(int id) const {
    const auto it = manifest_.find(id);
    if (it == manifest_.end())
        throw std::runtime_error(name_ + ": bitmap " + std::to_string(id) +
                                 " is not in the manifest");
    return it->second;
}

Canvas ModuleArt::canvas(int id) const {
    const auto& s = spec(id);
    return Canvas(s.width, s.height);
}

void ModuleArt::save(int id, const Canvas& canvas) {
    const auto& s = spec(id);
    if (canvas.width() != s.width || canvas.height() != s.height)
        throw std::runtime_error(name_ + ": bitmap " + std::to_string(id) + " drawn at the wrong size");
    if (!done_.insert(id).second)
        throw std::runtime_error(name_ + ": bitmap " + std::to_string(id) + " drawn twice");
    if (hand_drawn_.count(id)) return;
    render::write_bitmap(render::bitmap_path(resources_, name_, id), canvas.pixels(),
                         s.bits_per_pixel);
}

GAUGEHDR& ModuleArt::gauge(const std::string& name) const {
    GAUGEHDR* g = module_.find_gauge(name);
    if (g == nullptr) throw std::runtime_error(name_ + " has no gauge \"" + name + "\"");
    return *g;
}

namespace {

ELEMENT_HEADER* find(ELEMENT_HEADER* e, int image_id) {
    if (e == nullptr) return nullptr;
    if (e->image_id == image_id) return e;
    if (e->next_element == nullptr) return nullptr;
    for (ELEMENT_LIST c = e->next_element; *c != nullptr; ++c)
        if (ELEMENT_HEADER* hit = find(*c, image_id)) return hit;
    return nullptr;
}

}  // namespace

ELEMENT_HEADER& ModuleArt::element(const std::string& gauge_name, int image_id) const {
    for (ELEMENT_LIST root = gauge(gauge_name).elements_list; *root != nullptr; ++root)
        if (ELEMENT_HEADER* e = find(*root, image_id)) return *e;
    throw std::runtime_error(name_ + " \"" + gauge_name + "\" has no element showing bitmap " +
                             std::to_string(image_id));
}

std::vector<Registration>& registry() {
    static std::vector<Registration> all;
    return all;
}

void set_colour(cairo_t* cr, int r, int g, int b) {
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

void centred_text(cairo_t* cr, double x, double y, double size, const std::string& text,
                  bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

}  // namespace art
