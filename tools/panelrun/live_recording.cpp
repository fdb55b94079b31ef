#include "live_recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <string_view>

namespace panelrun {

namespace {

// The longest count one `update` or `hold` line takes, and one `click ... hold` line.
constexpr std::uint64_t kMaxUpdatesALine = 1000000;
constexpr std::uint64_t kMaxClickHold = 100000;
// What one run of a held press takes at most as lines ("move X Y", "hold N"): counted against
// the cap while the press is held, before its lines are written.
constexpr std::size_t kRunBytes = 32;

// A word as the script reads it back: quoted when it holds a blank, a quote mark or '#'; nullopt
// for one no script can hold (a quote mark or a line end in it).
std::optional<std::string> word(const std::string& text) {
    if (text.find_first_of("\"\n\r") != std::string::npos) return std::nullopt;
    if (!text.empty() && text.find_first_of(" \t#") == std::string::npos) return text;
    return '"' + text + '"';
}

// A value as the script's VALUE reads it back to the same double.
std::string value_text(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

std::string point_text(PIXPOINT p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// A path for a shell command line, quoted when it needs it.
std::string shell_word(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "/._-+=:,") == std::string::npos)
        return text;
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string utc(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

std::string absolute_path(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path out = std::filesystem::absolute(path, ec);
    return (ec ? path : out).lexically_normal().string();
}

}  // namespace

Recording::Recording(Start start, std::size_t max_bytes)
    : start_(std::move(start)), max_bytes_(max_bytes) {}

void Recording::cut_here() {
    if (cut_) return;
    cut_ = true;
    cut_actions_ = actions_;
    cut_updates_ = updates_;
    held_.reset();
}

bool Recording::write(const std::string& line) {
    if (cut_) return false;
    if (body_.size() + line.size() + 1 > max_bytes_) {
        cut_here();
        return false;
    }
    body_ += line;
    body_ += '\n';
    return true;
}

void Recording::write_idle() {
    while (idle_ > 0 && !cut_) {
        const std::uint64_t n = std::min(idle_, kMaxUpdatesALine);
        if (!write("update " + std::to_string(n))) return;
        idle_ -= n;
    }
}

void Recording::action(const std::string& line) {
    if (cut_) return;
    write_idle();
    // A press held across this action goes line by line: its lines so far first.
    if (held_) {
        for (const std::string& held : held_lines(*held_))
            if (!write(held)) return;
        held_->written = true;
        if (!held_->runs.empty()) held_->pointer = held_->runs.back().at;
        held_->runs.clear();
    }
    if (write(line)) ++actions_;
}

void Recording::press(const std::string& alias, PIXPOINT at, const host::Host::Press& press) {
    if (held_) release();
    if (cut_) return;
    if (!word(alias)) {
        // Its holds then pass as updates: the time stays right, the press is missing.
        action("# a press on a gauge whose alias no script can name");
        return;
    }
    write_idle();
    held_ = Held{.alias = alias,
                 .at = at,
                 .flags = press.hit ? press.hit->area->mouse_flags : 0,
                 .written = false,
                 .pointer = at,
                 .runs = {},
                 .holds = 0};
    ++actions_;
}

void Recording::hold(PIXPOINT pointer) {
    ++updates_;
    if (cut_) return;
    if (!held_) {
        ++idle_;
        return;
    }
    Held& held = *held_;
    ++held.holds;
    if (!held.runs.empty() && held.runs.back().at.x == pointer.x &&
        held.runs.back().at.y == pointer.y)
        ++held.runs.back().count;
    else
        held.runs.push_back({pointer, 1});
    if (body_.size() + (held.runs.size() + 2) * kRunBytes > max_bytes_) cut_here();
}

void Recording::update() {
    ++updates_;
    if (!cut_) ++idle_;
}

void Recording::release() {
    if (cut_ || !held_) return;
    const Held held = std::move(*held_);
    held_.reset();
    if (!held.written)
        if (const std::optional<std::string> line = one_line(held)) {
            write(*line);
            return;
        }
    for (const std::string& line : held_lines(held))
        if (!write(line)) return;
    write("release");
}

std::optional<std::string> Recording::one_line(const Held& held) const {
    const std::string alias = word(held.alias).value_or(held.alias);
    const bool drags = (held.flags & MOUSE_LEFTDRAG) != 0;
    const bool repeats = (held.flags & MOUSE_DOWN_REPEAT) != 0;
    const auto same = [](PIXPOINT a, PIXPOINT b) { return a.x == b.x && a.y == b.y; };
    // Held still, or over an area that takes no drags (where a move is no report): a click held
    // as many updates, repeating at the page's pace where the area repeats.
    const bool still =
        !drags || std::ranges::all_of(held.runs, [&](const Run& r) { return same(r.at, held.at); });
    const std::string at = alias + " " + point_text(held.at);
    if (still && held.holds <= kMaxClickHold) {
        std::string line = "click " + at;
        if (held.holds > 0) line += " hold " + std::to_string(held.holds);
        if (held.holds > 0 && repeats) line += " person";
        return line;
    }
    // Over an area that takes drags, a pointer that moved at every update to the points of a
    // straight drag: every hold was a drag report, as each step of `drag` is.
    if (!drags || held.holds == 0 || held.holds > kMaxClickHold) return std::nullopt;
    const int steps = static_cast<int>(held.holds);
    const PIXPOINT end = held.runs.back().at;
    PIXPOINT last = held.at;
    for (int s = 1; s <= steps; ++s) {
        const Run& run = held.runs[static_cast<std::size_t>(s - 1)];
        if (run.count != 1 || same(run.at, last)) return std::nullopt;
        if (run.at.x != host::along(held.at.x, end.x, s, steps) ||
            run.at.y != host::along(held.at.y, end.y, s, steps))
            return std::nullopt;
        last = run.at;
    }
    return "drag " + at + " " + point_text(end) + " " + std::to_string(steps);
}

std::vector<std::string> Recording::held_lines(const Held& held) const {
    std::vector<std::string> lines;
    if (!held.written)
        lines.push_back("press " + word(held.alias).value_or(held.alias) + " " +
                        point_text(held.at) +
                        ((held.flags & MOUSE_DOWN_REPEAT) != 0 ? " person" : ""));
    PIXPOINT pointer = held.pointer;
    for (const Run& run : held.runs) {
        if (run.at.x != pointer.x || run.at.y != pointer.y) {
            lines.push_back("move " + point_text(run.at));
            pointer = run.at;
        }
        for (std::uint64_t left = run.count; left > 0;) {
            const std::uint64_t n = std::min(left, kMaxUpdatesALine);
            lines.push_back("hold " + std::to_string(n));
            left -= n;
        }
    }
    return lines;
}

void Recording::variable(const std::string& command, const std::string& name, double value) {
    const std::optional<std::string> quoted = word(name);
    action(quoted ? command + " " + *quoted + " " + value_text(value)
                  : "# a variable set whose name no script can hold: " + command);
}

void Recording::window(std::size_t index, bool open) {
    action("window " + std::to_string(index) + (open ? " open" : " close"));
}

void Recording::light(render::Light light) {
    action(std::string("light ") + render::to_string(light));
}

void Recording::model(bool on) {
    action(on ? "sim resume" : "sim off");
}

void Recording::failure(const std::string& name, bool fail) {
    const std::optional<std::string> quoted = word(name);
    action(quoted ? (fail ? "fail " : "repair ") + *quoted
                  : "# a failure whose name no script can hold");
}

std::string Recording::script(std::chrono::system_clock::time_point now) const {
    std::string command = "panelrun render --panel " + shell_word(absolute_path(start_.panel_file));
    for (const std::filesystem::path& dir : start_.module_dirs)
        command += " --modules " + shell_word(absolute_path(dir));
    if (!start_.resources.empty())
        command += " --resources " + shell_word(absolute_path(start_.resources));
    command += " --script recording.panel -o out.png";
    const std::string cut_note =
        "# The recording was cut at update " + std::to_string(cut_updates_) + ", after " +
        std::to_string(cut_actions_) + " actions: it keeps at most " + std::to_string(max_bytes_) +
        " bytes of them. What the page did from there on is not in "
        "it, nor a press held then.\n";

    std::string out;
    out += "# What was done on the live page of panelrun serve, from " + utc(start_.started) +
           " to " + utc(now) + ":\n";
    out += "# Actions: " + std::to_string(actions_) +
           "; host updates: " + std::to_string(updates_) +
           ". Replayed, it ends with the picture the page showed then:\n";
    out += "#   " + command + "\n";
    if (cut_) out += cut_note;
    out += "\n# As serve set it up: its light, and the simulation model on.\n";
    out += std::string("light ") + render::to_string(start_.light) + "\n";
    out += "sim on\n";
    if (!start_.script_file.empty()) {
        out += "\n# serve's script, " + absolute_path(start_.script_file) + ":\n";
        if (!start_.script_unread.empty()) out += "# not included: " + start_.script_unread + "\n";
        for (const std::string& line : start_.script_lines) {
            // Its drawings are not drawn again where the replay runs.
            const std::size_t first = line.find_first_not_of(" \t");
            const std::string_view rest = first == std::string::npos
                                              ? std::string_view()
                                              : std::string_view(line).substr(first);
            const bool draws =
                rest.starts_with("panel ") || rest.starts_with("render ") || rest == "render";
            out += (draws ? "# drawn by serve: " : "") + line + "\n";
        }
    }
    out += "\n# On the page:\n";
    out += body_;
    if (cut_) {
        out += cut_note;
        return out;
    }
    if (held_) {
        out += "# the press still held:\n";
        for (const std::string& line : held_lines(*held_)) out += line + "\n";
    }
    for (std::uint64_t left = idle_; left > 0;) {
        const std::uint64_t n = std::min(left, kMaxUpdatesALine);
        out += "update " + std::to_string(n) + "\n";
        left -= n;
    }
    return out;
}

}  // namespace panelrun
