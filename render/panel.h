// A panel configuration set up in a host and drawn: its windows, their backgrounds and gauges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gauge_renderer.h"
#include "host.h"
#include "panel_config.h"
#include "picture.h"

namespace render {

// Where a placed gauge lies on the panel: its box in panel pixels (before its window clips it)
// and the gauge's own size, which the box shows scaled when the two differ.
struct GaugeBox {
    std::size_t window = 0, line = 0;  // in the configuration
    host::Gauge* gauge = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // on the panel
    int own_width = 0, own_height = 0;        // the gauge's root bitmap

    bool scaled() const { return width != own_width; }
};

// The gauge under a panel pixel and the pixel in the gauge's own coordinates.
struct GaugeHit {
    const GaugeBox* box = nullptr;
    PIXPOINT point{};
};

// A panel configuration set up in a host: each module named loaded once (a fresh copy), every
// gauge placed, every window in its starting state. From then on a window is open or closed as
// the host's window calls leave it.
class Panel {
  public:
    // Modules are looked for as MODULE.gau in each of `module_dirs` in turn. Throws PanelError
    // naming the file and line of the gauge line that cannot be placed.
    Panel(host::Host& host, PanelConfig config,
          const std::vector<std::filesystem::path>& module_dirs);
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const PanelConfig& config() const { return config_; }
    host::Gauge& gauge(std::size_t window, std::size_t line) const {
        return *gauges_.at(window).at(line);
    }
    std::vector<std::uint32_t> open_windows() const;

    // Works out every gauge's box on the panel (reading each gauge's root bitmap, whether its
    // window is open or not) and checks it, and all gauges' pictures together, against the
    // bounds of panel_config.h; throws PanelError naming the gauge line that goes beyond. The
    // first render() does it; calling it earlier stops a bad panel before a script runs.
    // A gauge's width on the panel is the line's, else its header's default size, else its own;
    // its height keeps the gauge's own proportions.
    void check_sizes(GaugeRenderer& renderer);
    // Places the gauge of gauge line `line` of window `window` anew at `placed`'s x, y and width
    // (its module, gauge and alias stay the line's) and works every box out again as
    // check_sizes() does: throws PanelError as it does, leaving the panel as it was. The next
    // render() draws the whole picture, the gauge's frame scaled to its new size.
    void place(std::size_t window, std::size_t line, const GaugeLine& placed,
               GaugeRenderer& renderer);

    // Every gauge's box, in drawing order (windows in file order, gauges in line order); empty
    // until check_sizes() has run.
    const std::vector<GaugeBox>& boxes() const { return boxes_; }
    const GaugeBox& box(std::size_t window, std::size_t line) const {
        return boxes_.at(first_box_.at(window) + line);
    }
    // The part of the box its window shows; nullopt when the window hides all of it.
    std::optional<cairo_rectangle_int_t> visible_area(const GaugeBox& box) const;
    // A panel pixel in the gauge's own pixels (the box's scale undone, rounded down); the pixel
    // may lie outside the gauge.
    static PIXPOINT gauge_point(const GaugeBox& box, int x, int y);

    // What a pointer at a panel pixel aims at: the gauge's mouse areas or its help.
    enum class Aim { Mouse, Help };
    // The topmost gauge of an open window at the panel pixel (within its window). Aiming at the
    // mouse, the topmost with a mouse area there, else the topmost covering the pixel; aiming at
    // help, the topmost with help there. A null box when there is none.
    GaugeHit gauge_at(int x, int y, Aim aim) const;

    // The open windows in file order, each with its background and its gauges as they show after
    // the host's last update. Returned at once when the host's change counter and the light are
    // what they were; else drawn again whole when the light or a window changed, and otherwise
    // only within the rectangles of the gauges whose frame changed. Valid until the next call.
    const Picture& render(GaugeRenderer& renderer, Light light);
    // Counts the pictures render() has drawn (not those it returned unchanged).
    std::uint64_t version() const { return version_; }

  private:
    struct Placed {
        std::uint64_t version = 0;  // of the gauge frame it was scaled from
        Picture picture;            // the frame at its panel size
        std::uint64_t shown = 0;    // version of the frame the panel picture shows; 0 for none
    };
    // The gauge's frame at its panel size; `version` is the frame's.
    const Picture& placed(GaugeRenderer& renderer, std::size_t window, std::size_t line,
                          Light light, std::uint64_t& version);
    // Draws the part of the panel picture within `area` again from the windows' backgrounds and
    // the gauges' frames (placed_[w][i].picture or the renderer's frame, as `shown_` holds them).
    void compose(const cairo_rectangle_int_t& area, Light light);

    host::Host& host_;
    PanelConfig config_;
    std::vector<std::vector<host::Gauge*>> gauges_;  // by window, by gauge line
    std::vector<std::vector<Placed>> placed_;
    std::vector<GaugeBox> boxes_;         // set by check_sizes()
    std::vector<std::size_t> first_box_;  // by window: the index of its first gauge's box
    bool sizes_checked_ = false;
    std::vector<Picture> backgrounds_;  // bitmaps by window, at window size (day, night)

    // What picture_ shows: valid only after a render() that finished.
    Picture picture_;
    bool drawn_ = false;
    Light drawn_light_ = Light::Day;
    std::uint64_t drawn_changes_ = 0;  // the host's change counter
    std::vector<char> drawn_open_;     // by window
    // Scratch of render(), kept to draw without allocating: each open gauge's frame this time,
    // and the panel rectangles to draw again.
    std::vector<std::vector<const Picture*>> shown_;
    std::vector<cairo_rectangle_int_t> damage_;
    std::uint64_t version_ = 0;
};

}  // namespace render
