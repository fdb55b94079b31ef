/*
 * Checks a gauge module and collects errors and notes in a Report instead of stopping at the first
 * problem. run loads the module through the host, then checks the import table, the linkage and
 * the gauge list. It then reads the bitmaps manifest and checks each gauge in turn: its name and
 * header version, the parts the host refuses to place, every element, and finally the mouse list.
 * Scoped CallMark values label each stretch of reading with the module, the gauge and the part
 * being read. Only failures to load the module or read the manifest leave as CannotRead.
 * module_images loads a module separately and lists every bitmap id its elements draw, flagging
 * the ids drawn only as optional frames.
 */
#include "module_lint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>

#include "element_view.h"
#include "gauge.h"
#include "gauge_model.h"
#include "help_ids.h"
#include "host.h"
#include "manifest.h"
#include "needle_geometry.h"
#include "readout_fit.h"
#include "resource_store.h"
#include "tree_walk.h"

namespace lint {

namespace {

// Prints upper-case hex with a 0x prefix, so 255 gives "0xFF".
std::string hex(std::uint32_t v) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << v;
    return out.str();
}

// Uses default stream formatting, which keeps six significant digits: 1.2345678 prints as
// "1.23457".
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// plural(1, "error") gives "1 error"; plural(0, "error") gives "0 errors".
std::string plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Callers treat a null result as a kind the host does not know.
const char* kind_name(std::uint32_t type) {
    return host::element_kind_name(static_cast<ELEMENT_TYPE>(type));
}

const char* record_name(std::uint32_t type) {
    static const char* const names[] = {"end of list", "group", "area", "end of group", "tooltip"};
    // A type above MOUSE_RECT_USER reads "unknown" instead of indexing past the table.
    return type <= MOUSE_RECT_USER ? names[type] : "unknown";
}

// Every other key is reported as unknown. That includes FAIL_NONE on a record that still carries
// an action, because FAIL_NONE is not in this list.
bool known_failure_key(std::uint32_t key) {
    switch (key) {
        case FAIL_SYSTEM_ENGINE:
        case FAIL_SYSTEM_PITOT_STATIC:
        case FAIL_SYSTEM_VACUUM:
        case FAIL_GAUGE_ADF:
        case FAIL_GAUGE_AIRSPEED:
        case FAIL_GAUGE_ALTIMETER:
        case FAIL_GAUGE_COMMUNICATIONS:
        case FAIL_GAUGE_FUEL_INDICATORS:
        case FAIL_GAUGE_GYRO_HEADING:
        case FAIL_GAUGE_NAVIGATION:
        case FAIL_GAUGE_NAVIGATION_VOR1:
        case FAIL_GAUGE_NAVIGATION_VOR2:
        case FAIL_GAUGE_TRANSPONDER:
        case FAIL_GAUGE_TURN_COORDINATOR:
        case FAIL_GAUGE_VERTICAL_SPEED:
        case FAIL_SYSTEM_ELECTRICAL_PANELS:
        case FAIL_SYSTEM_ELECTRICAL_AVIONICS:
            return true;
        default:
            return false;
    }
}

// A box in gauge pixels, wide enough that no record's numbers overflow it.
struct Box {
    // right and bottom are exclusive edges, so a box at x 0 with w 10 covers columns 0 to 9.
    std::int64_t x, y, w, h;
    std::int64_t right() const { return x + w; }
    std::int64_t bottom() const { return y + h; }
    std::string text() const {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) +
               " x " + std::to_string(h) + ")";
    }
};

// The position comes from the visit's origin, not from the record's own fields.
Box box_of(const MouseVisit& v) {
    return {v.origin.x, v.origin.y, v.w, v.h};
}

// An all-zero group stands for the whole gauge. Its box is not checked, and it places no bound on
// the areas inside it.
bool whole_gauge(const MOUSERECT& group) {
    return group.x == 0 && group.y == 0 && group.w == 0 && group.h == 0;
}

