/*
 * Carries out the drawing lines of a panel script. run dispatches on the first word: it keeps the
 * light for later renders and refuses panel and window lines when no panel was given. For render,
 * each gauge is drawn by the GaugeRenderer, and render_row lays the pictures side by side into one
 * Picture that is written as a PNG. panel and window act on the Panel passed to the constructor.
 * Each finished picture is reported in one JSON line from render_json. Usage errors are thrown as
 * std::invalid_argument, and run returns false for any line that is not a drawing command.
 */
#include "drawing_commands.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>

#include "json.h"
#include "numbers.h"
#include "output_file.h"
#include "panel_config.h"

namespace render {

Picture render_row(GaugeRenderer& renderer, const std::vector<const host::Gauge*>& gauges,
                   std::int32_t selection, Light light) {
    std::vector<const Picture*> frames;
    std::int64_t width = 0, height = 0;
    for (const host::Gauge* g : gauges) {
        frames.push_back(&renderer.render(*g, selection, light).picture);
        // The gap comes before every gauge but the first: gauges 100 and 80 wide give 100 + 10 +
        // 80 = 190.
        width += (frames.size() > 1 ? kGaugeGap : 0) + frames.back()->width();
        // The row is as tall as its tallest gauge; shorter gauges are top-aligned.
        height = std::max<std::int64_t>(height, frames.back()->height());
        // Bounded like a panel picture; checked as the row grows, so no count of gauges
        // overflows the sum.
        if (width > kMaxPanelSide || width * height > kMaxPanelPixels)
            throw std::invalid_argument("render: the gauges side by side would be more than " +
                                        std::to_string(kMaxPanelSide) + " pixels wide or " +
                                        std::to_string(kMaxPanelPixels) + " pixels in all");
    }
    // An empty gauge list still gives a 1 x 1 picture.
    Picture row(static_cast<int>(std::max<std::int64_t>(width, 1)),
                static_cast<int>(std::max<std::int64_t>(height, 1)));
    cairo_t* cr = cairo_create(row.surface());
    int x = 0;
    for (const Picture* frame : frames) {
        // Each frame is painted at its x with its top edge at 0. x then advances by the frame's
        // width and the gap, as the width sum did.
        cairo_set_source_surface(cr, frame->surface(), x, 0);
        cairo_paint(cr);
        x += frame->width() + kGaugeGap;
    }
    cairo_destroy(cr);
    cairo_surface_flush(row.surface());
    return row;
}

// The list is moved into the object under the key list_name.
std::string render_json(const std::string& file, const Picture& picture, const char* list_name,
                        host::json::Value list) {
    return host::json::write({
        {"render", file},
        {"width", picture.width()},
        {"height", picture.height()},
        {list_name, std::move(list)},
    });
}

// FileError becomes RenderError, with the path and the reason.
void check_writable(const std::filesystem::path& out) {
    try {
        fileio::check_replaceable(out);
    } catch (const fileio::FileError& e) {
        throw RenderError(out.string() + ": cannot write picture (" + e.reason() + ")");
    }
}

// The list it reports holds the panel's open windows.
std::string write_panel(Panel& panel, GaugeRenderer& renderer, Light light,
                        const std::filesystem::path& out) {
    const Picture& picture = panel.render(renderer, light);
    picture.write_png(out);
    return render_json(out.string(), picture, "windows", panel.open_windows());
}

bool DrawingCommands::run(const std::vector<std::string>& words, std::ostream& out) {
    if (words.empty()) return false;
    if (words[0] == "light") {
        if (words.size() != 2) throw std::invalid_argument("usage: light day|night");
        // The new light applies only to renders that follow.
        light_ = parse_light(words[1]);
        return true;
    }
    if (words[0] == "panel") {
        if (words.size() != 2) throw std::invalid_argument("usage: panel OUT.png");
        if (panel_ == nullptr)
            throw std::invalid_argument(
                "panel: there is no panel here; the command draws the panel of "
                "'panelrun render --panel FILE --script SCRIPT'");
        // Checked before the panel is drawn, so an unwritable path costs no rendering.
        check_writable(words[1]);
        out << write_panel(*panel_, renderer_, light_, words[1]) << '\n';
        return true;
    }
    if (words[0] == "window") {
        if (words.size() != 3 || (words[2] != "open" && words[2] != "close"))
            throw std::invalid_argument("usage: window INDEX open|close");
        if (panel_ == nullptr)
            throw std::invalid_argument(
                "window: there is no panel here; the command opens and closes the windows of "
                "'panelrun render --panel FILE --script SCRIPT'");
        const std::vector<WindowSection>& windows = panel_->config().windows;
        // Refused first because the upper bound below would otherwise be -1.
        if (windows.empty()) throw std::invalid_argument("window: the panel has no windows");
        // INDEX must lie from 0 to one less than the window count: 0 to 2 for three windows.
        const long long index =
            host::parse_whole(words[1], 0, static_cast<long long>(windows.size()) - 1);
        // The window's state is set by its ident, not by its position in the list.
        host_.set_window_open(windows[static_cast<std::size_t>(index)].ident, words[2] == "open");
        return true;
    }
    // Any other first word is not a drawing command.
    if (words[0] != "render") return false;
    if (words.size() < 2) throw std::invalid_argument("usage: render OUT.png [ALIAS ...]");
    std::vector<const host::Gauge*> gauges;
    std::vector<std::string> names;
    if (words.size() == 2) {
        // Every placed gauge, in the order the host lists them.
        for (const auto& g : host_.gauges()) gauges.push_back(g.get());
    } else {
        // Each alias is looked up separately; an alias named twice is drawn twice.
        for (std::size_t i = 2; i < words.size(); ++i) gauges.push_back(&host_.gauge(words[i]));
    }
    // Only reachable when no gauge is named and none is placed.
    if (gauges.empty()) throw std::invalid_argument("render: no gauge is placed");
    for (const host::Gauge* g : gauges) names.push_back(g->alias());
    // The printed list names the gauges by their aliases, in drawing order.
    const Picture picture = render_row(renderer_, gauges, host_.selection(), light_);
    picture.write_png(words[1]);
    out << render_json(words[1], picture, "gauges", names) << '\n';
    return true;
}

const char* DrawingCommands::help() {
    return R"HELP(Drawing commands:
  render OUT.png [ALIAS ...]      draw the named gauges (all placed gauges when none is named)
                                  side by side at native size into a PNG (at most 16384
                                  pixels wide, 33554432 in all); prints
                                  {"render":FILE,"width":W,"height":H,"gauges":[ALIAS,...]}
  light day|night                 the panel light of later renders (default day; by night only
                                  elements drawn bright or luminous keep their colours)
  panel OUT.png                   in the script of 'panelrun render --panel' only: draw the
                                  panel's open windows as they stand into a PNG; prints the
                                  line 'panelrun render' prints at its end,
                                  {"render":FILE,"width":W,"height":H,"windows":[IDENT,...]}
  window INDEX open|close         in the script of 'panelrun render --panel' only: open or close
                                  the window at INDEX (from 0) of the panel file, as the panel's
                                  set-up and the live page's window list do (no window call is
                                  logged)
)HELP";
}

}  // namespace render
