/*
 * Moves a gauge on the live panel and writes its new line into the panel file. layout() finds the
 * gauge by alias, reads the file and has move_gauge_line work out the edited line. relayout()
 * places the gauge, checks that its box lies inside its window and writes the file. On any failure
 * it places the old line back, so the panel and the file still agree. A success is pushed onto a
 * bounded undo list and answered with layout_message JSON. undo_layout() restores the newest
 * change only if the file's line still holds the text that was written. Each entry point holds
 * Turn on the panel's mutex for its whole run.
 */
#include "live_layout.h"

#include <httplib.h>

#include <climits>

#include "json.h"
#include "live_panel.h"
#include "live_protocol.h"
#include "module_guard.h"
#include "numbers.h"
#include "output_file.h"
#include "panel_file_edit.h"

namespace panelrun {

namespace {

// The reason goes out as a text/plain body, so it is ended with a newline.
LayoutAnswer refused(int status, std::string reason) {
    return {status, std::move(reason) + "\n"};
}

}  // namespace

std::string layout_message(const std::string& alias, std::size_t window, int x, int y, int width,
                           int height, int panel_x, int panel_y, const std::string& file, int line,
                           const std::string& text, std::size_t undo) {
    // Builds the success body that the page reads to redraw the gauge's box and to update its undo
    // count.
    return host::json::write({{"gauge", alias},
                              {"window", window},
                              {"x", x},
                              {"y", y},
                              {"width", width},
                              {"height", height},
                              {"panel_x", panel_x},
                              {"panel_y", panel_y},
                              {"file", file},
                              {"line", line},
                              {"text", text},
                              {"undo", undo}});
}

// The caller already holds Turn. The panel's boxes are worked out anew by place(), so a held
// press's box pointer is looked up again by window and line on every way out, including refusals.
LayoutAnswer LivePanel::relayout(std::size_t window, std::size_t line,
                                 const render::GaugeLine& gauge, const std::string& text) {
    render::Panel& panel = session_.panel;
    const render::PanelConfig& config = panel.config();
    const render::WindowSection& section = config.windows.at(window);
    // Taken by value so that the line as it was can be placed back after place() puts in the new
    // one.
    const render::GaugeLine before = section.gauges.at(line);
    // The held press's box, found again in the boxes worked out anew.
    const std::optional<std::pair<std::size_t, std::size_t>> pressed =
        press_box_ ? std::optional(std::pair(press_box_->window, press_box_->line)) : std::nullopt;
    // Each return goes through done(), so press_box_ is re-pointed whichever path the call takes.
    const auto done = [&](LayoutAnswer answer) {
        if (pressed) press_box_ = &panel.box(pressed->first, pressed->second);
        return answer;
    };
    try {
        panel.place(window, line, gauge, session_.renderer);
    } catch (const render::PanelError& e) {
        return done(refused(400, e.what()));
    }
    const render::GaugeBox& box = panel.box(window, line);
    // The box's position relative to its window. For a window at 100, 50 of size 200 x 150 and a
    // box at 260, 60 of width 60, x is 160. Since 160 + 60 = 220 > 200, the move is refused with
    // 400 and the old line is placed back.
    const int x = box.x - section.x, y = box.y - section.y;
    if (x < 0 || y < 0 || x + box.width > section.width || y + box.height > section.height) {
        std::string why = "gauge \"" + gauge.alias + "\" at " + std::to_string(x) + ", " +
                          std::to_string(y) + ", " + std::to_string(box.width) + " x " +
                          std::to_string(box.height) + " does not lie within its window \"" +
                          section.name + "\" (" + std::to_string(section.width) + " x " +
                          std::to_string(section.height) + ")";
        panel.place(window, line, before, session_.renderer);  // `box` goes with the old boxes
        return done(refused(400, std::move(why)));
    }
    // The file is written only after the box is checked. If writing fails, the old line is placed
    // again so that the panel matches the file left on disk.
    try {
        fileio::replace_file(config.file, text);
    } catch (const fileio::FileError& e) {
        panel.place(window, line, before, session_.renderer);
        return done(refused(500, config.file.string() + ": cannot write the panel file (" +
                                     e.reason() + "); the gauge stays where it was"));
    }
    // The pages draw the panel whole and take the new boxes with it.
    first_ = true;
    feed_.resend_whole();
    return done({200, {}});
}

LayoutAnswer LivePanel::layout(const LayoutMove& move) {
    const Turn turn(mutex_);
    const render::PanelConfig& config = session_.panel.config();
    const render::GaugeBox* found = nullptr;
    std::string aliases;
    // Every box is scanned to collect the alias list for the error message. If two boxes share an
    // alias, the later one is the one moved.
    for (const render::GaugeBox& box : session_.panel.boxes()) {
        if (box.gauge->alias() == move.alias) found = &box;
        aliases += (aliases.empty() ? "" : ", ") + box.gauge->alias();
    }
    if (found == nullptr)
        return refused(
            400, "no gauge \"" + move.alias + "\" on the panel (its gauges: " + aliases + ")");
    const std::size_t window = found->window, line = found->line;
    const render::GaugeLine before = config.windows[window].gauges[line];
    std::string text;
    try {
        text = render::read_panel_text(config.file);
    } catch (const render::PanelError& e) {
        return refused(500, e.what());
    }
    render::GaugeLineEdit edit;
    try {
        // A file changed since it was read answers 409. Other errors in the move answer 400.
        edit = render::move_gauge_line(text, config.file, before, move.x, move.y, move.width);
    } catch (const render::PanelFileChanged& e) {
        return refused(409, e.what());
    } catch (const render::PanelError& e) {
        return refused(400, e.what());
    }
    // Any refusal from relayout is passed on as it is, and nothing is pushed onto the undo list.
    LayoutAnswer answer = relayout(window, line, edit.gauge, edit.text);
    if (answer.status != 200) return answer;
    // The undo entry is kept only once the file is written; past kMaxLayoutUndo the oldest entry
    // goes.
    layout_undo_.push_back({window, line, before, edit.before, edit.after});
    if (layout_undo_.size() > kMaxLayoutUndo) layout_undo_.pop_front();
    const render::GaugeBox& box = session_.panel.box(window, line);
    const render::WindowSection& section = config.windows[window];
    // The box is read after relayout, so the answer gives the position as placed. It is given
    // within the window and on the panel, with the file's line number and the undo count that
    // already includes this change.
    answer.body = layout_message(move.alias, window, box.x - section.x, box.y - section.y,
                                 box.width, box.height, box.x, box.y, config.file.string(),
                                 before.line, edit.after, layout_undo_.size());
    return answer;
}

LayoutAnswer LivePanel::undo_layout() {
    const Turn turn(mutex_);
    if (layout_undo_.empty()) return refused(400, "nothing to undo");
    // A reference to the last entry: it is used until pop_back at the end.
    const LayoutEdit& edit = layout_undo_.back();
    const render::PanelConfig& config = session_.panel.config();
    std::string text;
    try {
        text = render::read_panel_text(config.file);
    } catch (const render::PanelError& e) {
        return refused(500, e.what());
    }
    // The undo is refused with 409, and the entry kept, if the file's line no longer holds the
    // text this change wrote.
    if (render::text_line(text, edit.before.line) != std::string_view(edit.text_after))
        return refused(409, config.file.string() + ":" + std::to_string(edit.before.line) +
                                ": changed since the gauge \"" + edit.before.alias +
                                "\" was placed there; not undone");
    // Goes through the same placement, window check and file write as a move, with the file text
    // where only that line is replaced by its old text.
    LayoutAnswer answer = relayout(edit.window, edit.line, edit.before,
                                   render::with_line(text, edit.before.line, edit.text_before));
    if (answer.status != 200) return answer;
    const render::GaugeBox& box = session_.panel.box(edit.window, edit.line);
    const render::WindowSection& section = config.windows[edit.window];
    answer.body =
        layout_message(edit.before.alias, edit.window, box.x - section.x, box.y - section.y,
                       box.width, box.height, box.x, box.y, config.file.string(), edit.before.line,
                       edit.text_before, layout_undo_.size() - 1);
    // Popped only after a successful undo and after the message is built from `edit`. A failed
    // undo can therefore be tried again, and the reference stays valid while it is read.
    layout_undo_.pop_back();
    return answer;
}

std::string LivePanel::layout_state() {
    const Turn turn(mutex_);
    return host::json::write(
        {{"file", session_.panel.config().file.string()}, {"undo", layout_undo_.size()}});
}

void add_layout_routes(httplib::Server& server, LivePanel& live) {
    server.Get("/layout", [&live](const httplib::Request&, httplib::Response& res) {
        reply(res, live, 200, live.layout_state(), "application/json");
    });
    server.Post("/layout", [&live](const httplib::Request& req, httplib::Response& res) {
        LayoutAnswer answer;
        if (req.has_param("undo")) {
            // Only undo=1 is taken; any other value throws.
            if (req.get_param_value("undo") != "1") throw std::invalid_argument("undo is 1");
            answer = live.undo_layout();
        } else {
            for (const char* field : {"gauge", "x", "y"})
                if (!req.has_param(field))
                    throw std::invalid_argument(std::string("missing ") + field +
                                                ": give gauge=ALIAS&x=X&y=Y[&width=W], or undo=1");
            // Parses within int's range and prefixes the field's name to the parse error, so the
            // message says which field was wrong.
            const auto number = [&req](const char* name) {
                try {
                    return static_cast<int>(
                        host::parse_whole(req.get_param_value(name), INT_MIN, INT_MAX));
                } catch (const std::invalid_argument& e) {
                    throw std::invalid_argument(std::string(name) + ": " + e.what());
                }
            };
            LayoutMove move{req.get_param_value("gauge"), number("x"), number("y"), std::nullopt};
            // With no width given, move.width stays empty and the gauge keeps its width.
            if (req.has_param("width")) move.width = number("width");
            answer = live.layout(move);
        }
        // A success body is JSON and a refusal is one plain line, so the content type follows the
        // status.
        reply(res, live, answer.status, std::move(answer.body),
              answer.status == 200 ? "application/json" : "text/plain");
    });
}

}  // namespace panelrun