// How far `inner` reaches past each side of `outer`, as "60 px to the right, 4 px below"; empty
// when it lies inside.
std::string overhang(const Box& inner, const Box& outer) {
    std::vector<std::string> sides;
    // Example: inner (90, 10, 100 x 20) against outer (0, 0, 130 x 30). The right edge 190 passes
    // 130, giving "60 px to the right"; the bottom edges are both 30, so nothing is added for
    // below.
    if (inner.x < outer.x) sides.push_back(std::to_string(outer.x - inner.x) + " px to the left");
    if (inner.y < outer.y) sides.push_back(std::to_string(outer.y - inner.y) + " px above");
    if (inner.right() > outer.right())
        sides.push_back(std::to_string(inner.right() - outer.right()) + " px to the right");
    if (inner.bottom() > outer.bottom())
        sides.push_back(std::to_string(inner.bottom() - outer.bottom()) + " px below");
    std::string out;
    // Joins the sides with ", ", putting no separator before the first.
    for (const std::string& s : sides) out += (out.empty() ? "" : ", ") + s;
    return out;
}

bool disjoint(const Box& a, const Box& b) {
    // Because edges are exclusive, boxes that only touch count as disjoint: (0, 0, 10 x 10) and
    // (10, 0, 5 x 5) do not overlap.
    return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
}

// An icon whose image count the host cannot use.
std::optional<std::string> icon_fault(const ELEMENT_ICON& icon) {
    if (icon.num_icons == 0) return "icon of no images";
    if (icon.num_icons > host::kMaxIconImages)
        return "icon of " + std::to_string(icon.num_icons) + " images, more than " +
               std::to_string(kMaxIconImages);
    return std::nullopt;
}

// The name lint gives a bitmap an element draws: "image", "frame 2", "window".
std::string role_name(const host::ElementBitmap& bitmap) {
    // Image breaks out to the shared return below. Frame includes the frame number in its name.
    switch (bitmap.role) {
        case host::ElementBitmap::Role::Image:
            break;
        case host::ElementBitmap::Role::Frame:
            return "frame " + std::to_string(bitmap.frame);
        case host::ElementBitmap::Role::Window:
            return "window";
    }
    // Also covers a role value that matches none of the cases.
    return "image";
}

// Checks one module; the findings accumulate in `report_`.
class Linter {
  public:
    // For "gauges/panel.dll", name_ is "panel", the resources subfolder, while the report is
    // headed by the file name "panel.dll".
    Linter(std::filesystem::path module, std::filesystem::path resources,
           host::BeforeOpen before_open)
        : path_(std::move(module)),
          resources_(std::move(resources)),
          name_(path_.stem().string()),
          store_(resources_),
          before_open_(std::move(before_open)) {
        report_.module = path_.filename().string();
    }

    Report run();

  private:
    // Findings keep the order in which they were found.
    void add(Severity severity, std::string where, std::string message) {
        report_.findings.push_back({severity, std::move(where), std::move(message)});
    }
    std::string at_module() const { return report_.module; }

    std::vector<GAUGEHDR*> exports(host::Module& module);
    void read_manifest();
    void gauge(int index, const GAUGEHDR& header);
    void element(const std::string& where, const ELEMENT_HEADER& e);
    void failures(const std::string& where, const FAILURE_RECORD* list);
    void image(const std::string& where, int id, const char* role, bool may_be_absent);
    std::optional<std::string> bitmap_fault(int id);
    void needle_table(const std::string& where, const ELEMENT_NEEDLE& needle);
    void string_box(const std::string& where, const ELEMENT_STRING& s);
    void mouse(const std::string& gauge, const MOUSERECT* list, std::optional<Box> face);
    void malformed_mouse(const std::string& gauge, const MOUSERECT* list);
    void box(const std::string& where, const Box& b, const std::optional<Box>& group_box,
             const std::optional<Box>& face);
    std::optional<Box> face_of(const ELEMENT_HEADER& root);
    std::string relative(std::string text) const;

    std::filesystem::path path_;
    std::filesystem::path resources_;
    std::string name_;  // the module's name: its resources folder
    render::ResourceStore store_;
    render::Manifest manifest_;
    std::map<int, std::optional<std::string>> bitmap_faults_;  // by id, each file read once
    std::map<std::string, int> names_;                         // gauge names seen, by index
    Report report_;
    host::BeforeOpen before_open_;
};

// Each run builds its own Host, so a lint loads the module afresh.
Report Linter::run() {
    host::Host host(before_open_);
    host::Module* module = nullptr;
    try {
        module = &host.load(path_);
    } catch (const host::MissingExport& e) {
        std::string why = e.what();
        const std::string prefix = path_.string() + ": ";
        // rfind with position 0 tests for a prefix. Stripping "PATH: " makes the finding read the
        // same wherever the module lies.
        if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
        add(Severity::Error, at_module(), why);
        return report_;
    } catch (const host::ModuleError& e) {
        // Any other load failure ends the lint as CannotRead, not as a finding.
        throw CannotRead(e.what());
    }
    const std::vector<GAUGEHDR*> gauges = exports(*module);
    // The list was unusable and the error is already recorded, so neither the manifest nor the
    // gauges are read.
    if (gauges.empty()) return report_;
    // The manifest must be read before the gauges, because face_of and image look bitmaps up in
    // manifest_.
    read_manifest();
    for (std::size_t i = 0; i < gauges.size(); ++i) gauge(static_cast<int>(i), *gauges[i]);
    return report_;
}

