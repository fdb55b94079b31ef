/*
 * Reads an INI-like panel configuration: each [NAME] section is a window, KEY = VALUE lines give
 * its ident, size, position, background, open state and gauge lines, and ';' starts a comment.
 * Each window is checked against the panel bounds when the next section begins and at the end of
 * the file. place_gauge_line() rewrites a gauge line's x, y and width in place within its text,
 * keeping its spacing and comment, and reads the result back the way the reader does.
 * PanelConfig::width() and height() give the panel's extent from the windows.
 */
#include "panel_config.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

#include "input_file.h"
#include "numbers.h"

namespace render {

namespace {

// Strips spaces, tabs and carriage returns from both ends; an all-blank string gives "".
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Example: "a, b,,c" gives "a", "b", "" and "c", and an empty string gives one empty field. On the
// last field comma is npos, so substr runs to the end.
std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        out.push_back(trim(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

long long parse_number(const std::string& text, long long lo, long long hi, const char* what) {
    try {
        return host::parse_whole(text, lo, hi);
    } catch (const std::invalid_argument& e) {
        // The message is prefixed with the field's name, so the line error says which value was
        // wrong.
        throw std::invalid_argument(std::string(what) + ": " + e.what());
    }
}

// The most a window's size and position, and a gauge's x and y, may be each way.
constexpr long long kMaxPixels = kMaxPanelSide;

// Both numbers lie between lo and kMaxPixels: 1 for a size, 0 for a position.
std::pair<int, int> parse_pair(const std::string& value, long long lo, const char* what) {
    const auto fields = split_commas(value);
    if (fields.size() != 2)
        throw std::invalid_argument(std::string(what) + ": expected two numbers, \"A, B\"");
    return {static_cast<int>(parse_number(fields[0], lo, kMaxPixels, what)),
            static_cast<int>(parse_number(fields[1], lo, kMaxPixels, what))};
}

// Case-insensitive, so "Yes", "TRUE" and "0" are all accepted.
bool parse_yes_no(const std::string& value) {
    std::string v = value;
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    if (v == "yes" || v == "1" || v == "true") return true;
    if (v == "no" || v == "0" || v == "false") return false;
    throw std::invalid_argument("open: expected yes or no, got \"" + value + "\"");
}

void parse_background(const std::string& value, const std::filesystem::path& panel_file,
                      WindowSection& window) {
    // "none" matches exactly and leaves both the colour and the bitmap unset.
    if (value == "none") return;
    if (value.size() == 7 && value[0] == '#') {
        // The six hex digits are parsed with a 0x prefix. Example: #FF8000 gives red 255, green
        // 128 and blue 0.
        const long long rgb = parse_number("0x" + value.substr(1), 0, 0xFFFFFF, "background");
        window.background_colour =
            Rgb{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                static_cast<std::uint8_t>(rgb & 0xFF)};
        return;
    }
    const auto fields = split_commas(value);
    if (fields.size() == 3) {
        window.background_colour =
            Rgb{static_cast<std::uint8_t>(parse_number(fields[0], 0, 255, "background")),
                static_cast<std::uint8_t>(parse_number(fields[1], 0, 255, "background")),
                static_cast<std::uint8_t>(parse_number(fields[2], 0, 255, "background"))};
        return;
    }
    // Anything else must end in .bmp, compared case-sensitively. A relative path is taken from the
    // panel file's folder.
    const std::filesystem::path bitmap(value);
    if (bitmap.extension() != ".bmp")
        throw std::invalid_argument(
            "background: expected none, R, G, B, #RRGGBB or a .bmp file, got \"" + value + "\"");
    window.background_bitmap = bitmap.is_absolute() ? bitmap : panel_file.parent_path() / bitmap;
}

// A module is named as its file is, without the .gau, and looked for in the module folders: a
// name that could reach outside them (a folder, "..", a drive) is refused.
bool plain_module_name(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos) return false;
    // The string is built with length 4 so that NUL is among the refused characters, along with
    // '/', '\\' and ':'.
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

// MODULE!GAUGE [as ALIAS], X, Y [, WIDTH]
GaugeLine parse_gauge_line(const std::string& value, int line) {
    // Fields are split at commas, so no module, gauge or alias can contain one.
    const auto fields = split_commas(value);
    if (fields.size() < 3 || fields.size() > 4)
        throw std::invalid_argument("gauge: expected MODULE!GAUGE [as ALIAS], X, Y [, WIDTH]");
    GaugeLine g;
    g.line = line;
    std::vector<std::string> words;
    std::istringstream in(fields[0]);
    for (std::string word; in >> word;) words.push_back(word);
    // Gets its own message so that "X!Y as" reports the missing alias rather than a general format
    // error.
    if (words.size() == 2 && words[1] == "as")
        throw std::invalid_argument("gauge: the alias after \"as\" is missing");
    if (!(words.size() == 1 || (words.size() == 3 && words[1] == "as")))
        throw std::invalid_argument("gauge: expected MODULE!GAUGE [as ALIAS], got \"" + fields[0] +
                                    "\"");
    const std::string& name = words[0];
    if (words.size() == 3) g.alias = words[2];
    const auto bang = name.find('!');
    // The first '!' splits the name, so a gauge name may itself contain '!'. Both parts must be
    // non-empty.
    if (bang == std::string::npos || bang == 0 || bang + 1 == name.size())
        throw std::invalid_argument("gauge: expected MODULE!GAUGE, got \"" + name + "\"");
    g.module = name.substr(0, bang);
    if (!plain_module_name(g.module))
        throw std::invalid_argument("module name \"" + g.module + "\" is not a plain name");
    g.gauge = name.substr(bang + 1);
    // Without "as", the alias is the gauge name.
    if (g.alias.empty()) g.alias = g.gauge;
    // The position is relative to the window and may be negative, letting a gauge start above or
    // left of its window.
    g.x = static_cast<int>(parse_number(fields[1], -kMaxPixels, kMaxPixels, "gauge x"));
    g.y = static_cast<int>(parse_number(fields[2], -kMaxPixels, kMaxPixels, "gauge y"));
    if (fields.size() == 4)
        g.width = static_cast<int>(parse_number(fields[3], 1, kMaxGaugeSide, "gauge width"));
    return g;
}

// The span of a field of a line, its blanks left out.
struct Span {
    std::size_t begin, end;
};

// Returns positions within `text` rather than a copy, trimming the same blanks that trim() does.
Span trimmed(const std::string& text, std::size_t begin, std::size_t end) {
    while (begin < end && std::string_view(" \t\r").find(text[begin]) != std::string::npos) ++begin;
    while (end > begin && std::string_view(" \t\r").find(text[end - 1]) != std::string::npos) --end;
    return {begin, end};
}

// The key of a KEY = VALUE line, as the reader takes it; the value lies from `value` to `end`
// (the comment, or the end of the line). nullopt for a line that is no KEY = VALUE.
struct KeyValue {
    std::string key;
    std::size_t value, end;
};

std::optional<KeyValue> key_value(const std::string& line) {
    // The text is cut at the first ';', as the reader cuts it.
    const std::size_t end = std::min(line.find(';'), line.size());
    const std::string text = trim(line.substr(0, end));
    if (text.empty() || text[0] == '#' || text[0] == '[') return std::nullopt;
    const auto equals = line.find('=');
    // An '=' that appears only inside the comment does not make a key.
    if (equals == std::string::npos || equals > end) return std::nullopt;
    std::string key = trim(line.substr(0, equals));
    // The key is lowercased as the reader does, so "Gauge1" matches "gauge".
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return KeyValue{std::move(key), equals + 1, end};
}

}  // namespace

// The rightmost window edge; with no windows the width is 0.
int PanelConfig::width() const {
    int w = 0;
    for (const WindowSection& window : windows) w = std::max(w, window.x + window.width);
    return w;
}

int PanelConfig::height() const {
    int h = 0;
    for (const WindowSection& window : windows) h = std::max(h, window.y + window.height);
    return h;
}

std::optional<PlacedLine> place_gauge_line(const std::string& line, const GaugeLine& gauge, int x,
                                           int y, std::optional<int> width) {
    const std::optional<KeyValue> kv = key_value(line);
    // Only lines whose key starts with "gauge" can be rewritten.
    if (!kv || kv->key.rfind("gauge", 0) != 0) return std::nullopt;
    const auto read_back = [&](const std::string& text, std::size_t value, std::size_t end) {
        return parse_gauge_line(trim(text.substr(value, end - value)), gauge.line);
    };
    try {
        const GaugeLine was = read_back(line, kv->value, kv->end);
        // The line must still name the same module, gauge and alias, so an edited file is never
        // rewritten at the wrong line.
        if (was.module != gauge.module || was.gauge != gauge.gauge || was.alias != gauge.alias)
            return std::nullopt;
    } catch (const std::invalid_argument&) {
        return std::nullopt;  // no gauge line now
    }
    // The fields, as the reader splits them: MODULE!GAUGE [as ALIAS], X, Y [, WIDTH].
    std::vector<Span> fields;
    // read_back() succeeded, so this loop finds exactly 3 or 4 fields, split at the same commas
    // the parser used.
    for (std::size_t start = kv->value;;) {
        const std::size_t comma = std::min(line.find(',', start), kv->end);
        fields.push_back(trimmed(line, start, comma));
        if (comma == kv->end) break;
        start = comma + 1;
    }
    std::string text = line;
    const auto replace = [&text](const Span& span, const std::string& with) {
        text.replace(span.begin, span.end - span.begin, with);
    };
    // From the right, so that each span still lies where it was found.
    if (fields.size() == 4 && width) {
        replace(fields[3], std::to_string(*width));
    } else if (width) {
        const std::string separator =
            line.substr(fields[1].end, fields[2].begin - fields[1].end);  // eg ", "
        text.insert(fields[2].end, separator + std::to_string(*width));
    }
    replace(fields[2], std::to_string(y));
    replace(fields[1], std::to_string(x));
    // The end is recomputed because the replacements changed the text's length; the comment after
    // it is kept.
    const std::size_t end = std::min(text.find(';'), text.size());
    // Reading the new text back gives the GaugeLine exactly as read_panel_config would see it.
    return PlacedLine{text, read_back(text, kv->value, end)};
}

PanelConfig read_panel_config(const std::filesystem::path& file) {
    fileio::TextReader in = [&file] {
        try {
            return fileio::TextReader(file);
        } catch (const fileio::FileError& e) {
            throw PanelError(file.string() + ": cannot read panel configuration (" + e.reason() +
                             ")");
        }
    }();
    PanelConfig config;
    config.file = file;
    // The keys already given in the current window, used to catch duplicates and a missing ident
    // or size.
    std::set<std::string> keys;  // of the current window
    const auto where = [&file](int line) {
        return file.string() + ":" + std::to_string(line) + ": ";
    };
    // The panel picture so far: every window finished, from (0, 0).
    std::int64_t panel_width = 0, panel_height = 0;
    int gauge_lines = 0;
    // Runs when the next section starts and once at the end. It checks the window that just
    // finished for an ident and a size, then checks its edges and the panel's area against the
    // bounds.
    const auto finish = [&](const WindowSection* w) {
        if (w == nullptr) return;
        const std::string window = "window \"" + w->name + "\"";
        if (!keys.count("ident")) throw PanelError(where(w->line) + window + " has no ident");
        if (!keys.count("size")) throw PanelError(where(w->line) + window + " has no size");
        // The edges are computed in 64 bits so that position plus size cannot overflow int.
        const std::int64_t right = std::int64_t{w->x} + w->width;
        const std::int64_t bottom = std::int64_t{w->y} + w->height;
        if (right > kMaxPanelSide || bottom > kMaxPanelSide)
            throw PanelError(where(w->line) + window + " reaches to (" + std::to_string(right) +
                             ", " + std::to_string(bottom) + "); the panel picture is at most " +
                             std::to_string(kMaxPanelSide) + " x " + std::to_string(kMaxPanelSide) +
                             " pixels");
        panel_width = std::max(panel_width, right);
        panel_height = std::max(panel_height, bottom);
        // The area uses the largest edges over all windows so far. A window ending at (5000, 10)
        // and another at (10, 5000) make a 5000 × 5000 picture.
        if (panel_width * panel_height > kMaxPanelPixels)
            throw PanelError(where(w->line) + window + " makes the panel picture " +
                             std::to_string(panel_width) + " x " + std::to_string(panel_height) +
                             " pixels; it is at most " + std::to_string(kMaxPanelPixels) +
                             " pixels (as many as 8192 x 4096)");
    };

    std::string text;
    int number = 0;
    const auto next_line = [&in](std::string& line) {
        try {
            return in.next_line(line);
        } catch (const fileio::FileError& e) {
            throw PanelError(e.what());
        }
    };
    while (next_line(text)) {
        ++number;
        // The comment is cut before trimming, so a ';' anywhere ends the line's content. '#'
        // counts as a comment only at the start.
        if (const auto semicolon = text.find(';'); semicolon != std::string::npos)
            text.erase(semicolon);
        text = trim(text);
        if (text.empty() || text[0] == '#') continue;
        try {
            if (text.front() == '[') {
                // "[]" is refused, while "[ ]" passes and yields an empty name.
                if (text.back() != ']' || text.size() < 3)
                    throw std::invalid_argument("expected a section header \"[NAME]\"");
                // The previous window is checked before a new one is counted, so its errors come
                // first.
                finish(config.windows.empty() ? nullptr : &config.windows.back());
                // Checked before the push, so at most kMaxWindows windows exist.
                if (config.windows.size() == static_cast<std::size_t>(kMaxWindows))
                    throw std::invalid_argument("more than " + std::to_string(kMaxWindows) +
                                                " windows");
                keys.clear();
                WindowSection window;
                window.name = trim(text.substr(1, text.size() - 2));
                window.line = number;
                config.windows.push_back(std::move(window));
                continue;
            }
            const auto equals = text.find('=');
            if (equals == std::string::npos) throw std::invalid_argument("expected KEY = VALUE");
            // The key ends at the first '=', so a value may itself contain '='.
            std::string key = trim(text.substr(0, equals));
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            const std::string value = trim(text.substr(equals + 1));
            if (config.windows.empty())
                throw std::invalid_argument("\"" + key + "\" before the first window section");
            // Keys are unique within a window, so each gauge line in one window needs a distinct
            // key such as gauge1 and gauge2.
            if (!keys.insert(key).second)
                throw std::invalid_argument("\"" + key + "\" given twice");
            WindowSection& window = config.windows.back();
            if (key == "ident") {
                window.ident =
                    static_cast<std::uint32_t>(parse_number(value, 0, 0xFFFFFFFF, "ident"));
                // Only earlier windows are compared, since the last window is the current one.
                for (std::size_t i = 0; i + 1 < config.windows.size(); ++i)
                    if (config.windows[i].ident == window.ident)
                        throw std::invalid_argument("ident " + value + " is also window \"" +
                                                    config.windows[i].name + "\"");
            } else if (key == "size") {
                std::tie(window.width, window.height) = parse_pair(value, 1, "size");
            } else if (key == "position") {
                std::tie(window.x, window.y) = parse_pair(value, 0, "position");
            } else if (key == "background") {
                parse_background(value, file, window);
                // Recorded so that Panel can report bitmap problems against this line.
                window.background_line = number;
            } else if (key == "open") {
                window.open = parse_yes_no(value);
            } else if (key.rfind("gauge", 0) == 0) {
                // Counted across the whole file, not per window.
                if (++gauge_lines > kMaxGaugeLines)
                    throw std::invalid_argument("more than " + std::to_string(kMaxGaugeLines) +
                                                " gauge lines");
                window.gauges.push_back(parse_gauge_line(value, number));
            } else {
                throw std::invalid_argument("unknown key \"" + key + "\"");
            }
        } catch (const std::invalid_argument& e) {
            // Any parse error becomes a PanelError naming this line; errors from finish() name the
            // window's header line instead.
            throw PanelError(where(number) + e.what());
        }
    }
    finish(config.windows.empty() ? nullptr : &config.windows.back());
    // Checked after the final finish(), so a file with only comments or blank lines is refused
    // here.
    if (config.windows.empty()) throw PanelError(file.string() + ": no panel window");
    return config;
}

}  // namespace render
