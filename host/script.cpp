/*
 * Runs panel scripts line by line against a Host. Each line is split into words, the first word
 * picks a command, its arguments are parsed with the grammar of numbers.h, and the matching Host
 * call is made. State carries across lines: the module loaded last, used by 'place'; the script's
 * directory, used to find modules; and at most one held press with its pointer position, used by
 * 'press', 'move', 'hold' and 'release'. An exception from any line stops the run and comes back
 * as a ScriptError prefixed with the file name and line number. Commands not known here go to the
 * extensions in order.
 */
#include "script.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>

#include "failure_names.h"
#include "json.h"
#include "report.h"

namespace host {

namespace {

// Splits a line into words; "double quotes" keep spaces inside one word; '#' outside quotes
// ends the line.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    // A quote can open mid-word and join text on both sides: a"b c"d is the one word "ab cd", and
    // "" alone is an empty word.
    for (const char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
            continue;
        }
        // A '#' inside quotes is kept, because the quoted branch above takes it first.
        if (c == '#') break;
        if (c == '"') {
            quoted = true;
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quoted) throw std::invalid_argument("unterminated quoted text");
    if (in_word) words.push_back(std::move(word));
    return words;
}

// Ranges of the numbers commands take. Gauge pixels are those of a 16-bit coordinate, far beyond
// any gauge; step and update counts bound the time one line can take.
constexpr long long kMinCoordinate = -32768, kMaxCoordinate = 32767;
// Every maximum fits in an int, which parse_count casts to.
constexpr long long kMaxHoldSteps = 100000, kMaxDragSteps = 100000, kMaxUpdates = 1000000;

int parse_coordinate(const std::string& text) {
    return static_cast<int>(parse_whole(text, kMinCoordinate, kMaxCoordinate));
}

int parse_count(const std::string& text, long long lo, long long hi) {
    return static_cast<int>(parse_whole(text, lo, hi));
}

std::int32_t parse_int32(const std::string& text) {
    return static_cast<std::int32_t>(parse_whole(text, INT32_MIN, INT32_MAX));
}

// A failure key by the shared name table, else by its number.
FAILURE_KEY parse_failure_key(const std::string& text) {
    if (const std::optional<FAILURE_KEY> key = find_failure_key(text)) return *key;
    // A name in the table wins over a number, and the numeric range refuses 0 as a key.
    return static_cast<FAILURE_KEY>(parse_whole(text, 1, 0xFFFFFFFF));
}

void expect_words(const std::vector<std::string>& w, std::size_t min, std::size_t max,
                  const char* usage) {
    if (w.size() < min || w.size() > max)
        throw std::invalid_argument(std::string("usage: ") + usage);
}

}  // namespace

ScriptRunner::ScriptRunner(Host& host, std::vector<std::filesystem::path> module_dirs)
    : host_(host), module_dirs_(std::move(module_dirs)) {
    // Added last, so it is searched after every directory the caller gave.
    module_dirs_.emplace_back(GAUGE_OUTPUT_DIR);
}

std::filesystem::path ScriptRunner::find_module(const std::string& name) const {
    std::error_code ec;
    const std::filesystem::path given(name);
    // The error_code overloads keep a failing exists() from throwing, and a failure counts as not
    // found; an absolute path is returned as it is even when missing.
    if (std::filesystem::exists(given, ec) || given.is_absolute()) return given;
    if (!script_dir_.empty() && std::filesystem::exists(script_dir_ / given, ec))
        return script_dir_ / given;
    for (const auto& dir : module_dirs_)
        if (std::filesystem::exists(dir / given, ec)) return dir / given;
    return given;  // loading it reports that it is missing
}

void ScriptRunner::run(std::istream& in, const std::string& file_name, std::ostream& out) {
    // "-" names standard input, which has no directory, so find_module skips the script-relative
    // step.
    script_dir_ =
        file_name == "-" ? std::filesystem::path() : std::filesystem::path(file_name).parent_path();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Every line read is counted, blank and comment lines too, starting from 1; the first line
        // that throws ends the run.
        try {
            run_line(line, out);
        } catch (const std::exception& e) {
            throw ScriptError(file_name + ":" + std::to_string(number) + ": " + e.what());
        }
    }
}