// ---------------------------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------------------------

// The gauges worth checking: none when the list cannot be trusted.
std::vector<GAUGEHDR*> Linter::exports(host::Module& module) {
    // The mark lasts for the whole function, covering every table read below.
    const host::CallMark reading({.module = name_.c_str(), .reading = "the gauge list"});
    const GAUGESIMPORT& import = module.import_table();
    if (import.PANELSentry.fnid != PANELS_IMPORT_ID)
        add(Severity::Error, at_module(),
            "ImportTable: first entry " + hex(import.PANELSentry.fnid) +
                ", not the panel services " + hex(PANELS_IMPORT_ID));
    // The import table must hold the panel-services entry followed by an all-null end entry.
    if (import.nullentry.fnid != 0 || import.nullentry.fnptr != nullptr)
        add(Severity::Error, at_module(), "ImportTable: not ended after its panel-services entry");

    const GAUGESLINKAGE& linkage = module.linkage();
    if (linkage.module_id != GAUGE_MODULE_ID)
        add(Severity::Error, at_module(),
            "Linkage: module id " + hex(linkage.module_id) + ", not " + hex(GAUGE_MODULE_ID));
    if (linkage.link_version != PANEL_LINK_VERSION)
        add(Severity::Error, at_module(),
            "Linkage: link version " + hex(linkage.link_version) + ", not " +
                hex(PANEL_LINK_VERSION));
    const GAUGE_LIST list = linkage.gauge_header_ptr;
    // A null list, or one whose first slot is empty, leaves nothing to check, so no gauges are
    // returned.
    if (list == nullptr || list[0] == nullptr) {
        add(Severity::Error, at_module(), "Linkage: lists no gauges");
        return {};
    }
    std::vector<GAUGEHDR*> gauges = module.gauges();
    // If module.gauges() returned kMaxGauges headers and the slot after them is still filled, the
    // list has no end in range and the whole list is dropped.
    if (gauges.size() == static_cast<std::size_t>(kMaxGauges) && list[kMaxGauges] != nullptr) {
        add(Severity::Error, at_module(),
            "Linkage: gauge list not ended within " + std::to_string(kMaxGauges) + " entries");
        return {};
    }
    return gauges;
}

