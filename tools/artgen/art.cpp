#include "art.h"

#include <fstream>
#include <stdexcept>

#include "bitmap_file.h"
#include "tree_walk.h"

namespace art {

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

Box ModuleArt::bitmap_box(int id) const {
    const auto& s = bitmap(id);
    return {0, 0, static_cast<double>(s.width), static_cast<double>(s.height)};
}

void ModuleArt::draw(int id, const std::function<void(Canvas&)>& paint, Fringe fringe) {
    const auto& s = bitmap(id);
    if (!done_.insert(id).second)
        throw std::runtime_error(name_ + ": bitmap " + std::to_string(id) + " drawn twice");
    Canvas canvas(s.width, s.height);
    paint(canvas);
    if (fringe == Fringe::Key)
        canvas.snap_dark_pixels(4, 0);
    else
        canvas.snap_dark_pixels(3, 1);
    if (hand_drawn_.count(id)) return;
    render::write_bitmap(render::bitmap_path(resources_, name_, id), canvas.pixels(),
                         s.bits_per_pixel);
}

GAUGEHDR& ModuleArt::gauge(const std::string& name) const {
    GAUGEHDR* g = module_.find_gauge(name);
    if (g == nullptr) throw std::runtime_error(name_ + " has no gauge \"" + name + "\"");
    return *g;
}

std::vector<ELEMENT_HEADER*> ModuleArt::elements(const std::string& gauge_name) const {
    std::vector<ELEMENT_HEADER*> out;
    if (!walk_element_tree(gauge(gauge_name).elements_list,
                           [&](ELEMENT_HEADER* e, int) { out.push_back(e); }))
        throw std::runtime_error(name_ + " \"" + gauge_name + "\": element tree too deep");
    return out;
}

ELEMENT_HEADER& ModuleArt::first_showing(const std::string& gauge_name, int image_id) const {
    for (ELEMENT_HEADER* e : elements(gauge_name))
        if (e->image_id == image_id) return *e;
    throw std::runtime_error(name_ + " \"" + gauge_name + "\" has no element showing bitmap " +
                             std::to_string(image_id));
}

Box ModuleArt::placed(const ELEMENT_HEADER& element, bool window) const {
    const Box size = bitmap_box(element.image_id + (window ? 1 : 0));
    return {static_cast<double>(element.position.x), static_cast<double>(element.position.y),
            size.w, size.h};
}

std::vector<MouseArea> ModuleArt::mouse_records(const std::string& gauge_name,
                                                MOUSE_RECT_TYPE type) const {
    std::vector<MouseArea> out;
    const bool formed = walk_mouse_tree(gauge(gauge_name).mouse_rect, [&](const MouseVisit& v) {
        if (v.rect->rect_type == type && v.w > 0 && v.h > 0)
            out.push_back({{static_cast<double>(v.origin.x), static_cast<double>(v.origin.y),
                            static_cast<double>(v.w), static_cast<double>(v.h)},
                           v.rect});
    });
    if (!formed) throw std::runtime_error(name_ + " \"" + gauge_name + "\": malformed mouse tree");
    std::stable_sort(out.begin(), out.end(),
                     [](const MouseArea& a, const MouseArea& b) { return a.box.x < b.box.x; });
    return out;
}

std::vector<MouseArea> ModuleArt::mouse_areas(const std::string& gauge_name) const {
    return mouse_records(gauge_name, MOUSE_RECT_CHILD);
}

std::vector<MouseArea> ModuleArt::mouse_groups(const std::string& gauge_name) const {
    return mouse_records(gauge_name, MOUSE_RECT_PARENT);
}

Box ModuleArt::mouse_group(const std::string& gauge_name, std::uint32_t help_id) const {
    for (const MouseArea& g : mouse_groups(gauge_name))
        if (g.rect->help_id == help_id) return g.box;
    throw std::runtime_error(name_ + " \"" + gauge_name + "\" has no mouse group with help id " +
                             std::to_string(help_id));
}

std::vector<MouseArea> areas_inside(const std::vector<MouseArea>& all, const Box& group) {
    std::vector<MouseArea> out;
    for (const MouseArea& a : all)
        if (group.contains(a.box)) out.push_back(a);
    return out;
}

Box text_box(const ELEMENT_STRING& text) {
    return {static_cast<double>(text.header.position.x),
            static_cast<double>(text.header.position.y), static_cast<double>(text.size.x),
            static_cast<double>(text.size.y)};
}

std::vector<Registration>& registry() {
    static std::vector<Registration> all;
    return all;
}

}  // namespace art