void ScriptRunner::run_line(const std::string& line, std::ostream& out) {
    const std::vector<std::string> w = split(line);
    if (w.empty()) return;
    const std::string& cmd = w[0];

    if (cmd == "load") {
        expect_words(w, 2, 2, "load MODULE.gau");
        // last_ points to the module Host::load returns, and 'place' places gauges from it.
        last_ = &host_.load(find_module(w[1]));
    } else if (cmd == "place") {
        if (!(w.size() == 2 || (w.size() == 4 && w[2] == "as")))
            throw std::invalid_argument("usage: place GAUGE [as ALIAS]");
        if (last_ == nullptr) throw std::invalid_argument("place before any load");
        // Without "as ALIAS" the gauge name serves as the alias.
        host_.place(*last_, w[1], w.size() == 4 ? w[3] : w[1]);
    } else if (cmd == "set") {
        expect_words(w, 3, 3, "set TOKEN VALUE");
        // Token 0 is refused by the range 1..0xFFFFFFFF.
        host_.variables().set(static_cast<std::uint32_t>(parse_whole(w[1], 1, 0xFFFFFFFF)),
                              parse_value(w[2]));
    } else if (cmd == "named") {
        expect_words(w, 3, 3, "named NAME VALUE");
        host_.variables().set_named(w[1], parse_value(w[2]));
    } else if (cmd == "simvar") {
        expect_words(w, 3, 3, "simvar \"NAME\" VALUE");
        host_.variables().set_simvar(w[1], parse_value(w[2]));
    } else if (cmd == "fail" || cmd == "repair") {
        expect_words(w, 2, 2, "fail KEY | repair KEY");
        host_.set_failed(parse_failure_key(w[1]), cmd == "fail");
    } else if (cmd == "select") {
        expect_words(w, 2, 2, "select ID");
        host_.set_selection(parse_int32(w[1]));
    } else if (cmd == "tick") {
        expect_words(w, 2, 2, "tick VALUE");
        host_.variables().set(TICK18, parse_value(w[1]));
    } else if (cmd == "update") {
        expect_words(w, 1, 2, "update [N]");
        host_.update(w.size() == 2 ? parse_count(w[1], 0, kMaxUpdates) : 1);
    } else if (cmd == "click") {
        // 'person' is taken only as a fifth or later word and is set aside before the hold form is
        // counted: "click A 1 2 hold 5 person" has 6 words left.
        const bool person = w.size() > 4 && w.back() == "person";
        const std::size_t words = w.size() - (person ? 1 : 0);
        if (!(words == 4 || (words == 6 && w[4] == "hold")))
            throw std::invalid_argument("usage: click ALIAS X Y [hold N] [person]");
        Gauge& gauge = host_.gauge(w[1]);
        const int x = parse_coordinate(w[2]), y = parse_coordinate(w[3]);
        const int steps = words == 6 ? parse_count(w[5], 0, kMaxHoldSteps) : 0;
        if (person) {
            // A person's hand: the press held as the live page holds it, at the host's pace.
            Host::Press held = host_.press(gauge, x, y, kPersonRepeat);
            // Each step is one update followed by a hold report at the press point, so "hold 5"
            // gives five updates before the release.
            for (int step = 0; step < steps; ++step) {
                host_.update(1);
                host_.hold(held, x, y);
            }
            host_.release(held);
        } else {
            host_.click(gauge, x, y, steps);
        }
    } else if (cmd == "press") {
        if (!(w.size() == 4 || (w.size() == 5 && w[4] == "person")))
            throw std::invalid_argument("usage: press ALIAS X Y [person]");
        if (held_) throw std::invalid_argument("press while a press is held: release it first");
        Gauge& gauge = host_.gauge(w[1]);
        const int x = parse_coordinate(w[2]), y = parse_coordinate(w[3]);
        // Without 'person' the press repeats with a default PressRepeat; the pointer starts at the
        // press point for later 'hold' steps.
        held_ = host_.press(gauge, x, y, w.size() == 5 ? kPersonRepeat : PressRepeat{});
        pointer_ = {x, y};
    } else if (cmd == "move") {
        expect_words(w, 3, 3, "move X Y");
        // The coordinates are parsed before the held check, so a bad coordinate is reported even
        // when no press is held.
        const PIXPOINT to{parse_coordinate(w[1]), parse_coordinate(w[2])};
        if (!held_) throw std::invalid_argument("move without a press held");
        // Only records the position; the Host sees it at the next 'hold' step.
        pointer_ = to;
    } else if (cmd == "hold") {
        expect_words(w, 1, 2, "hold [N]");
        const int steps = w.size() == 2 ? parse_count(w[1], 0, kMaxUpdates) : 1;
        if (!held_) throw std::invalid_argument("hold without a press held");
        // Zero steps leave the press held without any update.
        for (int step = 0; step < steps; ++step) {
            host_.update(1);
            host_.hold(*held_, pointer_.x, pointer_.y);
        }
    } else if (cmd == "release") {
        expect_words(w, 1, 1, "release");
        if (!held_) throw std::invalid_argument("release without a press held");
        host_.release(*held_);
        // Cleared after the release so a new 'press' is allowed.
        held_.reset();
    } else if (cmd == "drag") {
        expect_words(w, 6, 7, "drag ALIAS X0 Y0 X1 Y1 [STEPS]");
        // STEPS starts at 1, so a drag always has at least one step.
        host_.drag(host_.gauge(w[1]), parse_coordinate(w[2]), parse_coordinate(w[3]),
                   parse_coordinate(w[4]), parse_coordinate(w[5]),
                   w.size() == 7 ? parse_count(w[6], 1, kMaxDragSteps) : 1);
    } else if (cmd == "service") {
        expect_words(w, 3, 3, "service ALIAS ID");
        host_.service(host_.gauge(w[1]), parse_int32(w[2]));
    } else if (cmd == "show") {
        expect_words(w, 2, 2, "show ALIAS");
        // String highlights follow the host's current keyboard selection.
        out << show_json(host_.gauge(w[1]), host_.selection()) << '\n';
    } else if (cmd == "events") {
        expect_words(w, 1, 1, "events");
        // take_events hands over the log gathered since the last take, so each 'events' reports
        // only what is new.
        out << events_json(host_.take_events()) << '\n';
    } else if (cmd == "help") {
        expect_words(w, 4, 4, "help ALIAS X Y");
        const auto info =
            host_.help_at(host_.gauge(w[1]), parse_coordinate(w[2]), parse_coordinate(w[3]));
        // A help id of 0 and an empty tooltip print as null, as does a point with no help
        // information at all.
        out << json::write({
                   {"help_id",
                    info && info->help_id ? json::Value(json::hex(info->help_id)) : json::Value()},
                   {"tooltip",
                    info && !info->tooltip.empty() ? json::Value(info->tooltip) : json::Value()},
               })
            << '\n';
    } else {
        // The first extension that returns true has handled the line, and the rest are not asked.
        for (const Extension& extension : extensions_)
            if (extension(w, out)) return;
        throw std::invalid_argument("unknown command \"" + cmd + "\"");
    }
}