void Linter::read_manifest() {
    try {
        manifest_ = render::read_manifest(resources_ / name_ / "bitmaps.tsv");
    } catch (const render::BitmapError& e) {
        throw CannotRead(e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Gauges
// ---------------------------------------------------------------------------------------------

void Linter::gauge(int index, const GAUGEHDR& header) {
    // The label starts as "panel.dll: gauge 2" and becomes the quoted name once a usable name is
    // read.
    std::string gauge = at_module() + ": gauge " + std::to_string(index);
    std::string name_read;  // the name as read, for the marks of what is read below
    std::optional<host::CallMark> reading;
    // The mark is kept in an optional so that mark_reading can end it before starting the next,
    // leaving one mark alive at a time.
    reading.emplace(host::CallSite{.module = name_.c_str(), .reading = "the gauge list"});
    const char* name = header.gauge_name;
    // The scan is bounded at kMaxNameLength + 1, so an unterminated name stops the read. A length
    // of kMaxNameLength + 1 means no end was found within the limit.
    const std::size_t length = name ? strnlen(name, kMaxNameLength + 1) : 0;
    if (name == nullptr) {
        add(Severity::Error, gauge, "no name");
    } else if (length == 0) {
        add(Severity::Error, gauge, "empty name");
    } else if (length > static_cast<std::size_t>(kMaxNameLength)) {
        add(Severity::Error, gauge,
            "name not ended within " + std::to_string(kMaxNameLength) + " characters");
    } else {
        const std::string text(name, length);
        name_read = text;
        gauge = at_module() + ": \"" + text + "\"";
        // emplace keeps the first index for a name, so a duplicate is reported against the
        // earliest gauge that used it.
        const auto [earlier, first] = names_.emplace(text, index);
        if (!first)
            add(Severity::Error, gauge,
                "name also used by gauge " + std::to_string(earlier->second) +
                    ": the host places only that one");
    }
    if (header.gauge_header_version != GAUGE_HEADER_VERSION)
        add(Severity::Error, gauge,
            "header version " + hex(header.gauge_header_version) + ", not " +
                hex(GAUGE_HEADER_VERSION));

    const auto mark_reading = [&](const char* what) {
        reading.reset();
        // name_read is not changed after this point, so its c_str pointer stays valid for every
        // mark.
        reading.emplace(host::CallSite{.module = name_.c_str(),
                                       .gauge = name_read.empty() ? nullptr : name_read.c_str(),
                                       .reading = what});
    };
    mark_reading("element tree");
    // The refusals are computed once. NoRoot or ElementTree skips the element walk; MouseList
    // switches the mouse check to malformed_mouse.
    const std::vector<host::Refusal> refusals = host::placement_refusals(header);
    const auto refused = [&](host::Refusal::Kind kind) -> const host::Refusal* {
        for (const host::Refusal& r : refusals)
            if (r.kind == kind) return &r;
        return nullptr;
    };
    for (const host::Refusal& r : refusals)
        if (r.kind == host::Refusal::Kind::NoRoot || r.kind == host::Refusal::Kind::ElementTree)
            add(Severity::Error, gauge, "the host refuses the gauge: it " + r.reason);

    std::optional<Box> face;
    if (refused(host::Refusal::Kind::NoRoot) == nullptr &&
        refused(host::Refusal::Kind::ElementTree) == nullptr) {
        // The host accepted the tree, so elements_list[0] is a root that can be read for the face.
        face = face_of(*header.elements_list[0]);
        int i = 0;
        walk_element_tree(header.elements_list, [&](ELEMENT_HEADER* e, int) {
            // i counts across the whole tree, so element numbers follow the walk order and not
            // each element's depth.
            std::string where = gauge + ": element " + std::to_string(i++);
            const char* kind = kind_name(e->type);
            if (kind == nullptr) {
                add(Severity::Error, where + " (kind " + std::to_string(e->type) + ")",
                    "the host refuses the gauge: it has an element of unknown kind " +
                        std::to_string(e->type));
                // Only the checks on this element are skipped; returning from the callback lets
                // the walk go on.
                return;
            }
            where += std::string(" (") + kind;
            // String elements draw no image, so their label omits an image id.
            if (e->type != ELEMENT_TYPE_STRING) where += ", image " + std::to_string(e->image_id);
            element(where + ")", *e);
        });
    }

    mark_reading("mouse tree");
    if (refused(host::Refusal::Kind::MouseList) != nullptr)
        malformed_mouse(gauge, header.mouse_rect);
    else
        mouse(gauge, header.mouse_rect, face);
}

// The gauge's own picture: the size of its root bitmap as the manifest gives it (a root string:
// its box), as the renderer sizes it; none when the manifest does not know the bitmap.
std::optional<Box> Linter::face_of(const ELEMENT_HEADER& root) {
    if (root.type == ELEMENT_TYPE_STRING) {
        // The face of a root string reaches from the origin to the far corner of its box: a root
        // at (10, 5) with size 100 x 20 gives a 110 x 25 face.
        const auto& s = reinterpret_cast<const ELEMENT_STRING&>(root);
        return Box{0, 0, std::int64_t{root.position.x} + s.size.x,
                   std::int64_t{root.position.y} + s.size.y};
    }
    const auto entry = manifest_.find(root.image_id);
    // Without a face, the face checks on mouse boxes are skipped.
    if (entry == manifest_.end()) return std::nullopt;
    return Box{0, 0, entry->second.width, entry->second.height};
}

// ---------------------------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------------------------

void Linter::element(const std::string& where, const ELEMENT_HEADER& e) {
    failures(where, e.failure);
    if (e.type == ELEMENT_TYPE_ICON)
        if (const auto fault = icon_fault(reinterpret_cast<const ELEMENT_ICON&>(e)))
            add(Severity::Error, where, *fault);
    for (const host::ElementBitmap& use : host::element_bitmaps(e))
        image(where, use.id, role_name(use).c_str(), use.optional);
    switch (e.type) {
        case ELEMENT_TYPE_NEEDLE:
            needle_table(where, reinterpret_cast<const ELEMENT_NEEDLE&>(e));
            break;
        case ELEMENT_TYPE_STRING: {
            const auto& s = reinterpret_cast<const ELEMENT_STRING&>(e);
            string_box(where, s);
            if (!highlight_list_ended(s.highlight_list))
                add(Severity::Error, where,
                    "highlight list not ended within " + std::to_string(kMaxListRecords) +
                        " records");
            break;
        }
        default:
            break;
    }
}

void Linter::failures(const std::string& where, const FAILURE_RECORD* list) {
    if (list == nullptr) return;
    // The list ends at the first record whose key and action are both none. Returning there skips
    // the error after the loop.
    for (int i = 0; i < kMaxListRecords; ++i) {
        const FAILURE_RECORD& r = list[i];
        if (r.key == FAIL_NONE && r.action == FAIL_ACTION_NONE) return;
        const std::string record = "failure record " + std::to_string(i) + ": ";
        if (!known_failure_key(r.key))
            add(Severity::Error, where, record + "unknown failure key " + std::to_string(r.key));
        // Any action numbered above FAIL_ACTION_NO_DRAW is reported.
        if (r.action > FAIL_ACTION_NO_DRAW)
            add(Severity::Error, where, record + "unknown action " + std::to_string(r.action));
    }
    // Reached only when no end record appears within kMaxListRecords.
    add(Severity::Error, where,
        "failure list not ended within " + std::to_string(kMaxListRecords) + " records");
}

// A bitmap an element draws from: present, readable, and as its manifest entry says. An icon's
// later frame (`may_be_absent`) that its manifest does not list is a note: the module does not
// carry it, and at that index the renderer shows the nearest earlier frame it carries
// (render/icon_frames.h), whether or not a file of that id lies in the folder.
void Linter::image(const std::string& where, int id, const char* role, bool may_be_absent) {
    // The main image is labelled "image 12: "; other roles read as "frame 2, image 14: ".
    const std::string what = (std::string(role) == "image" ? "" : std::string(role) + ", ") +
                             "image " + std::to_string(id) + ": ";
    const bool listed = manifest_.count(id) != 0;
    std::error_code ec;
    const bool file = std::filesystem::exists(render::bitmap_path(resources_, name_, id), ec);
    // If the bitmap is unlisted with no file, that is an error, or a note for an optional frame.
    // An unlisted optional frame is a note even when a file exists. Every other case goes on to
    // the store check.
    if (!listed && (!file || may_be_absent)) {
        add(may_be_absent ? Severity::Note : Severity::Error, where,
            what + "no bitmap: not in " + name_ + "/bitmaps.tsv" +
                (file ? "" : ", no " + name_ + "/" + std::to_string(id) + ".bmp") +
                (may_be_absent
                     ? "; at that index the icon shows the nearest earlier frame the module carries"
                     : ""));
        return;
    }
    if (const auto fault = bitmap_fault(id)) add(Severity::Error, where, what + *fault);
}

// What the renderer's resource store says of the bitmap, the module and id it names taken off.
std::optional<std::string> Linter::bitmap_fault(int id) {
    // The cache also holds results with no fault, so each id is read from the store at most once
    // per module, however many elements draw it.
    const auto known = bitmap_faults_.find(id);
    if (known != bitmap_faults_.end()) return known->second;
    std::optional<std::string> fault;
    try {
        store_.size(name_, id);
    } catch (const render::RenderError& e) {
        std::string why = e.what();
        const std::size_t start = why.find("): ");
        // Keeps the text after the first "): ", dropping the part that names the module and id.
        if (start != std::string::npos) why.erase(0, start + 3);
        fault = relative(why);
    }
    bitmap_faults_.emplace(id, fault);
    return fault;
}

// Paths under the resources folder as MODULE/ID.bmp, so that a finding reads the same wherever
// the folder is.
std::string Linter::relative(std::string text) const {
    // Appending an empty path adds a trailing separator, so the folder name is removed together
    // with its slash. The loop removes every occurrence.
    const std::string prefix = (resources_ / "").string();
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;)
        text.erase(at, prefix.size());
    return text;
}

// Values in order, one way; the needle turning clockwise from row to row, as the host sweeps
// it, so that the whole table is at most one turn.
void Linter::needle_table(const std::string& where, const ELEMENT_NEEDLE& needle) {
    const NONLINEARITY* rows = needle.nonlinearity;
    const std::uint32_t count = needle.nonlinearity_count;
    // A missing table with a count of 0 means no table and is accepted.
    if (rows == nullptr) {
        if (count != 0)
            add(Severity::Error, where,
                "needle table of " + std::to_string(count) + " entries is missing");
        return;
    }
    if (count == 0) return;
    if (count > static_cast<std::uint32_t>(kMaxTableEntries)) {
        add(Severity::Error, where,
            "needle table of " + std::to_string(count) + " entries, more than " +
                std::to_string(kMaxTableEntries));
        return;
    }
    const int n = static_cast<int>(count);
    const PIXPOINT pivot = needle.header.position;
    // Every row is checked before the order is, so each bad entry is reported. Any bad entry stops
    // the checks that follow.
    bool usable = true;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(rows[i].value)) {
            add(Severity::Error, where,
                "needle table entry " + std::to_string(i) + " has no finite value");
            usable = false;
        }
        if (rows[i].pt.x == pivot.x && rows[i].pt.y == pivot.y) {
            add(Severity::Error, where,
                "needle table entry " + std::to_string(i) + " lies on the needle's pivot");
            usable = false;
        }
    }
    // With fewer than two rows there is no order to check and no sweep to measure.
    if (!usable || n < 2) return;

    const double first = rows[0].value, last = rows[n - 1].value;
    // Equal end values give no direction to check the order against.
    if (first == last) {
        add(Severity::Error, where,
            "needle table begins and ends at the same value " + number(first));
    } else {
        const bool ascending = last > first;
        for (int i = 1; i < n; ++i) {
            // The order must be strict, so equal neighbours fail: the values 0, 10, 10 fail at
            // entry 2.
            const bool in_order =
                ascending ? rows[i].value > rows[i - 1].value : rows[i].value < rows[i - 1].value;
            if (in_order) continue;
            add(Severity::Error, where,
                std::string("needle table not in ") + (ascending ? "ascending" : "descending") +
                    " order at entry " + std::to_string(i) + " (" + number(rows[i].value) +
                    " after " + number(rows[i - 1].value) + ")");
            // Only the first entry out of order is reported.
            break;
        }
    }

    // An order error does not skip the sweep check below.
    const host::NeedleScale scale(pivot, rows, count);
    const double span = scale.row_angle(n - 1) - scale.row_angle(0);
    // The small tolerance keeps a table of exactly one turn, whose angles may carry rounding, from
    // being reported.
    if (span <= 360 + 1e-9) return;
    int turn = 1;  // the first step the host sweeps more than half a turn: a step back
    while (turn < n - 1 && scale.row_angle(turn) - scale.row_angle(turn - 1) <= 180) ++turn;
    const double sweep = scale.row_angle(turn) - scale.row_angle(turn - 1);
    std::ostringstream text;
    // Three significant digits keep the reported angles short.
    text.precision(3);
    text << "needle table not clockwise at entry " << turn << ": it turns " << 360 - sweep
         << " degrees anticlockwise from entry " << turn - 1
         << ", which the host sweeps clockwise; the table spans " << span
         << " degrees, more than one turn";
    add(Severity::Error, where, text.str());
}

