// A panel configuration set up in a host and drawn: its windows, their backgrounds and gauges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gauge_renderer.h"
#include "host.h"
#include "panel_config.h"
#include "picture.h"

namespace render {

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

    // Works out every gauge's size on the panel (reading each gauge's root bitmap, whether its
    // window is open or not) and checks it, and all gauges' pictures together, against the
    // bounds of panel_config.h; throws PanelError naming the gauge line that goes beyond. The
    // first render() does it; calling it earlier stops a bad panel before a script runs.
    void check_sizes(GaugeRenderer& renderer);

    // The open windows in file order, each with its background and its gauges as they show after
    // the host's last update. Returned at once when the host's change counter and the light are
    // what they were; else drawn again whole when the light or a window changed, and otherwise
    // only within the rectangles of the gauges whose frame changed. Valid until the next call.
    const Picture& render(GaugeRenderer& renderer, Light light);
    // Counts the pictures render() has drawn (not those it returned unchanged).
    std::uint64_t version() const { return version_; }

  private:
    struct Placed {
        int width = 0, height = 0;  // on the panel, set by check_sizes()
        bool scaled = false;        // drawn at another size than its own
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
