/*
 * ModuleArt ties one module's bitmap manifest and hand-drawn list, both read at construction, to
 * the gauges of the loaded module. draw paints a canvas, settles its fringe, checks the canvas
 * labels against the readouts found by walking every gauge's element tree, and then writes the
 * bitmap file. The element and mouse lookups walk the host's trees and throw runtime_error naming
 * the module when a gauge, element, group or bitmap is missing or a tree cannot be walked.
 * registry keeps the drawing functions that ART_FOR registers at start-up.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "bitmap_file.h"
#include "element_view.h"
#include "tree_walk.h"

namespace art {

ModuleArt::ModuleArt(std::string module, std::filesystem::path resources, host::Module& loaded)
    : name_(std::move(module)), resources_(std::move(resources)), module_(loaded) {
    manifest_ = render::read_manifest(resources_ / name_ / "bitmaps.tsv");
    // A missing hand_drawn.txt leaves the stream failed, so the loop never runs and no id is hand
    // drawn.
    std::ifstream hand(resources_ / name_ / "hand_drawn.txt");
    // Blank lines and lines starting with '#' are skipped; std::stoi reads the leading number of a
    // line, so "12 dial" gives 12, and it throws on a line that does not start with one.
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
    // The id is marked before painting, so it counts as drawn even when painting or the label
    // check then throws.
    if (!done_.insert(id).second)
        throw std::runtime_error(name_ + ": bitmap " + std::to_string(id) + " drawn twice");
    Canvas canvas(s.width, s.height);
    paint(canvas);
    if (fringe == Fringe::Key)
        canvas.snap_dark_pixels(4, 0);
    else
        canvas.snap_dark_pixels(3, 1);
    // Hand-drawn ids are still painted and recorded in done_, but they are neither checked nor
    // written, so the file already on disk stays.
    if (hand_drawn_.count(id)) return;
    require_labels_clear(id, canvas.labels());
    render::write_bitmap(render::bitmap_path(resources_, name_, id), canvas.pixels(),
                         s.bits_per_pixel);
}

namespace {

// "(x, y) wxh" in whole pixels.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    // Coordinates are rounded to the nearest pixel, halves away from zero: a box at x 10.5 prints
    // as 11.
    return out << '(' << std::lround(b.x) << ", " << std::lround(b.y) << ") " << std::lround(b.w)
               << 'x' << std::lround(b.h);
}

// Whether the element shows bitmap `id` where it stands, unmoved: a static image, or one of an
// icon's frames.
bool shows_in_place(const ELEMENT_HEADER& e, int id) {
    const std::vector<host::ElementBitmap> bitmaps = host::element_bitmaps(e);
    return std::any_of(bitmaps.begin(), bitmaps.end(),
                       [&](const host::ElementBitmap& b) { return b.in_place && b.id == id; });
}

}  // namespace

std::vector<ReadoutOver> ModuleArt::readouts_over(int id) const {
    std::vector<ReadoutOver> out;
    // Gauges without a name are skipped because elements() finds gauges by name. Every string of a
    // gauge is paired with each in-place picture, so two placements and three strings give six
    // entries.
    for (const GAUGEHDR* g : module_.gauges()) {
        if (g->gauge_name == nullptr) continue;
        const std::vector<ELEMENT_HEADER*> all = elements(g->gauge_name);
        for (const ELEMENT_HEADER* picture : all) {
            if (!shows_in_place(*picture, id)) continue;
            for (const ELEMENT_HEADER* e : all)
                if (e->type == ELEMENT_TYPE_STRING)
                    out.push_back({g->gauge_name, placed(*picture),
                                   text_box(*reinterpret_cast<const ELEMENT_STRING*>(e))});
        }
    }
    return out;
}

std::vector<Box> ModuleArt::readout_boxes(int id) const {
    std::vector<Box> out;
    for (const ReadoutOver& r : readouts_over(id)) out.push_back(r.on_picture());
    return out;
}

void ModuleArt::require_labels_clear(int id, const std::vector<LabelMark>& labels) const {
    std::ostringstream clashes;
    for (const ReadoutOver& r : readouts_over(id))
        for (const LabelMark& l : labels_under(labels, r))
            clashes << "\n  " << name_ << " \"" << r.gauge << "\", bitmap " << id << " at "
                    << r.placed << ": label \"" << l.text << "\" "
                    << l.box.moved({r.placed.x, r.placed.y}) << " meets text box " << r.text_box;
    // Nothing written means no clash; otherwise every clash is collected first, so one message
    // lists them all.
    if (clashes.tellp() == 0) return;
    std::ostringstream message;
    message << name_ << ": bitmap " << id
            << " has labels under a gauge's readout (boxes in gauge pixels); move them clear of "
               "the text box or leave them out:"
            << clashes.str();
    throw std::runtime_error(message.str());
}

GAUGEHDR& ModuleArt::gauge(const std::string& name) const {
    GAUGEHDR* g = module_.find_gauge(name);
    if (g == nullptr) throw std::runtime_error(name_ + " has no gauge \"" + name + "\"");
    return *g;
}

std::vector<ELEMENT_HEADER*> ModuleArt::elements(const std::string& gauge_name) const {
    std::vector<ELEMENT_HEADER*> out;
    // walk_element_tree returns false when the tree is too deep, and then the partial list is
    // discarded.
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
    // The window is the next bitmap id: an element showing 7 with `window` set takes the size of
    // bitmap 8, and bitmap() throws when that id is not in the manifest.
    const Box size = bitmap_box(element.image_id + (window ? 1 : 0));
    return {static_cast<double>(element.position.x), static_cast<double>(element.position.y),
            size.w, size.h};
}

std::vector<MouseArea> ModuleArt::mouse_records(const std::string& gauge_name,
                                                MOUSE_RECT_TYPE type) const {
    std::vector<MouseArea> out;
    const bool formed = walk_mouse_tree(gauge(gauge_name).mouse_rect, [&](const MouseVisit& v) {
        // Rectangles with no width or height are dropped, which leaves out the whole-gauge group
        // of size 0.
        if (v.rect->rect_type == type && v.w > 0 && v.h > 0)
            out.push_back({{static_cast<double>(v.origin.x), static_cast<double>(v.origin.y),
                            static_cast<double>(v.w), static_cast<double>(v.h)},
                           v.rect});
    });
    if (!formed) throw std::runtime_error(name_ + " \"" + gauge_name + "\": malformed mouse tree");
    // stable_sort keeps tree order among areas that start at the same x.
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
    // The leftmost group with a matching help id wins when several share it.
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

std::vector<LabelMark> labels_under(const std::vector<LabelMark>& labels,
                                    const ReadoutOver& readout) {
    const Box over = readout.on_picture();
    std::vector<LabelMark> out;
    std::copy_if(labels.begin(), labels.end(), std::back_inserter(out),
                 [&](const LabelMark& l) { return l.box.meets(over); });
    return out;
}

std::vector<Registration>& registry() {
    // A function-local static is built on first use, so ART_FOR registrations running in other
    // files' static initializers find it ready whatever order those files initialize in.
    static std::vector<Registration> all;
    return all;
}

}  // namespace art