// The renderer fits the text to the box (readout_fit.h); a box too narrow for its character
// count draws it too small.
void Linter::string_box(const std::string& where, const ELEMENT_STRING& s) {
    // A box with no width or no height has no capacity to compare with the character count, so the
    // check ends here.
    if (s.size.x <= 0 || s.size.y <= 0) {
        add(Severity::Error, where,
            "empty text box " + std::to_string(s.size.x) + " x " + std::to_string(s.size.y));
        return;
    }
    const std::int64_t capacity = render::readout_capacity(s.size.x, s.size.y);
    if (s.char_count > capacity)
        add(Severity::Error, where,
            std::to_string(s.char_count) + " characters do not fit the " +
                std::to_string(s.size.x) + " x " + std::to_string(s.size.y) +
                " text box (it holds " + std::to_string(capacity) + ")");
}

// ---------------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------------

void Linter::mouse(const std::string& gauge, const MOUSERECT* list, std::optional<Box> face) {
    struct Group {
        const MOUSERECT* rect;
        Box box;
        bool tooltip = false;
    };
    // The back of the vector is the innermost open group.
    std::vector<Group> groups;  // the open groups, outermost first
    int i = 0;
    walk_mouse_tree(list, [&](const MouseVisit& v) {
        const MOUSERECT& r = *v.rect;
        const std::string where =
            gauge + ": mouse record " + std::to_string(i++) + " (" + record_name(r.rect_type) + ")";
        // around is read before this record's push or pop, and is not used after them.
        Group* around = groups.empty() ? nullptr : &groups.back();
        // The box of the group around, when it is not the whole gauge.
        std::optional<Box> group_box;
        if (around != nullptr && !whole_gauge(*around->rect)) group_box = around->box;
        switch (r.rect_type) {
            case MOUSE_RECT_PARENT:
                if (r.help_id != 0 && !host::known_help_id(r.help_id))
                    add(Severity::Error, where, "unknown help id " + hex(r.help_id));
                // A whole-gauge group skips the box checks but is still pushed, so the records
                // inside it see it as their group.
                if (!whole_gauge(r)) box(where, box_of(v), group_box, face);
                groups.push_back({&r, box_of(v)});
                break;
            case MOUSE_RECT_END_PARENT:
                groups.pop_back();
                break;
            case MOUSE_RECT_CHILD:
                box(where, box_of(v), group_box, face);
                break;
            case MOUSE_RECT_USER: {
                const char* text = r.mouse_function.text;
                const std::size_t length = text ? strnlen(text, kMaxNameLength + 1) : 0;
                // A tooltip outside every group is still checked for text. The break below then
                // skips the checks on its group.
                if (around == nullptr) add(Severity::Error, where, "tooltip outside every group");
                if (text == nullptr || length == 0)
                    add(Severity::Error, where, "tooltip without text");
                else if (length > static_cast<std::size_t>(kMaxNameLength))
                    add(Severity::Error, where,
                        "tooltip text not ended within " + std::to_string(kMaxNameLength) +
                            " characters");
                if (around == nullptr) break;
                if (around->rect->help_id != 0)
                    add(Severity::Error, where,
                        "group has both help id " + hex(around->rect->help_id) + " and a tooltip");
                else if (around->tooltip)
                    add(Severity::Error, where, "group's second tooltip");
                // The group is marked even after an error, so every later tooltip in it is also
                // reported.
                around->tooltip = true;
                break;
            }
            case MOUSE_RECT_EOL:
                break;
            default:
                add(Severity::Error, where, "unknown record type " + std::to_string(r.rect_type));
                break;
        }
    });
}

