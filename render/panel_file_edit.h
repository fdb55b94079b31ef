// A gauge placed anew in a panel file's text: its one line rewritten, every other byte of the
// file kept (comments, blank lines, order, line ends whether "\n" or "\r\n", a last line without
// one).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "panel_config.h"

namespace render {

// The panel file changed since it was read: the line is no longer the gauge's.
class PanelFileChanged : public PanelError {
  public:
    using PanelError::PanelError;
};

// The panel file's bytes as they are, within the reader's bounds: a regular file of at most
// fileio::kMaxTextBytes. Throws PanelError naming the file and the reason.
std::string read_panel_text(const std::filesystem::path& file);

// Line `number` (from 1) of `text`, as the reader numbers them, without its '\n' (a '\r' before
// it stays); nullopt past the last line.
std::optional<std::string_view> text_line(std::string_view text, int number);
// `text` with line `number` (which must exist) replaced by `line`, given without its '\n'.
std::string with_line(std::string_view text, int number, std::string_view line);

// A gauge line rewritten in the file's text.
struct GaugeLineEdit {
    std::string text;           // the file's text with the line rewritten
    std::string before, after;  // the line's text, before and after, without its '\n'
    GaugeLine gauge;            // the new line as the reader reads it
};

// Places `gauge`, as read from `file` (its line number too), at x, y and, when given, `width`
// in the file's `text`: place_gauge_line() on its line. Throws PanelFileChanged when that line
// is no longer the gauge's (the file was edited since it was read), PanelError naming the file
// and line for a number beyond the reader's bounds.
GaugeLineEdit move_gauge_line(std::string_view text, const std::filesystem::path& file,
                              const GaugeLine& gauge, int x, int y, std::optional<int> width);

}  // namespace render
