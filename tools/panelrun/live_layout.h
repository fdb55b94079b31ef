// Layout mode of the live page: a placed gauge moved or resized live and written back into the
// panel file (its one line, nothing else), with an undo of each change.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "panel_config.h"

namespace httplib {
class Server;
}

namespace panelrun {

class LivePanel;

// A gauge placed anew: X and Y within its window, in the panel file's units (panel pixels); the
// width on the panel, its height in the gauge's proportions; no width keeps the gauge's.
struct LayoutMove {
    std::string alias;
    int x = 0, y = 0;
    std::optional<int> width;
};

// The answer to the page: 200 with the gauge's box as JSON (layout_message), else an error
// status (400 a move refused, 409 the panel file changed since it was read, 500 it cannot be
// read or written) and the reason.
struct LayoutAnswer {
    int status = 200;
    std::string body;
};

// One change, kept for its undo: the gauge line as it was and its text before and after it.
struct LayoutEdit {
    std::size_t window = 0, line = 0;
    render::GaugeLine before;
    std::string text_before, text_after;
};

// Changes the undo keeps; the oldest goes first.
inline constexpr std::size_t kMaxLayoutUndo = 100;

// {"gauge":ALIAS,"window":INDEX,"x":X,"y":Y,"width":W,"height":H,"panel_x":PX,"panel_y":PY,
//  "file":PATH,"line":N,"text":LINE,"undo":CHANGES}: the box within its window and on the panel,
// the panel file's line and the changes that can be undone.
std::string layout_message(const std::string& alias, std::size_t window, int x, int y, int width,
                           int height, int panel_x, int panel_y, const std::string& file, int line,
                           const std::string& text, std::size_t undo);

// POST /layout with gauge=ALIAS&x=X&y=Y[&width=W] places a gauge anew; with undo=1 undoes the
// last change. GET /layout: {"file":PATH,"undo":CHANGES}.
void add_layout_routes(httplib::Server& server, LivePanel& live);

}  // namespace panelrun
