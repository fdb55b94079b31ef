// A panel configuration set up in a host and ready to draw: what `panelrun render` and
// `panelrun serve` share.
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "drawing_commands.h"
#include "gauge_renderer.h"
#include "host.h"
#include "model.h"
#include "panel.h"
#include "resource_store.h"

namespace panelrun {

// What a panel command is given: --panel FILE [--script FILE] [--light day|night]
// [--modules DIR]... [--resources DIR].
struct PanelOptions {
    std::filesystem::path panel_file;
    std::filesystem::path script_file;  // empty for none
    std::filesystem::path resources;
    std::vector<std::filesystem::path> extra_dirs;
    render::Light light = render::Light::Day;
    host::BeforeOpen before_open;  // for the host (host::Host), eg: a trial load

    // The command-line options above, each taking a value.
    static constexpr std::array<std::string_view, 5> kOptions = {"--panel", "--script", "--light",
                                                                 "--modules", "--resources"};
    // The options from a command line read with kOptions among its options (resources default to
    // the repository's). Throws UsageError without --panel, std::invalid_argument for a light
    // that is neither day nor night.
    static PanelOptions from(const Arguments& args);
};

// Loads the modules of the panel configuration (one fresh load per module, looked for beside the
// panel file, in each --modules DIR and in the build's gauge directory), places its gauges,
// opens the windows that start open, checks the gauges' sizes and runs one update. Throws
// PanelError, HostError or RenderError for a panel that cannot be set up.
class PanelSession {
  public:
    explicit PanelSession(const PanelOptions& options);
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    // Runs the options' script, if any: its commands address the gauges by alias, its drawing
    // commands draw with this renderer and this panel, and its `sim` commands switch `model`.
    void run_script();

    host::Host host;
    sim::Model model;  // detached until a script's `sim on` or the live panel attaches it
    render::Panel panel;
    render::ResourceStore store;
    render::GaugeRenderer renderer;
    render::DrawingCommands drawing;

  private:
    PanelOptions options_;
};

}  // namespace panelrun
