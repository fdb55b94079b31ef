// The module checker behind `panelrun lint`: reads a gauge module the way a host does before it
// trusts one, and reports every fault it finds, one finding a line, each naming the gauge and the
// element or mouse record, with a severity word:
//
//   M.gau: "Vsi": element 1 (needle, image 257): error: needle table not in ascending order ...
//   M.gau: "RadioCom1Nav1": mouse record 1 (area): note: box (43, 83, 14 x 40) reaches past ...
//
// Elements count from 0 in draw order (tree pre-order, the order of `show`), mouse records from 0
// in list order, table entries and failure records from 0. An error is a fault a host refuses or
// trips over; a note is something the system's own gauges do on purpose that still deserves a
// look: a box reaching past its group or past the face, an icon frame that has no bitmap at all.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "element_view.h"
#include "module_loader.h"

namespace lint {

enum class Severity { Note, Error };

struct Finding {
    Severity severity;
    std::string where;    // "Tarvic0.gau: \"Vsi\": element 1 (needle, image 257)"
    std::string message;  // "needle table not in ascending order at entry 4 (...)"

    std::string line() const;  // where: error: message
};

struct Report {
    std::string module;  // the module file's name, "Tarvic0.gau"
    std::vector<Finding> findings;

    int count(Severity severity) const;
    // "Tarvic0.gau: 0 errors, 2 notes"
    std::string summary() const;
};

// The module or what it needs cannot be read at all: the file is missing or is no loadable
// library, or the module's manifest (RESOURCES/MODULE/bitmaps.tsv) is missing or malformed.
class CannotRead : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Loads a fresh copy of the module (its init runs; no gauge is placed and no callback is called)
// and checks its exports, every gauge's trees and every bitmap they name against
// RESOURCES/MODULE/ID.bmp and the manifest. `before_open`: as for host::Host. Throws CannotRead.
Report lint_module(const std::filesystem::path& module, const std::filesystem::path& resources,
                   const host::BeforeOpen& before_open = {});

// A bitmap id a module's elements draw from. `optional`: only as an icon's later frame, which a
// module may leave without a bitmap (the icon then shows nothing at that index).
struct ImageId {
    int id;
    bool optional;
};

// Every bitmap id the gauges of a module draw from, ascending, each once: each element's image,
// each later frame of an icon (id + 1 to id + N - 1), the window (id + 1) of each moving image and
// sprite. Loads a fresh copy of the module (its init runs; no gauge is placed and no callback is
// called). Throws CannotRead when a gauge's element tree cannot be walked as the host walks it
// (`panelrun lint` says more); the loader's errors (host::ModuleError) pass through.
std::vector<ImageId> module_images(const std::filesystem::path& module,
                                   const host::BeforeOpen& before_open = {});

// The limits of the checks, beyond those of the tree walks (tree_walk.h).
inline constexpr int kMaxNameLength = 256;                   // gauge names and tooltip texts
inline constexpr int kMaxTableEntries = 1024;                // one needle table
inline constexpr int kMaxIconImages = host::kMaxIconImages;  // one icon (element_view.h)
inline constexpr int kMaxGaugePixels = 16384;  // no gauge picture is larger, as no bitmap is

}  // namespace lint
