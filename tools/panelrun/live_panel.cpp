/*
 * Runs the panel session behind the live page and keeps the pages' copy of it up to date. Page
 * requests only queue mouse input or set flags, each under Turn on mutex_. tick() applies the
 * queued input, runs one host update unless paused, and calls changes(). changes() compares the
 * rendered panel with shown_ (the pages' copy), cuts WebP patches of the boxes that differ, and
 * gathers log entries, tracked variable values and state into a FeedTick for the feed. hello()
 * gives a new page the whole of shown_ and the last tick it reflects. events() turns a batch of
 * queued ticks into frames, dropping covered pictures and merging them for pages far behind. Each
 * user action is also passed to recording_.
 */
#include "live_panel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "element_view.h"
#include "help_ids.h"
#include "input_file.h"
#include "live_protocol.h"
#include "live_workbench.h"
#include "module_guard.h"
#include "numbers.h"
#include "png_file.h"
#include "token_names.h"

namespace panelrun {

namespace {

// Entries of the log kept for pages that connect later.
constexpr std::size_t kRecentLog = 300;
// Ticks between two sendings of a repeating note's count: a second.
constexpr double kNoteInterval = 18;
// Ticks a page takes at once from which the pictures that overlap are sent as one, cut afresh:
// a page this far behind (a fifth of a second) is sent each changed area once.
constexpr std::size_t kMergeTicks = 4;

// A token by the host's name for it where it has one, and its units.
std::pair<std::string, std::string> token_label(std::uint32_t token) {
    // A token with no known name is shown as "token N" with no units.
    if (const host::TokenName* known = host::token_name(token)) return {known->name, known->units};
    return {"token " + std::to_string(token), ""};
}

// What serve does before the page can act, for the recording: read before the script runs.
Recording::Start recording_start(const PanelOptions& options) {
    // A resources path equal to RESOURCES_DIR is recorded as an empty path.
    Recording::Start start{.panel_file = options.panel_file,
                           .module_dirs = options.extra_dirs,
                           .resources = options.resources == RESOURCES_DIR ? std::filesystem::path()
                                                                           : options.resources,
                           .light = options.light,
                           .script_file = options.script_file.string(),
                           .script_lines = {},
                           .script_unread = {}};
    if (options.script_file.empty()) return start;
    // Standard input is not read here; the recording notes why the script's lines are absent.
    if (options.script_file == "-") {
        start.script_unread = "it came from standard input";
        return start;
    }
    try {
        fileio::TextReader in(options.script_file);
        std::string line;
        while (in.next_line(line)) start.script_lines.push_back(line);
    } catch (const fileio::FileError& e) {
        start.script_unread = e.reason();  // the script's own run says why, and stops serve
    }
    return start;
}

// Compares by bit pattern. A NaN therefore equals a NaN with the same bits, so it is not sent
// again every tick, while 0 and -0 count as different.
bool same(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Setting up
// ---------------------------------------------------------------------------------------------

LivePanel::LivePanel(const PanelOptions& options)
    : session_(options), light_(options.light), recording_(recording_start(options)) {
    // The live panel flies: the simulation model acts on the gauges' key events and moves the
    // aircraft at every update. The script's values then move it where they say, and its
    // `sim off` switches the model off.
    session_.model.attach(session_.host);
    // The set-up update ran before the script could give the gauges what they read: its notes
    // say only that the script had not run yet, and are dropped (a note whose cause lasts comes
    // again at the first tick). The rest of its log goes to the first tick's.
    setup_log_ = session_.host.take_events();
    setup_log_.notes.clear();
    // The script runs after the model is attached and the set-up log is taken, so its values act
    // on a flying model and its own events fall to the first tick.
    session_.run_script();
    // Seeded from the state after the script, so the first tick reports no simulation change
    // unless one happened since.
    sent_simulating_ = session_.model.attached();
    light_ = session_.drawing.light();
    const render::PanelConfig& config = session_.panel.config();
    // For each token id, the aliases of the gauges whose elements read it. The set sorts them and
    // drops repeats, and id 0 is skipped.
    std::map<std::uint32_t, std::set<std::string>> readers;
    for (const render::GaugeBox& box : session_.panel.boxes())
        for (const host::ElementState& state : box.gauge->elements())
            for (const MODULE_VAR* var : host::element_vars(*state.element))
                if (var->id != 0) readers[var->id].insert(box.gauge->alias());
    // Every window starts as sent closed, so the first changes() reports each open one to the
    // pages.
    sent_open_.assign(config.windows.size(), 0);
    // Starts each gauge at frame version 0; changes() then records each gauge's first frame
    // version.
    sent_frames_.assign(session_.panel.boxes().size(), 0);
    // The pages' copy of the panel starts as it is drawn now.
    const render::Picture& picture = session_.panel.render(session_.renderer, light_);
    // shown_ starts as a copy of the panel drawn now: the baseline that later ticks are compared
    // against.
    shown_ = render::Picture(picture.width(), picture.height());
    copy_area(picture.surface(), shown_.surface(), {0, 0, picture.width(), picture.height()});
    for (const auto& [token, aliases] : readers) {
        std::string list;
        for (const std::string& alias : aliases) list += (list.empty() ? "" : " ") + alias;
        // Keys take the form kind:name. tracked() splits them back into their parts.
        const std::string key = "token:" + std::to_string(token);
        const auto [label, units] = token_label(token);
        tracked_.push_back(tracked(key, label, list, units));
        tracked_keys_.insert(key);
    }
    track_variables();
}

// Splits the key at its first colon. "token:42" becomes Token with token 42. "named:X" becomes
// Named. Any other kind, such as "simvar:X", becomes Simvar, with name X.
LivePanel::Tracked LivePanel::tracked(std::string key, std::string label, std::string readers,
                                      std::string units) {
    Tracked t{.key = std::move(key),
              .label = std::move(label),
              .readers = std::move(readers),
              .units = std::move(units)};
    const auto colon = t.key.find(':');
    const std::string_view kind = std::string_view(t.key).substr(0, colon);
    t.name = t.key.substr(colon + 1);
    if (kind == "token") {
        t.kind = Tracked::Kind::Token;
        t.token = static_cast<std::uint32_t>(std::stoul(t.name));
    } else {
        t.kind = kind == "named" ? Tracked::Kind::Named : Tracked::Kind::Simvar;
    }
    return t;
}

void LivePanel::track_variables() {
    const auto add = [&](const std::string& key, const std::string& label,
                         const std::string& readers, const std::string& units = {}) {
        // tracked_keys_ keeps a key from being added twice, whichever source reports it.
        if (tracked_keys_.insert(key).second)
            tracked_.push_back(tracked(key, label, readers, units));
    };
    // The reads are walked again only when their change count moved since the last walk.
    if (reads_.changes() != recorded_changes_) {
        recorded_changes_ = reads_.changes();
        for (const std::uint32_t token : reads_.tokens()) {
            const auto [label, units] = token_label(token);
            add("token:" + std::to_string(token), label, "read by module code", units);
        }
        for (const std::string& name : reads_.named()) add("named:" + name, name, "named");
        for (const std::string& name : reads_.simvars())
            add("simvar:" + name, "(A:" + name + ")", "calculator");
    }
    // Named variables a script or the page registered, which no module may have looked up. Ids
    // only ever grow, one by one: only those registered since the last tick are new.
    const host::Variables& variables = session_.host.variables();
    // Named ids are tried upward from the last one tracked until one has no name. With
    // named_tracked_ at 3 and ids 4 and 5 registered, both are added, and the loop stops at 6.
    for (;;) {
        const std::string* name = variables.named_name(named_tracked_ + 1);
        if (name == nullptr) break;
        ++named_tracked_;
        add("named:" + *name, *name, "named");
    }
}

std::optional<double> LivePanel::value_of(Tracked& t) {
    host::Variables& variables = session_.host.variables();
    switch (t.kind) {
        case Tracked::Kind::Token:
            return variables.get(t.token);
        case Tracked::Kind::Named:
            // The id is looked up lazily and clamped to 0 while unknown. The lookup is therefore
            // tried again on each call until the variable exists.
            if (t.id <= 0) t.id = std::max(variables.named_id(t.name), 0);
            return t.id > 0 ? variables.named_value(t.id) : std::nullopt;
        case Tracked::Kind::Simvar:
            break;
    }
    // Simvar falls out of the switch and is read by name.
    return variables.simvar(t.name);
}

// ---------------------------------------------------------------------------------------------
// The mouse
// ---------------------------------------------------------------------------------------------

void LivePanel::apply(const MouseInput& input) {
    host::Host& host = session_.host;
    switch (input.kind) {
        // A new press first releases one still held, whose Up never came, so the host never holds
        // two presses.
        case MouseInput::Kind::Down: {
            if (press_) {
                host.release(*press_);
                recording_.release();
            }
            press_.reset();
            const render::GaugeHit hit =
                session_.panel.gauge_at(input.x, input.y, render::Panel::Aim::Mouse);
            // A press that hits no gauge leaves nothing held.
            if (hit.box == nullptr) return;
            pointer_ = hit.point;
            // Kept so that Move can turn page coordinates into this gauge's points.
            press_box_ = hit.box;
            // A person's hand on a knob: repeats at a pace one can stop on (drags still report
            // at every update).
            press_ = host.press(*hit.box->gauge, pointer_.x, pointer_.y, host::kPersonRepeat);
            recording_.press(hit.box->gauge->alias(), pointer_, *press_);
            return;
        }
        case MouseInput::Kind::Move:
            // Moves count only while pressed. The pointer is passed to the host by hold() at each
            // update.
            if (press_) pointer_ = render::Panel::gauge_point(*press_box_, input.x, input.y);
            return;
        case MouseInput::Kind::Up:
            if (press_) {
                host.release(*press_);
                recording_.release();
            }
            press_.reset();
            return;
    }
}

// Only queued: tick() applies the inputs in order, so a press and a release that arrive between
// two ticks both happen, in that order.
void LivePanel::mouse(const MouseInput& input) {
    const Turn turn(mutex_);
    inputs_.push_back(input);
}

// Two hit tests. The help aim finds the tooltip; the mouse aim finds the area a press would reach,
// for its cursor. The answer is empty only if neither finds anything.
std::optional<HelpAt> LivePanel::help_at(int x, int y) {
    const Turn turn(mutex_);
    HelpAt out{{}, 0, nullptr, {}, std::nullopt};
    const render::GaugeHit help = session_.panel.gauge_at(x, y, render::Panel::Aim::Help);
    if (help.box != nullptr) {
        const auto info = session_.host.help_at(*help.box->gauge, help.point.x, help.point.y);
        out.alias = help.box->gauge->alias();
        out.help_id = info->help_id;
        out.help_name = host::help_id_name(info->help_id);
        out.tooltip = info->tooltip;
    }
    // The cursor is the area's that a press here would reach: the same aim as the press's.
    const render::GaugeHit press = session_.panel.gauge_at(x, y, render::Panel::Aim::Mouse);
    if (press.box != nullptr)
        if (const auto area =
                session_.host.hit_test(*press.box->gauge, press.point.x, press.point.y)) {
            out.cursor = area->area->cursor;
            // Where only the press aim hit, the alias comes from that gauge.
            if (out.alias.empty()) out.alias = press.box->gauge->alias();
        }
    if (out.alias.empty() && !out.cursor) return std::nullopt;
    return out;
}

std::string LivePanel::set_window(long long index, bool open) {
    const Turn turn(mutex_);
    const std::vector<render::WindowSection>& windows = session_.panel.config().windows;
    // Checked as a signed number, so a negative index from the page is refused and not wrapped.
    if (index < 0 || index >= static_cast<long long>(windows.size()))
        return "no window " + std::to_string(index) + " (the panel has " +
               std::to_string(windows.size()) + ")";
    session_.host.set_window_open(windows[static_cast<std::size_t>(index)].ident, open);
    recording_.window(static_cast<std::size_t>(index), open);
    return {};
}

// ---------------------------------------------------------------------------------------------
// The side panel
// ---------------------------------------------------------------------------------------------

std::string LivePanel::set_variable(const std::string& key, const std::string& text) {
    const Turn turn(mutex_);
    host::Variables& variables = session_.host.variables();
    // The key needs a colon and a non-empty name after it.
    const auto colon = key.find(':');
    if (colon == std::string::npos || colon + 1 == key.size())
        return "a variable is token:N, named:NAME or simvar:NAME";
    const std::string kind = key.substr(0, colon), name = key.substr(colon + 1);
    try {
        // The value is parsed first, so a bad value leaves every variable as it was. Each
        // invalid_argument from here on comes back as the error text.
        const double value = host::parse_value(text);
        // Setting one that exists costs nothing lasting; making one does, so a page may make a
        // bounded number.
        const bool exists =
            (kind == "token" && host::parse_whole(name, 1, 0xFFFFFFFF) < host::kFlatTokens) ||
            (kind == "named" && variables.named_id(name) > 0) ||
            (kind == "simvar" && variables.simvar(name)) || page_created_.contains(key);
        if (!exists && (kind == "token" || kind == "named" || kind == "simvar")) {
            if (page_created_.size() >= kMaxPageVariables)
                return "the page may make at most " + std::to_string(kMaxPageVariables) +
                       " variables of its own, and has made them";
            page_created_.insert(key);
        }
        // Each kind is written to the host and then to the recording. An unknown kind is answered
        // with the usage text.
        if (kind == "token") {
            const auto token = static_cast<std::uint32_t>(host::parse_whole(name, 1, 0xFFFFFFFF));
            variables.set(token, value);
            recording_.variable("set", std::to_string(token), value);
        } else if (kind == "named") {
            variables.set_named(name, value);
            recording_.variable("named", name, value);
        } else if (kind == "simvar") {
            variables.set_simvar(name, value);
            recording_.variable("simvar", name, value);
        } else {
            return "a variable is token:N, named:NAME or simvar:NAME";
        }
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

void LivePanel::pause(bool paused) {
    const Turn turn(mutex_);
    // Read by tick(); changes() reports the new state on the next tick.
    paused_ = paused;
}

void LivePanel::simulate(bool on) {
    const Turn turn(mutex_);
    // On resumes the model on the host, off detaches it; either is recorded.
    if (on)
        session_.model.resume(session_.host);
    else
        session_.model.detach();
    recording_.model(on);
}

void LivePanel::step() {
    const Turn turn(mutex_);
    // Makes the next tick run one update even while paused; tick() clears it.
    step_ = true;
}

void LivePanel::set_light(render::Light light) {
    const Turn turn(mutex_);
    // The next changes() renders with it. A redraw whose light differs from sent_light_ sends the
    // whole panel.
    light_ = light;
    recording_.light(light);
}

// ---------------------------------------------------------------------------------------------
// The workbench
// ---------------------------------------------------------------------------------------------

std::optional<std::string> LivePanel::inspect(const std::string& alias) {
    const Turn turn(mutex_);
    return inspect_json(session_, alias);
}

std::string LivePanel::areas() {
    const Turn turn(mutex_);
    return areas_json(session_);
}

std::string LivePanel::failures() {
    const Turn turn(mutex_);
    return failures_json(session_);
}

std::string LivePanel::set_failure(const std::string& key, bool failed) {
    const Turn turn(mutex_);
    std::string error = apply_failure(session_, key, failed);
    if (error.empty()) recording_.failure(key, failed);
    return error;
}

// ---------------------------------------------------------------------------------------------
// The tick
// ---------------------------------------------------------------------------------------------

void LivePanel::update() {
    // The hook runs before the host's single update. A held press is then kept down at the
    // pointer, so that it repeats and drags; the recording takes either the hold or a plain
    // update.
    if (before_update) before_update(session_.host);
    session_.host.update(1);
    ++updates_;
    if (press_) {
        session_.host.hold(*press_, pointer_.x, pointer_.y);
        recording_.hold(pointer_);
    } else {
        recording_.update();
    }
}

void LivePanel::tick() {
    const Turn turn(mutex_);
    const auto start = std::chrono::steady_clock::now();
    ++ticks_;
    // Inputs are applied before the update so that it sees them.
    while (!inputs_.empty()) {
        apply(inputs_.front());
        inputs_.pop_front();
    }
    // Runs when not paused, or once for a step.
    if (!paused_ || step_) update();
    step_ = false;
    if (std::optional<Changes> changed = changes()) {
        auto message = std::make_shared<FeedTick>();
        // seq_ advances only when something is published, so pages' sequence numbers have no gaps.
        message->seq = ++seq_;
        message->json = tick_message(*changed);
        // Each patch's encoded bytes are moved into the tick, which shares them with every page
        // queue.
        for (Patch& patch : changed->patches)
            message->pictures.push_back({patch.key,
                                         {patch.x, patch.y, patch.width, patch.height},
                                         patch_message(patch),
                                         std::move(patch.webp)});
        ++messages_;
        message_bytes_ += message->bytes();
        feed_.publish(std::move(message));
    }
    // Time spent inside the tick under the lock, for stats.
    busy_seconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Called before shown_ takes the new pixels, so the comparison is against what the pages still
// show. When changes_opaque finds that the change qualifies, the area is encoded against shown_
// and the patch is flagged as such. A null `from` cuts the area from shown_ itself. Each patch
// takes a fresh picture version.
Patch LivePanel::cut(std::string key, const Rect& area, cairo_surface_t* from) {
    const bool over = from != nullptr && changes_opaque(from, shown_.surface(), area);
    Patch patch{std::move(key),
                ++picture_version_,
                area.x,
                area.y,
                area.width,
                area.height,
                encode_webp(from != nullptr ? from : shown_.surface(), area,
                            over ? shown_.surface() : nullptr),
                over};
    encoded_bytes_ += patch.webp.size();
    ++pictures_;
    return patch;
}

std::optional<Changes> LivePanel::changes() {
    host::Host& host = session_.host;
    const render::PanelConfig& config = session_.panel.config();
    Changes out{.tick = host.variables().get(TICK18), .state = {}};
    const render::Picture& picture = session_.panel.render(session_.renderer, light_);
    // A panel whose size changed gets a new copy, and the whole panel is sent.
    if (shown_.width() != picture.width() || shown_.height() != picture.height()) {
        shown_ = render::Picture(picture.width(), picture.height());
        first_ = true;
    }
    // Picture work runs only on the first pass or when the panel's version moved. Log, variables
    // and state are gathered every tick.
    if (first_ || session_.panel.version() != drawn_version_) {
        drawn_version_ = session_.panel.version();
        // The whole panel on the first pass or when the light changed; the per-window and
        // per-gauge areas then add nothing.
        const bool whole = first_ || light_ != sent_light_;
        first_ = false;
        sent_light_ = light_;
        // The areas that may have changed, by key: the whole panel, the windows that opened or
        // closed, the gauges whose frames changed in the others.
        std::vector<std::pair<std::string, Rect>> areas;
        if (whole) areas.push_back({"panel", {0, 0, picture.width(), picture.height()}});
        std::vector<char> redrawn(config.windows.size(), whole);
        for (std::size_t w = 0; w < config.windows.size(); ++w) {
            const render::WindowSection& window = config.windows[w];
            const bool open = host.window_open(window.ident);
            // Only windows whose open state differs from what was sent are reported. Their areas,
            // clipped to the panel, are added unless the whole panel already covers them.
            if (open == (sent_open_[w] != 0)) continue;
            sent_open_[w] = open;
            out.windows.push_back({w, window.ident, open});
            if (!redrawn[w])
                areas.push_back({"window/" + std::to_string(w),
                                 clip({window.x, window.y, window.width, window.height},
                                      picture.width(), picture.height())});
            redrawn[w] = true;
        }
        const std::vector<render::GaugeBox>& boxes = session_.panel.boxes();
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const render::GaugeBox& box = boxes[b];
            // Gauges in windows the pages see as closed are skipped, and so are their frame
            // versions. Opening the window sends its whole area anyway.
            if (!sent_open_[box.window]) continue;
            const std::uint64_t version =
                session_.renderer.render(*box.gauge, host.selection(), light_).version;
            if (version == sent_frames_[b]) continue;
            sent_frames_[b] = version;
            // The version is recorded even when the window is sent whole, so the same frame is not
            // sent again next tick.
            if (redrawn[box.window]) continue;
            const std::optional<cairo_rectangle_int_t> area = session_.panel.visible_area(box);
            if (!area) continue;
            areas.push_back(
                {"gauge/" + box.gauge->alias(), clip({area->x, area->y, area->width, area->height},
                                                     picture.width(), picture.height())});
        }
        // Of each area the box around the pixels that differ from the pages' copy; boxes that
        // overlap go as one, so that no pixel is sent twice in a tick.
        std::vector<std::pair<std::string, Rect>> changed;
        // Example: two areas whose changed boxes are (2,2,4,4) and (5,5,4,4) overlap, so they go
        // as one box around both, (2,2,7,7). The box is named after the latest area.
        for (const auto& [key, area] : areas) {
            if (area.empty()) continue;
            // An area whose pixels all match the pages' copy is dropped.
            std::optional<Rect> box = changed_box(picture.surface(), shown_.surface(), area);
            if (!box) continue;
            std::string name = key;
            for (auto it = changed.begin(); it != changed.end();) {
                if (it->second.overlaps(*box)) {
                    *box = unite(*box, it->second);
                    changed.erase(it);
                    it = changed.begin();  // the larger box may overlap one seen before
                } else {
                    ++it;
                }
            }
            changed.push_back({std::move(name), *box});
        }
        // Encoded only for a page that watches; one that connects later gets the whole panel.
        const bool cutting = feed_.watched();
        for (auto& [key, box] : changed) {
            if (cutting) out.patches.push_back(cut(std::move(key), box, picture.surface()));
            // Copied only after the cut, which compares against the old pixels.
            copy_area(picture.surface(), shown_.surface(), box);
            // hello() uses this to tell whether its cached whole panel is current.
            ++shown_version_;
        }
    }

    out.log = log_entries();

    track_variables();
    for (Tracked& t : tracked_) {
        const std::optional<double> value = value_of(t);
        // A variable is sent when it is first announced or when its value changed. token:1 is sent
        // only at its announcement.
        if (t.announced && (same(value, t.sent) || t.key == "token:1")) continue;
        VariableValue& v = out.vars.emplace_back(VariableValue{t.key, value, {}, {}, {}});
        // Label, readers and units go only with the first sending; later ones carry the value
        // alone.
        if (!t.announced) {
            v.label = t.label;
            v.readers = t.readers;
            v.units = t.units;
        }
        t.sent = value;
        t.announced = true;
    }

    out.state = state();
    // A change of pause or simulation alone is enough to publish a tick.
    const bool state_changed =
        out.state.paused != sent_paused_ || out.state.simulation != sent_simulating_;
    sent_paused_ = out.state.paused;
    sent_simulating_ = out.state.simulation;
    // Nothing new: no tick is published and seq_ stays.
    if (out.patches.empty() && out.windows.empty() && out.log.empty() && out.vars.empty() &&
        !state_changed)
        return std::nullopt;
    return out;
}

std::vector<LogEntry> LivePanel::log_entries() {
    host::EventLog log = session_.host.take_events();
    const double tick = session_.host.variables().get(TICK18);
    std::vector<LogEntry> entries;
    // Each entry goes out this tick and is kept among the last kRecentLog for pages that connect
    // later.
    const auto add = [&](LogEntry::What what, std::uint64_t count) {
        entries.push_back({tick, std::move(what), count});
        recent_log_.push_back(entries.back());
        if (recent_log_.size() > kRecentLog) recent_log_.pop_front();
    };
    const auto add_runs = [&](const auto& entries) {
        for (const auto& run : entries.runs()) add(run.entry, run.count);
    };
    // The set-up update's entries come first, with the first tick's.
    for (const host::EventLog* part : {&setup_log_, &log}) {
        add_runs(part->clicks);
        add_runs(part->key_events);
        add_runs(part->window_calls);
        add_runs(part->named_writes);
    }
    setup_log_ = {};
    // Notes are summed per gauge and text, and sent at most once per kNoteInterval ticks with the
    // running total. The first ever is sent at once. Example: first at tick 100, sent with count
    // 1. Again at 105, count 2, held back. Then at tick 118 the loop below sends count 2.
    for (const host::Note& note : log.notes) {
        const auto key = std::pair<std::string_view, std::string_view>(note.gauge, note.text);
        auto it = notes_.find(key);
        if (it == notes_.end())
            it = notes_.emplace(std::pair(note.gauge, note.text), NoteSent{}).first;
        NoteSent& sent = it->second;
        sent.count += note.count;
        if (sent.sent != 0 && tick - sent.tick < kNoteInterval) continue;
        sent.sent = sent.count;
        sent.tick = tick;
        add(LogEntry::Note{note.text, note.gauge}, sent.count);
    }
    // Each of these lines goes as its own entry, not held back.
    for (const std::string& line : host::not_kept_lines(log)) add(LogEntry::Note{line, {}}, 1);
    // Counts that came since a note was last sent, once it is due again.
    for (auto& [key, sent] : notes_) {
        if (sent.count == sent.sent || tick - sent.tick < kNoteInterval) continue;
        sent.sent = sent.count;
        sent.tick = tick;
        add(LogEntry::Note{key.second, key.first}, sent.count);
    }
    return entries;
}

LiveState LivePanel::state() const {
    return {paused_, session_.model.attached(), light_};
}

// ---------------------------------------------------------------------------------------------
// What pages ask for
// ---------------------------------------------------------------------------------------------

std::string LivePanel::hello(std::uint64_t& seq) {
    // What the page needs, taken under the lock; the whole panel encoded after it when it
    // changed since the last page was sent it, so that the panel ticks on meanwhile.
    std::lock_guard encoding(encoding_);
    std::deque<LogEntry> log;
    render::Picture copy;
    Hello out;
    {
        const Turn turn(mutex_);
        const render::PanelConfig& config = session_.panel.config();
        out = {.tick = session_.host.variables().get(TICK18),
               .state = state(),
               .width = shown_.width(),
               .height = shown_.height(),
               .config = &config,
               .open = {},
               .gauges = &session_.panel.boxes(),
               .vars = {},
               .log = &log,
               .panel = {}};
        // The recent log is copied so it can still be read after the lock is released.
        log = recent_log_;
        for (const render::WindowSection& window : config.windows)
            out.open.push_back(session_.host.window_open(window.ident));
        for (Tracked& t : tracked_)
            out.vars.push_back({t.key, value_of(t), t.label, t.readers, t.units});
        seq = seq_;
        // The cached whole panel is used again while shown_ has not changed since it was encoded.
        // Otherwise shown_ is copied here and encoded outside the lock.
        if (!whole_.webp.empty() && whole_.version == shown_version_) {
            out.panel = whole_;
        } else {
            copy = render::Picture(out.width, out.height);
            copy_area(shown_.surface(), copy.surface(), {0, 0, out.width, out.height});
            out.panel = {"panel", shown_version_, 0, 0, out.width, out.height, {}, false};
        }
    }
    if (out.panel.webp.empty()) {
        out.panel.webp = encode_webp(copy.surface(), {0, 0, out.width, out.height});
        const Turn turn(mutex_);
        encoded_bytes_ += out.panel.webp.size();
        ++pictures_;
        // The cache is replaced only by a newer version.
        if (whole_.webp.empty() || whole_.version < out.panel.version) whole_ = out.panel;
    }
    return frame(hello_message(out), {&out.panel.webp});
}

// Ticks are walked newest first, keeping for each key the areas already seen. A picture inside a
// later area of the same key is dropped and counted as replaced. Example: tick 3's gauge/A at
// (0,0,20,20) drops tick 1's gauge/A at (5,5,4,4). Each tick's list is then reversed back to its
// own order.
std::string LivePanel::events(const Feed::Batch& batch) {
    // A picture that a later one of the same area covers is not sent: the later one paints all
    // of it as it became.
    std::vector<std::vector<const FeedTick::Picture*>> pictures(batch.size());
    std::map<std::string_view, std::vector<Rect>> later;
    std::uint64_t replaced = 0;
    for (std::size_t t = batch.size(); t-- > 0;)
        for (const FeedTick::Picture& p : batch[t]->pictures) {
            std::vector<Rect>& areas = later[p.key];
            if (std::ranges::any_of(areas, [&](const Rect& a) { return a.contains(p.area); })) {
                ++replaced;
                continue;
            }
            areas.push_back(p.area);
            pictures[t].push_back(&p);
        }
    for (auto& tick : pictures) std::ranges::reverse(tick);

    // A page further behind: the pictures left that overlap (by their box) go as one picture of
    // the box around them, cut from the panel as it is now, with the last tick.
    std::deque<FeedTick::Picture> cut_now;  // stays where it is as it grows
    // With kMergeTicks or more ticks, the pictures left are grouped by overlapping boxes across
    // all the ticks. A group of one keeps its picture in its own tick. A larger group is cut
    // afresh from shown_ as one picture, which goes with the last tick under the key of its latest
    // member.
    if (batch.size() >= kMergeTicks) {
        struct Group {
            Rect box;
            const FeedTick::Picture* last;
            std::size_t tick, members;
        };
        std::vector<Group> groups;
        for (std::size_t t = 0; t < batch.size(); ++t)
            for (const FeedTick::Picture* p : pictures[t]) {
                Group group{p->area, p, t, 1};
                for (auto it = groups.begin(); it != groups.end();) {
                    if (it->box.overlaps(group.box)) {
                        group.box = unite(group.box, it->box);
                        group.members += it->members;
                        groups.erase(it);
                        it = groups.begin();  // the larger box may overlap one seen before
                    } else {
                        ++it;
                    }
                }
                groups.push_back(group);
            }
        for (auto& tick : pictures) tick.clear();
        std::vector<std::pair<const Group*, render::Picture>> copies;
        for (const Group& g : groups)
            if (g.members == 1)
                pictures[g.tick].push_back(g.last);
            else
                copies.emplace_back(&g, render::Picture(g.box.width, g.box.height));
        if (!copies.empty()) {
            // The pixels copied under the lock; encoded after it, while the panel ticks on.
            std::lock_guard encoding(encoding_);
            std::vector<std::uint64_t> versions;
            {
                const Turn turn(mutex_);
                for (auto& [g, copy] : copies) {
                    // SOURCE copies the pixels as they are. The offset puts the group box's corner
                    // at the copy's origin.
                    cairo_t* cr = cairo_create(copy.surface());
                    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                    cairo_set_source_surface(cr, shown_.surface(), -g->box.x, -g->box.y);
                    cairo_paint(cr);
                    cairo_destroy(cr);
                    versions.push_back(++picture_version_);
                }
            }
            std::size_t encoded = 0;
            for (std::size_t i = 0; i < copies.size(); ++i) {
                const auto& [g, copy] = copies[i];
                const Rect box = g->box;
                Patch patch{g->last->key,
                            versions[i],
                            box.x,
                            box.y,
                            box.width,
                            box.height,
                            encode_webp(copy.surface(), {0, 0, box.width, box.height}),
                            false};
                encoded += patch.webp.size();
                cut_now.push_back({patch.key, box, patch_message(patch), std::move(patch.webp)});
                pictures.back().push_back(&cut_now.back());
            }
            const Turn turn(mutex_);
            encoded_bytes_ += encoded;
            pictures_ += copies.size();
            // Pictures saved: a group of n members goes as one picture.
            for (const auto& [g, copy] : copies) merged_ += g->members - 1;
        }
    }
    if (replaced > 0) {
        const Turn turn(mutex_);
        merged_ += replaced;
    }

    std::string out;
    // One frame per tick, including ticks left with no pictures.
    for (std::size_t t = 0; t < batch.size(); ++t) {
        std::vector<const std::string*> json, webp;
        for (const FeedTick::Picture* p : pictures[t]) {
            json.push_back(&p->json);
            webp.push_back(&p->webp);
        }
        out += frame(tick_event(batch[t]->json, json), webp);
    }
    return out;
}

bool LivePanel::picture(const std::string& key, std::string& png) {
    // Only the whole panel can be asked for; it is drawn now and encoded as PNG under the lock.
    if (key != "panel") return false;
    const Turn turn(mutex_);
    const render::Picture& picture = session_.panel.render(session_.renderer, light_);
    png = render::encode_png(picture.surface(), 0, 0, picture.width(), picture.height());
    return true;
}

std::string LivePanel::recording() {
    const Turn turn(mutex_);
    return recording_.script(std::chrono::system_clock::now());
}

LivePanel::RecordingCounts LivePanel::recording_counts() {
    const Turn turn(mutex_);
    return {recording_.actions(), recording_.updates(), recording_.bytes(), recording_.cut()};
}

void LivePanel::count_sent(std::size_t bytes) {
    const Turn turn(mutex_);
    sent_bytes_ += bytes;
}

void LivePanel::count_late() {
    const Turn turn(mutex_);
    ++late_ticks_;
}

LiveStats LivePanel::stats() {
    const Turn turn(mutex_);
    const double uptime =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return {uptime,    ticks_,         updates_,          late_ticks_, busy_seconds_,
            messages_, message_bytes_, encoded_bytes_,    sent_bytes_, session_.panel.version(),
            pictures_, feed_.pages(),  feed_.overflows(), merged_,     reads_.not_kept()};
}

}  // namespace panelrun