const char* ScriptRunner::help() {
    // The ranges written here repeat the constants at the top of this file and must change
    // together with them.
    return R"HELP(Panel script commands (one per line; '#' starts a comment; "quotes" keep spaces):
  load MODULE.gau                 load a fresh copy of a module (statics at their initial values);
                                  at most 256 modules are loaded at once
  place GAUGE [as ALIAS]          place a gauge of the module loaded last (alias defaults to GAUGE)
  set TOKEN VALUE                 set a host variable by token number
  named NAME VALUE                create or set a named variable
  simvar "NAME" VALUE             set a simulation variable read by "(A:NAME, UNITS)" expressions
  fail KEY | repair KEY           fail or repair a system (number, or name such as
                                  FAIL_GAUGE_VERTICAL_SPEED, GAUGE_VERTICAL_SPEED, PITOT_STATIC)
  select ID                       set the keyboard selection
  tick VALUE                      set the tick counter (token 1)
  update [N]                      N host updates of every placed gauge (default 1)
  click ALIAS X Y [hold N] [person]
                                  left press at gauge pixel (X, Y), held for N repeat steps;
                                  with 'person' it repeats at a person's pace, as the live
                                  page's held press does (the first repeat at the 7th step, then
                                  at every 3rd), else at every step
  press ALIAS X Y [person]        left press at (X, Y) held until 'release' (one at a time);
                                  'person' as for click
  move X Y                        the held press's pointer moves to gauge pixel (X, Y)
  hold [N]                        N host updates (default 1) with the press held, each followed
                                  by a report of the pointer: a drag report where it moved over
                                  an area that takes drags, else a repeat at the press's pace
  release                         release the held press (logged as a click)
  drag ALIAS X0 Y0 X1 Y1 [STEPS]  left press at (X0, Y0) dragged to (X1, Y1) in STEPS steps
  service ALIAS ID                call the gauge callback with a service id
  show ALIAS                      print the gauge's elements as one JSON line
  events                          print key events, window calls, named-variable writes, clicks
                                  and host notes since the last 'events' as one JSON line
  help ALIAS X Y                  print the help id and tooltip text shown at (X, Y)
Whole numbers (TOKEN, ID, KEY, X, Y, N, STEPS) are decimal ("074" is 74), with '-' where they
may be negative, or 0x hex without sign. X and Y lie in -32768..32767, N of 'click ... hold' in
0..100000, STEPS in 1..100000, N of 'update' and of the 'hold' command in 0..1000000; TOKEN and KEY in 1..0xFFFFFFFF; ID is a signed
32-bit number. VALUE is such a whole number, a decimal fraction ("-2600.78", "1e3"), nan, inf,
-inf, or 0x hex without sign up to 0xFFFFFFFFFFFFFFFF. Each hold step and drag step is one host
update. Click points reach mouse callbacks relative to the area's top-left corner.
)HELP";
}

}  // namespace host