// A group's or an area's box against the group around it and the gauge's face. Errors: an empty
// box, a box wholly outside its group, a box reaching left of or above the gauge or past any
// gauge picture. Notes: a box reaching past its group or past the face's right or bottom edge,
// where the host routes clicks in gauge pixels but a drawn gauge has none to give.
void Linter::box(const std::string& where, const Box& b, const std::optional<Box>& group_box,
                 const std::optional<Box>& face) {
    // The checks run from the most serious down, and each error returns, so a box gets at most one
    // error.
    if (b.w <= 0 || b.h <= 0) {
        add(Severity::Error, where, "empty box " + b.text() + ": it takes no click");
        return;
    }
    if (b.x < 0 || b.y < 0 || b.right() > kMaxGaugePixels || b.bottom() > kMaxGaugePixels) {
        add(Severity::Error, where,
            "box " + b.text() + " lies outside the gauge: " +
                (b.x < 0 || b.y < 0 ? "left of or above its top-left corner"
                                    : "beyond " + std::to_string(kMaxGaugePixels) + " pixels"));
        return;
    }
    // group_box is set only when the enclosing group is not the whole gauge.
    if (group_box) {
        if (disjoint(b, *group_box)) {
            add(Severity::Error, where,
                "box " + b.text() + " lies outside its group " + group_box->text());
            return;
        }
        const std::string past = overhang(b, *group_box);
        if (!past.empty())
            add(Severity::Note, where,
                "box " + b.text() + " reaches past its group " + group_box->text() + ": " + past);
    }
    // Passing the face is only a note. A box lying wholly outside the face is worded as "lies
    // wholly".
    if (face) {
        const std::string past = overhang(b, *face);
        if (!past.empty())
            add(Severity::Note, where,
                "box " + b.text() + (disjoint(b, *face) ? " lies wholly" : " reaches") +
                    " past the " + std::to_string(face->w) + " x " + std::to_string(face->h) +
                    " face: " + past + "; a drawn gauge takes no click there");
    }
}

