// The drawing commands of panel scripts, added to a host::ScriptRunner as an extension:
//
//   render OUT.png [ALIAS ...]   draws the named placed gauges (every placed gauge, in placement
//                                order, when none is named) at their native size side by side,
//                                left to right and top-aligned, into one PNG, and prints
//                                {"render":"OUT.png","width":W,"height":H,"gauges":["alt",...]}
//   light day|night              sets the light of the renders that follow
//   panel OUT.png                draws the panel's open windows as they stand into OUT.png and
//                                prints the line `panelrun render` prints at its end; only with
//                                a panel (panelrun render --panel), refused otherwise
//   window INDEX open|close      opens or closes the panel file's window INDEX in the host's
//                                window state; only with a panel, as `panel`
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "gauge_renderer.h"
#include "host.h"
#include "json.h"
#include "panel.h"
#include "picture.h"
#include "script.h"

namespace render {

// Space between two gauges of one render.
inline constexpr int kGaugeGap = 10;

// The gauges side by side at their native size, kGaugeGap apart, transparent around them. A row
// is bounded like a panel picture (panel_config.h): more than kMaxPanelSide pixels wide or
// kMaxPanelPixels in all throws std::invalid_argument.
Picture render_row(GaugeRenderer& renderer, const std::vector<const host::Gauge*>& gauges,
                   std::int32_t selection, Light light);

// Throws RenderError when a picture cannot be written to `out`: its folder does not exist, or it
// exists and is not a regular file (a folder, a device, a FIFO). Checked before anything is drawn.
void check_writable(const std::filesystem::path& out);

class DrawingCommands {
  public:
    // `panel`, when given, is the panel the `panel` command draws; it outlives the commands.
    DrawingCommands(host::Host& host, GaugeRenderer& renderer, Light light = Light::Day,
                    Panel* panel = nullptr)
        : host_(host), renderer_(renderer), light_(light), panel_(panel) {}

    Light light() const { return light_; }

    // Runs the line when it is a drawing command; false otherwise.
    bool run(const std::vector<std::string>& words, std::ostream& out);
    host::ScriptRunner::Extension extension() {
        return [this](const std::vector<std::string>& words, std::ostream& out) {
            return run(words, out);
        };
    }

    static const char* help();

  private:
    host::Host& host_;
    GaugeRenderer& renderer_;
    Light light_;
    Panel* panel_;
};

// The JSON line a render prints: {"render":FILE,"width":W,"height":H,LIST_NAME:LIST}.
std::string render_json(const std::string& file, const Picture& picture, const char* list_name,
                        host::json::Value list);

// Draws the panel's open windows under `light` into `out` and returns the JSON line that says so:
// {"render":OUT,"width":W,"height":H,"windows":[IDENT,...]}.
std::string write_panel(Panel& panel, GaugeRenderer& renderer, Light light,
                        const std::filesystem::path& out);

}  // namespace render
