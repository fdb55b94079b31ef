/*
 * Reads a panel file's bytes and rewrites one numbered line of them, keeping every other byte.
 * line_start() is the one line count shared by text_line() and with_line(), so both agree on which
 * line has a given number. A line ends at '\n' and keeps any '\r', so "\r\n" files keep their line
 * ends. move_gauge_line() takes the gauge's recorded line, has place_gauge_line() rewrite it, and
 * splices the result back into the whole text.
 */
#include "panel_file_edit.h"

#include <fstream>
#include <system_error>

#include "input_file.h"

namespace render {

namespace {

// Where line `number` of `text` starts; npos past the last line.
std::size_t line_start(std::string_view text, int number) {
    std::size_t at = 0;
    for (int n = 1; n < number; ++n) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return std::string_view::npos;
        at = end + 1;
    }
    return number >= 1 && at < text.size() ? at : std::string_view::npos;
}

}  // namespace

std::string read_panel_text(const std::filesystem::path& file) {
    const auto refuse = [&file](const std::string& reason) {
        return PanelError(file.string() + ": cannot read panel configuration (" + reason + ")");
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec) throw refuse(ec.message());
    if (!std::filesystem::is_regular_file(status)) throw refuse(fileio::not_regular_reason(status));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw refuse("cannot open it");
    std::string text;
    char buffer[8192];
    // A short last read fails but still leaves gcount() bytes, which are kept. The loop stops only
    // when a read returns nothing.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so at most one buffer beyond the bound is held before the file
        // is refused.
        if (text.size() > fileio::kMaxTextBytes)
            throw refuse("larger than " + std::to_string(fileio::kMaxTextBytes) + " bytes");
    }
    // Reaching the end of the file sets eof and fail, which is expected; only bad() means a real
    // read error.
    if (in.bad()) throw refuse("read error");
    return text;
}

std::optional<std::string_view> text_line(std::string_view text, int number) {
    const std::size_t start = line_start(text, number);
    if (start == std::string_view::npos) return std::nullopt;
    return text.substr(start, std::min(text.find('\n', start), text.size()) - start);
}

std::string with_line(std::string_view text, int number, std::string_view line) {
    const std::size_t start = line_start(text, number);
    if (start == std::string_view::npos)
        throw std::out_of_range("no line " + std::to_string(number));
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string out;
    out.reserve(text.size() - (end - start) + line.size());
    // text.substr(end) starts at the replaced line's own '\n', so that line end and everything
    // after it stay unchanged.
    out.append(text.substr(0, start)).append(line).append(text.substr(end));
    return out;
}

GaugeLineEdit move_gauge_line(std::string_view text, const std::filesystem::path& file,
                              const GaugeLine& gauge, int x, int y, std::optional<int> width) {
    const std::string where = file.string() + ":" + std::to_string(gauge.line) + ": ";
    const std::optional<std::string_view> line = text_line(text, gauge.line);
    std::optional<PlacedLine> placed;
    try {
        // A missing line leaves `placed` empty, so it is reported as a changed file. A number out
        // of bounds is re-thrown with the file and line in front.
        if (line) placed = place_gauge_line(std::string(*line), gauge, x, y, width);
    } catch (const std::invalid_argument& e) {
        throw PanelError(where + e.what());
    }
    if (!placed)
        throw PanelFileChanged(where + "is no longer the line of gauge \"" + gauge.alias + "\" (" +
                               gauge.module + "!" + gauge.gauge +
                               "): the file changed since it was read");
    // `*line` views `text`, so it is copied into the result. with_line() cannot throw here,
    // because the line was found above.
    return {with_line(text, gauge.line, placed->text), std::string(*line), placed->text,
            placed->gauge};
}

}  // namespace render