// Where the walk of a list the host refuses stops, and why.
void Linter::malformed_mouse(const std::string& gauge, const MOUSERECT* list) {
    int visited = 0;
    int depth = 0;  // open groups after the last record visited
    const MOUSERECT* last = nullptr;
    walk_mouse_tree(list, [&](const MouseVisit& v) {
        ++visited;
        last = v.rect;
        if (v.rect->rect_type == MOUSE_RECT_PARENT) ++depth;
        if (v.rect->rect_type == MOUSE_RECT_END_PARENT) --depth;
    });
    std::string why;
    // Records 0 to visited - 1 were visited, so when the walk stops early, record visited is the
    // one it stopped at.
    int at = visited;  // the record the walk stopped at
    // The walk reached the end of the list, so the fault is the groups still open; the end record
    // itself is reported.
    if (last != nullptr && last->rect_type == MOUSE_RECT_EOL) {
        at = visited - 1;
        why = plural(depth, "group") + " left open";
    } else if (visited == kMaxMouseRecords) {
        at = kMaxMouseRecords - 1;
        why = "no end of list within " + std::to_string(kMaxMouseRecords) + " records";
    } else if (list[at].rect_type == MOUSE_RECT_END_PARENT) {
        why = "end of group without its group";
    } else {
        why = "groups nested deeper than " + std::to_string(kMaxMouseDepth);
    }
    add(Severity::Error,
        gauge + ": mouse record " + std::to_string(at) + " (" + record_name(list[at].rect_type) +
            ")",
        "the host refuses the gauge: its mouse list is malformed: " + why);
}

}  // namespace

