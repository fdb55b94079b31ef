#include "art.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "needle_geometry.h"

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

const render::BitmapEntry& ModuleArt::bitmap(int id) const {
    const auto it = manifest_.find(id);
    if (it == manifest_.end())
        throw std::runtime_error(name_ + ": bitmap " + std::to_string(id) +
                                 " is not in the manifest");
    return it->second;
}

Canvas ModuleArt::canvas(int id) const {
    const auto& s = bitmap(id);
    return Canvas(s.width, s.height);
}

void ModuleArt::save(int id, const Canvas& canvas) {
    const auto& s = bitmap(id);
    if (canvas.width() != s.width || canvas.height() != s.height)
        throw std::runtime_error(name_ + ": bitmap " + std::to_string(id) +
                                 " drawn at the wrong size");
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

ELEMENT_HEADER& ModuleArt::element(const std::string& gauge_name, int image_id) const {
    for (ELEMENT_HEADER* e : elements_of(gauge(gauge_name)))
        if (e->image_id == image_id) return *e;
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

namespace {

// Walks the mouse tree, handing every area and group its box in gauge pixels.
template <class Visit>
void walk_mouse(const GAUGEHDR& g, Visit visit) {
    std::vector<std::pair<int, int>> origins{{0, 0}};
    if (g.mouse_rect == nullptr) return;
    for (const MOUSERECT* r = g.mouse_rect; r->rect_type != MOUSE_RECT_EOL; ++r) {
        const auto [ox, oy] = origins.back();
        const MouseArea box{ox + r->x, oy + r->y, r->w, r->h, r};
        if (r->rect_type == MOUSE_RECT_PARENT) {
            visit(box);
            origins.emplace_back(box.x, box.y);
        } else if (r->rect_type == MOUSE_RECT_END_PARENT) {
            if (origins.size() > 1) origins.pop_back();
        } else if (r->rect_type == MOUSE_RECT_CHILD) {
            visit(box);
        }
    }
}

}  // namespace

std::vector<ELEMENT_HEADER*> elements_showing(const ModuleArt& art, const std::string& gauge,
                                              int image_id) {
    std::vector<ELEMENT_HEADER*> out;
    for (ELEMENT_HEADER* e : elements_of(art.gauge(gauge)))
        if (e->image_id == image_id) out.push_back(e);
    return out;
}

std::vector<MouseArea> mouse_areas(const ModuleArt& art, const std::string& gauge) {
    std::vector<MouseArea> out;
    walk_mouse(art.gauge(gauge), [&](const MouseArea& a) {
        if (a.rect->rect_type == MOUSE_RECT_CHILD) out.push_back(a);
    });
    return out;
}

std::vector<MouseArea> mouse_groups(const ModuleArt& art, const std::string& gauge) {
    std::vector<MouseArea> out;
    walk_mouse(art.gauge(gauge), [&](const MouseArea& a) {
        if (a.rect->rect_type == MOUSE_RECT_PARENT && a.w > 0 && a.h > 0) out.push_back(a);
    });
    return out;
}

void set_colour(cairo_t* cr, Colour c) {
    set_colour(cr, c.r, c.g, c.b);
}

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

Point polar(Point centre, double radius, double degrees) {
    return {centre.x + radius * std::cos(radians(degrees)),
            centre.y + radius * std::sin(radians(degrees))};
}

Point pivot_of(const ELEMENT_HEADER& element) {
    return {static_cast<double>(element.offset.x), static_cast<double>(element.offset.y)};
}

Point position_of(const ELEMENT_HEADER& element) {
    return {static_cast<double>(element.position.x), static_cast<double>(element.position.y)};
}

namespace {

void collect(ELEMENT_HEADER* e, std::vector<ELEMENT_HEADER*>& out) {
    out.push_back(e);
    if (e->next_element == nullptr) return;
    for (ELEMENT_LIST c = e->next_element; *c != nullptr; ++c) collect(*c, out);
}

}  // namespace

std::vector<ELEMENT_HEADER*> elements_of(const GAUGEHDR& gauge) {
    std::vector<ELEMENT_HEADER*> out;
    for (ELEMENT_LIST root = gauge.elements_list; *root != nullptr; ++root) collect(*root, out);
    return out;
}

Box mouse_group_box(const GAUGEHDR& gauge, std::uint32_t help_id) {
    double x[32] = {}, y[32] = {};
    int depth = 0;
    for (const MOUSERECT* r = gauge.mouse_rect; r != nullptr && r->rect_type != MOUSE_RECT_EOL;
         ++r) {
        if (r->rect_type == MOUSE_RECT_PARENT && depth + 1 < 32) {
            x[depth + 1] = x[depth] + r->x;
            y[depth + 1] = y[depth] + r->y;
            ++depth;
            if (r->help_id == help_id)
                return {x[depth], y[depth], static_cast<double>(r->w), static_cast<double>(r->h)};
        } else if (r->rect_type == MOUSE_RECT_END_PARENT && depth > 0) {
            --depth;
        }
    }
    throw std::runtime_error(std::string("\"") + gauge.gauge_name +
                             "\" has no mouse group with help id " + std::to_string(help_id));
}

double needle_angle(const ELEMENT_NEEDLE& needle, double value) {
    if (needle.nonlinearity == nullptr || needle.nonlinearity_count == 0)
        throw std::runtime_error("needle " + std::to_string(needle.header.image_id) +
                                 " has no scale table");
    const host::NeedleScale scale(needle.header.position, needle.nonlinearity,
                                  needle.nonlinearity_count);
    return scale.angle_for(value);
}

void radial_tick(cairo_t* cr, Point centre, double degrees, double r_inner, double r_outer,
                 double width) {
    const Point a = polar(centre, r_inner, degrees);
    const Point b = polar(centre, r_outer, degrees);
    cairo_save(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void fill_circle(cairo_t* cr, Point centre, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void fill_ring(cairo_t* cr, Point centre, double r_outer, double r_inner) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, r_outer, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, r_inner, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

void turned_text(cairo_t* cr, Point at, double degrees, double size, const std::string& text,
                 bool bold) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, radians(degrees));
    centred_text(cr, 0, 0, size, text, bold);
    cairo_restore(cr);
}

void condensed_text(cairo_t* cr, Point at, double size, const std::string& text) {
    cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, at.x - ext.width / 2 - ext.x_bearing, at.y - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

void round_dial(cairo_t* cr, Point centre, double r_outer, double r_face, Colour face) {
    // Bezel: a brushed dark metal ring, lighter towards the top left.
    cairo_pattern_t* metal = cairo_pattern_create_linear(centre.x - r_outer, centre.y - r_outer,
                                                         centre.x + r_outer, centre.y + r_outer);
    cairo_pattern_add_color_stop_rgb(metal, 0.0, 0.55, 0.55, 0.56);
    cairo_pattern_add_color_stop_rgb(metal, 0.5, 0.27, 0.27, 0.28);
    cairo_pattern_add_color_stop_rgb(metal, 1.0, 0.13, 0.13, 0.14);
    cairo_set_source(cr, metal);
    fill_ring(cr, centre, r_outer, r_face);
    cairo_pattern_destroy(metal);
    // A thin shadow where the face meets the bezel.
    set_colour(cr, 6, 6, 6);
    fill_ring(cr, centre, r_face + 1.5, r_face - 0.5);
    set_colour(cr, face);
    fill_circle(cr, centre, r_face - 0.5);
}

void ribbed_knob(cairo_t* cr, Point centre, double radius, int ribs) {
    set_colour(cr, 22, 22, 23);
    fill_circle(cr, centre, radius);
    // Serrations: alternating light and dark wedges on the rim.
    const double inner = radius * 0.78;
    for (int i = 0; i < ribs; ++i) {
        const double a0 = 360.0 * i / ribs;
        const double a1 = a0 + 180.0 / ribs;
        cairo_new_path(cr);
        cairo_arc(cr, centre.x, centre.y, radius - 1, radians(a0), radians(a1));
        cairo_arc_negative(cr, centre.x, centre.y, inner, radians(a1), radians(a0));
        cairo_close_path(cr);
        // Ribs catch the light from the top left.
        const double light = 0.5 + 0.5 * std::cos(radians(a0 + 90.0 / ribs - 225.0));
        const int grey = static_cast<int>(62 + 60 * light);
        set_colour(cr, grey, grey, grey + 2);
        cairo_fill(cr);
    }
    cairo_pattern_t* dome = cairo_pattern_create_radial(
        centre.x - inner * 0.35, centre.y - inner * 0.35, inner * 0.1, centre.x, centre.y, inner);
    cairo_pattern_add_color_stop_rgb(dome, 0.0, 0.42, 0.42, 0.43);
    cairo_pattern_add_color_stop_rgb(dome, 1.0, 0.16, 0.16, 0.17);
    cairo_set_source(cr, dome);
    fill_circle(cr, centre, inner);
    cairo_pattern_destroy(dome);
}

void pointer_shape(cairo_t* cr, Point pivot, double length, double root_width, double tail,
                   double tail_width) {
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x - tail, pivot.y - tail_width / 2);
    cairo_line_to(cr, pivot.x, pivot.y - root_width / 2);
    cairo_line_to(cr, pivot.x + length * 0.82, pivot.y - root_width * 0.32);
    cairo_line_to(cr, pivot.x + length, pivot.y);
    cairo_line_to(cr, pivot.x + length * 0.82, pivot.y + root_width * 0.32);
    cairo_line_to(cr, pivot.x, pivot.y + root_width / 2);
    cairo_line_to(cr, pivot.x - tail, pivot.y + tail_width / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void hub(cairo_t* cr, Point pivot, double radius) {
    set_colour(cr, 120, 120, 122);
    fill_circle(cr, pivot, radius);
    set_colour(cr, 30, 30, 31);
    fill_circle(cr, pivot, radius * 0.7);
}

void striped_rect(cairo_t* cr, double x, double y, double w, double h, double stripe, Colour a,
                  Colour b) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    set_colour(cr, a);
    cairo_paint(cr);
    set_colour(cr, b);
    // Bands at 45 degrees, `stripe` pixels wide, every 2 * stripe pixels along x.
    for (double s = x - h; s < x + w + h; s += 2 * stripe) {
        cairo_move_to(cr, s, y + h);
        cairo_line_to(cr, s + h, y);
        cairo_line_to(cr, s + h + stripe, y);
        cairo_line_to(cr, s + stripe, y + h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void snap_dark_pixels(Canvas& canvas, int threshold, std::uint8_t level) {
    cairo_surface_t* surface = canvas.surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto limit = static_cast<std::uint32_t>(threshold);
    for (int y = 0; y < canvas.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint32_t px = row[x] & 0xFFFFFF;
            if (px == 0) continue;
            if (((px >> 16) & 0xFF) <= limit && ((px >> 8) & 0xFF) <= limit && (px & 0xFF) <= limit)
                row[x] = (row[x] & 0xFF000000u) | (level * 0x010101u);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace art
