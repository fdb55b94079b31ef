// Panel configurations: which gauges a panel shows, in which panel windows, where and how large,
// read from their INI-style files and checked into plain records.
//
// INI-style, one section per panel window:
//
//   [Main panel]                  ; the section name names the window
//   ident      = 0                ; panel window ident, as window calls name it
//   size       = 1360, 440        ; width, height in panel pixels
//   position   = 0, 0             ; top-left corner on the panel picture (default 0, 0)
//   background = 38, 40, 44       ; r, g, b, #RRGGBB or a .bmp file (beside this file);
//                                 ; none (the default) leaves it transparent
//   open       = yes              ; open at start: yes/no, 1/0, true/false (default yes)
//   gauge00    = Tarvic0!Altimetro as alt, 20, 60, 260
//   gauge01    = Tarvic0!Vsi, 300, 60
//
// A gauge line places MODULE!GAUGE at x, y within its window, optionally `as ALIAS` (the alias
// defaults to the gauge name) and optionally a width in panel pixels (default: the header's
// default size, size_x_mm, taken as pixels); the height keeps the gauge's proportions. MODULE is
// a plain name, the module file MODULE.gau looked for in the module folders, never a path: no
// '/', '\\', ':' or "..", no leading '.'. Keys beginning with "gauge" are gauge lines, in file
// order. ';' and '#' start comments.
//
// Numbers are whole numbers as host/numbers.h reads them: decimal (a '-' only for a gauge's x and
// y), or 0x hex without sign.
//
// Bounds, so that no panel file can make the renderer set aside more than a few hundred
// megabytes; each is checked before anything of that size is made, and a file beyond one is
// refused naming the file and line:
//   - a window's size: 1 to 16384 each way; its position: 0 to 16384 each way; a gauge's x and
//     y: -16384 to 16384;
//   - the panel picture (every window from (0, 0)): at most kMaxPanelSide (16384) pixels each
//     way and kMaxPanelPixels (33,554,432, as many as 8192 x 4096) in all; the window that
//     takes it beyond either is named;
//   - a gauge at its panel size: at most kMaxGaugeSide (4096) pixels each way. A width given on
//     the gauge line is checked when the file is read; the size that depends on the module (the
//     header's default size, the gauge's own proportions) when the panel is first drawn, naming
//     the gauge line;
//   - all gauges together: at most kMaxGaugePixels (33,554,432), counting each gauge's picture
//     at its own size and, when it is scaled, at its panel size too (checked with the gauge
//     sizes, naming the gauge line that goes beyond);
//   - background bitmaps together: at most kMaxBackgroundPixels (33,554,432) at their own size,
//     checked from each file's header before its pixels are read;
//   - at most kMaxWindows (256) windows and kMaxGaugeLines (1024) gauge lines;
//   - the file: a regular file of at most fileio::kMaxTextBytes (4 MiB), no line longer than
//     fileio::kMaxLineBytes (64 KiB) (fileio/input_file.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture.h"

namespace render {

inline constexpr int kMaxPanelSide = 16384;
inline constexpr std::int64_t kMaxPanelPixels = 8192 * 4096;
inline constexpr int kMaxGaugeSide = 4096;
inline constexpr std::int64_t kMaxGaugePixels = 8192 * 4096;
inline constexpr std::int64_t kMaxBackgroundPixels = 8192 * 4096;
inline constexpr int kMaxWindows = 256;
inline constexpr int kMaxGaugeLines = 1024;

// A panel configuration that cannot be used; the message names the file and line.
class PanelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct GaugeLine {
    std::string module;
    std::string gauge;
    std::string alias;
    int x = 0, y = 0;
    std::optional<int> width;
    int line = 0;
};

struct WindowSection {
    std::string name;
    std::uint32_t ident = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    std::optional<Rgb> background_colour;
    std::filesystem::path background_bitmap;  // empty for none
    int background_line = 0;
    bool open = true;
    std::vector<GaugeLine> gauges;
    int line = 0;
};

struct PanelConfig {
    std::filesystem::path file;
    std::vector<WindowSection> windows;

    // The panel picture covers every window, open or not, from (0, 0).
    int width() const;
    int height() const;
};

// Throws PanelError naming the file and line.
PanelConfig read_panel_config(const std::filesystem::path& file);

// A gauge line placed anew, and the gauge line as the reader reads it.
struct PlacedLine {
    std::string text;
    GaugeLine gauge;
};

// One line of a panel file as read (without its '\n'; a '\r' before it stays) with the gauge
// placed anew, when it is still the line of `gauge`: a gauge line naming gauge.module!gauge.gauge
// as gauge.alias. X and Y are replaced, and WIDTH when the line has one or `width` is given (then
// added after Y with the separator the line puts between X and Y); everything else stays as it
// was: the key, the `as` alias, the blanks and the comment. nullopt when the line is not that
// gauge's. The new line is read back as read_panel_config() reads it, numbered gauge.line, so
// that its bounds hold: throws std::invalid_argument for a number beyond them.
std::optional<PlacedLine> place_gauge_line(const std::string& line, const GaugeLine& gauge, int x,
                                           int y, std::optional<int> width);

}  // namespace render