std::string Finding::line() const {
    // Produces "WHERE: error: MESSAGE" or "WHERE: note: MESSAGE".
    return where + (severity == Severity::Error ? ": error: " : ": note: ") + message;
}

int Report::count(Severity severity) const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == severity;
    }));
}

std::string Report::summary() const {
    return module + ": " + plural(count(Severity::Error), "error") + ", " +
           plural(count(Severity::Note), "note");
}

Report lint_module(const std::filesystem::path& module, const std::filesystem::path& resources,
                   const host::BeforeOpen& before_open) {
    // Each call builds and runs a temporary Linter.
    return Linter(module, resources, before_open).run();
}

std::vector<ImageId> module_images(const std::filesystem::path& path,
                                   const host::BeforeOpen& before_open) {
    host::Host host(before_open);
    host::Module& module = host.load(path);
    const std::string name = path.filename().string();
    // An id stays true only while every use of it is optional. One required use makes it false for
    // good.
    std::map<int, bool> only_frame;  // by id: drawn only as an icon's later frame
    for (GAUGEHDR* header : module.gauges()) {
        std::optional<host::CallMark> reading;
        reading.emplace(
            host::CallSite{.module = module.name().c_str(), .reading = "the gauge list"});
        const char* raw = header->gauge_name;
        // Here the name is cut to kMaxNameLength without a finding, unlike in gauge, because it
        // serves only as a label.
        const std::string raw_name = raw ? std::string(raw, strnlen(raw, kMaxNameLength)) : "";
        const std::string gauge = name + ": \"" + raw_name + "\"";
        reading.reset();
        reading.emplace(host::CallSite{
            .module = module.name().c_str(), .gauge = raw_name.c_str(), .reading = "element tree"});
        // Here a refused tree throws instead of being recorded, since no image list could be
        // trusted.
        for (const host::Refusal& r : host::placement_refusals(*header))
            if (r.kind == host::Refusal::Kind::NoRoot || r.kind == host::Refusal::Kind::ElementTree)
                throw CannotRead(gauge + ": the host refuses the gauge: it " + r.reason);
        int i = 0;
        walk_element_tree(header->elements_list, [&](ELEMENT_HEADER* e, int) {
            const std::string where = gauge + ": element " + std::to_string(i++);
            if (kind_name(e->type) == nullptr)
                throw CannotRead(where + ": unknown kind " + std::to_string(e->type));
            if (e->type == ELEMENT_TYPE_ICON)
                if (const auto fault = icon_fault(reinterpret_cast<const ELEMENT_ICON&>(*e)))
                    throw CannotRead(where + ": " + *fault);
            for (const host::ElementBitmap& use : host::element_bitmaps(*e)) {
                const auto [at, first] = only_frame.emplace(use.id, use.optional);
                // The flags are ANDed, so a required use wins over any number of optional ones.
                if (!first) at->second = at->second && use.optional;
            }
        });
    }
    std::vector<ImageId> out;
    // The map's order returns the images sorted by id, each once.
    for (const auto& [id, may_be_absent] : only_frame) out.push_back({id, may_be_absent});
    return out;
}

}  // namespace lint
