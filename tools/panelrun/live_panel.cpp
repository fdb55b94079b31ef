#include "live_panel.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "element_view.h"
#include "help_ids.h"
#include "live_protocol.h"
#include "numbers.h"
#include "png_file.h"
#include "token_names.h"

namespace panelrun {

namespace {

// Entries of the log kept for pages that connect later.
constexpr std::size_t kRecentLog = 300;

// A token by the host's name for it where it has one, and its units.
std::pair<std::string, std::string> token_label(std::uint32_t token) {
    if (const host::TokenName* known = host::token_name(token)) return {known->name, known->units};
    return {"token " + std::to_string(token), ""};
}

bool same(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Setting up
// ---------------------------------------------------------------------------------------------

LivePanel::LivePanel(const PanelOptions& options) : session_(options), light_(options.light) {
    // The live panel flies: the simulation model acts on the gauges' key events and moves the
    // aircraft at every update. The script's values then move it where they say, and its
    // `sim off` switches the model off.
    session_.model.attach(session_.host);
    // The set-up update ran before the script could give the gauges what they read: its notes
    // say only that the script had not run yet, and are dropped (a note whose cause lasts comes
    // again at the first tick). The rest of its log goes to the first tick's.
    setup_log_ = session_.host.take_events();
    setup_log_.notes.clear();
    session_.run_script();
    sent_simulating_ = session_.model.attached();
    light_ = session_.drawing.light();
    const render::PanelConfig& config = session_.panel.config();
    std::map<std::uint32_t, std::set<std::string>> readers;
    for (const render::GaugeBox& box : session_.panel.boxes())
        for (const host::ElementState& state : box.gauge->elements())
            for (const MODULE_VAR* var : host::element_vars(*state.element))
                if (var->id != 0) readers[var->id].insert(box.gauge->alias());
    sent_open_.assign(config.windows.size(), 0);
    sent_frames_.assign(session_.panel.boxes().size(), 0);
    for (const auto& [token, aliases] : readers) {
        std::string list;
        for (const std::string& alias : aliases) list += (list.empty() ? "" : " ") + alias;
        const std::string key = "token:" + std::to_string(token);
        const auto [label, units] = token_label(token);
        tracked_.push_back({key, label, list, units, std::nullopt});
        tracked_keys_.insert(key);
    }
    track_variables();
}

void LivePanel::track_variables() {
    const auto add = [&](const std::string& key, const std::string& label,
                         const std::string& readers, const std::string& units = {}) {
        if (tracked_keys_.insert(key).second) tracked_.push_back({key, label, readers, units, {}});
    };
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
    // Named variables a script or the page registered, which no module may have looked up.
    const host::Variables& variables = session_.host.variables();
    for (std::int32_t id = 1;; ++id) {
        const std::string* name = variables.named_name(id);
        if (name == nullptr) break;
        add("named:" + *name, *name, "named");
    }
}

std::optional<double> LivePanel::value_of(const Tracked& t) {
    host::Variables& variables = session_.host.variables();
    const auto colon = t.key.find(':');
    const std::string kind = t.key.substr(0, colon), name = t.key.substr(colon + 1);
    if (kind == "token") return variables.get(static_cast<std::uint32_t>(std::stoul(name)));
    if (kind == "named") {
        const std::int32_t id = variables.named_id(name);
        return id > 0 ? variables.named_value(id) : std::nullopt;
    }
    return variables.simvar(name);
}

// ---------------------------------------------------------------------------------------------
// The mouse
// ---------------------------------------------------------------------------------------------

void LivePanel::apply(const MouseInput& input) {
    host::Host& host = session_.host;
    switch (input.kind) {
        case MouseInput::Kind::Down: {
            if (press_) host.release(*press_);
            press_.reset();
            const render::GaugeHit hit =
                session_.panel.gauge_at(input.x, input.y, render::Panel::Aim::Mouse);
            if (hit.box == nullptr) return;
            pointer_ = hit.point;
            press_box_ = hit.box;
            // A person's hand on a knob: repeats at a pace one can stop on (drags still report
            // at every update).
            press_ = host.press(*hit.box->gauge, pointer_.x, pointer_.y, host::kPersonRepeat);
            return;
        }
        case MouseInput::Kind::Move:
            if (press_) pointer_ = render::Panel::gauge_point(*press_box_, input.x, input.y);
            return;
        case MouseInput::Kind::Up:
            if (press_) host.release(*press_);
            press_.reset();
            return;
    }
}

void LivePanel::mouse(const MouseInput& input) {
    std::lock_guard lock(mutex_);
    inputs_.push_back(input);
}

std::optional<HelpAt> LivePanel::help_at(int x, int y) {
    std::lock_guard lock(mutex_);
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
            if (out.alias.empty()) out.alias = press.box->gauge->alias();
        }
    if (out.alias.empty() && !out.cursor) return std::nullopt;
    return out;
}

std::string LivePanel::set_window(long long index, bool open) {
    std::lock_guard lock(mutex_);
    const std::vector<render::WindowSection>& windows = session_.panel.config().windows;
    if (index < 0 || index >= static_cast<long long>(windows.size()))
        return "no window " + std::to_string(index) + " (the panel has " +
               std::to_string(windows.size()) + ")";
    session_.host.set_window_open(windows[static_cast<std::size_t>(index)].ident, open);
    return {};
}

// ---------------------------------------------------------------------------------------------
// The side panel
// ---------------------------------------------------------------------------------------------

std::string LivePanel::set_variable(const std::string& key, const std::string& text) {
    std::lock_guard lock(mutex_);
    host::Variables& variables = session_.host.variables();
    const auto colon = key.find(':');
    if (colon == std::string::npos || colon + 1 == key.size())
        return "a variable is token:N, named:NAME or simvar:NAME";
    const std::string kind = key.substr(0, colon), name = key.substr(colon + 1);
    try {
        const double value = host::parse_value(text);
        if (kind == "token")
            variables.set(static_cast<std::uint32_t>(host::parse_whole(name, 1, 0xFFFFFFFF)),
                          value);
        else if (kind == "named")
            variables.set_named(name, value);
        else if (kind == "simvar")
            variables.set_simvar(name, value);
        else
            return "a variable is token:N, named:NAME or simvar:NAME";
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

void LivePanel::pause(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void LivePanel::simulate(bool on) {
    std::lock_guard lock(mutex_);
    if (on)
        session_.model.resume(session_.host);
    else
        session_.model.detach();
}

void LivePanel::step() {
    std::lock_guard lock(mutex_);
    step_ = true;
}

void LivePanel::set_light(render::Light light) {
    std::lock_guard lock(mutex_);
    light_ = light;
}

// ---------------------------------------------------------------------------------------------
// The tick
// ---------------------------------------------------------------------------------------------

void LivePanel::update() {
    if (before_update) before_update(session_.host);
    session_.host.update(1);
    ++updates_;
    if (press_) session_.host.hold(*press_, pointer_.x, pointer_.y);
}

void LivePanel::tick() {
    std::lock_guard lock(mutex_);
    const auto start = std::chrono::steady_clock::now();
    ++ticks_;
    while (!inputs_.empty()) {
        apply(inputs_.front());
        inputs_.pop_front();
    }
    if (!paused_ || step_) update();
    step_ = false;
    if (const std::optional<Changes> changed = changes()) {
        std::string message = tick_message(*changed);
        ++messages_;
        message_bytes_ += message.size();
        feed_.publish(std::move(message));
    }
    busy_seconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Patch LivePanel::cut(const render::Picture& picture, Patch patch) {
    std::string png =
        render::encode_png(picture.surface(), patch.x, patch.y, patch.width, patch.height);
    encoded_bytes_ += png.size();
    patch.version = ++picture_version_;
    pictures_[patch.key] = {patch.version, std::move(png)};
    return patch;
}

std::optional<Changes> LivePanel::changes() {
    host::Host& host = session_.host;
    const render::PanelConfig& config = session_.panel.config();
    Changes out{.tick = host.variables().get(TICK18), .state = {}};
    const render::Picture& picture = session_.panel.render(session_.renderer, light_);
    if (first_ || session_.panel.version() != drawn_version_) {
        drawn_version_ = session_.panel.version();
        // Cut only for a page that watches; one that connects later gets the whole panel.
        const bool cutting = feed_.watched();
        const bool whole = first_ || light_ != sent_light_;
        first_ = false;
        sent_light_ = light_;
        if (whole && cutting) {
            out.patches.push_back(
                cut(picture, {"panel", 0, 0, 0, picture.width(), picture.height()}));
            panel_cut_ = drawn_version_;
        }
        std::vector<char> redrawn(config.windows.size(), whole);
        for (std::size_t w = 0; w < config.windows.size(); ++w) {
            const render::WindowSection& window = config.windows[w];
            const bool open = host.window_open(window.ident);
            if (open == (sent_open_[w] != 0)) continue;
            sent_open_[w] = open;
            out.windows.push_back({w, window.ident, open});
            if (!redrawn[w] && cutting)
                out.patches.push_back(cut(picture, {"window/" + std::to_string(w), 0, window.x,
                                                    window.y, window.width, window.height}));
            redrawn[w] = true;
        }
        const std::vector<render::GaugeBox>& boxes = session_.panel.boxes();
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const render::GaugeBox& box = boxes[b];
            if (!sent_open_[box.window]) continue;
            const std::uint64_t version =
                session_.renderer.render(*box.gauge, host.selection(), light_).version;
            if (version == sent_frames_[b]) continue;
            sent_frames_[b] = version;
            if (redrawn[box.window] || !cutting) continue;
            const std::optional<cairo_rectangle_int_t> area = session_.panel.visible_area(box);
            if (!area) continue;
            out.patches.push_back(cut(picture, {"gauge/" + box.gauge->alias(), 0, area->x, area->y,
                                                area->width, area->height}));
        }
    }

    out.log = log_entries();

    track_variables();
    for (Tracked& t : tracked_) {
        const std::optional<double> value = value_of(t);
        if (t.announced && (same(value, t.sent) || t.key == "token:1")) continue;
        VariableValue& v = out.vars.emplace_back(VariableValue{t.key, value, {}, {}, {}});
        if (!t.announced) {
            v.label = t.label;
            v.readers = t.readers;
            v.units = t.units;
        }
        t.sent = value;
        t.announced = true;
    }

    out.state = state();
    const bool state_changed =
        out.state.paused != sent_paused_ || out.state.simulation != sent_simulating_;
    sent_paused_ = out.state.paused;
    sent_simulating_ = out.state.simulation;
    if (out.patches.empty() && out.windows.empty() && out.log.empty() && out.vars.empty() &&
        !state_changed)
        return std::nullopt;
    return out;
}

host::EventLog LivePanel::take_log() {
    host::EventLog log = session_.host.take_events();
    const auto before = [](auto& to, auto& from) {
        to.insert(to.begin(), std::make_move_iterator(from.begin()),
                  std::make_move_iterator(from.end()));
        from.clear();
    };
    before(log.key_events, setup_log_.key_events);
    before(log.window_calls, setup_log_.window_calls);
    before(log.named_writes, setup_log_.named_writes);
    before(log.clicks, setup_log_.clicks);
    return log;
}

std::vector<LogEntry> LivePanel::log_entries() {
    host::EventLog log = take_log();
    const double tick = session_.host.variables().get(TICK18);
    std::vector<LogEntry> entries;
    const auto add = [&](LogEntry::What what) {
        entries.push_back({tick, std::move(what)});
        recent_log_.push_back(entries.back());
        if (recent_log_.size() > kRecentLog) recent_log_.pop_front();
    };
    for (host::ClickRecord& c : log.clicks) add(std::move(c));
    for (const host::KeyEvent& k : log.key_events) add(k);
    for (const host::WindowCall& c : log.window_calls) add(c);
    for (host::NamedWrite& n : log.named_writes) add(std::move(n));
    // A note repeats at every update for as long as its cause lasts: each is logged once.
    for (const std::string& note : log.notes)
        if (notes_seen_.insert(note).second) add(LogEntry::Note{note});
    return entries;
}

LiveState LivePanel::state() const {
    return {paused_, session_.model.attached(), light_};
}

// ---------------------------------------------------------------------------------------------
// What pages ask for
// ---------------------------------------------------------------------------------------------

std::string LivePanel::hello(std::uint64_t& seq) {
    std::lock_guard lock(mutex_);
    const render::PanelConfig& config = session_.panel.config();
    const render::Picture& picture = session_.panel.render(session_.renderer, light_);
    Hello out{.tick = session_.host.variables().get(TICK18),
              .state = state(),
              .width = picture.width(),
              .height = picture.height(),
              .config = &config,
              .open = {},
              .gauges = &session_.panel.boxes(),
              .vars = {},
              .log = &recent_log_,
              .panel = {}};
    if (panel_cut_ == session_.panel.version() && pictures_.contains("panel")) {
        out.panel = {"panel", pictures_["panel"].first, 0, 0, picture.width(), picture.height()};
    } else {
        out.panel = cut(picture, {"panel", 0, 0, 0, picture.width(), picture.height()});
        panel_cut_ = session_.panel.version();
    }
    for (const render::WindowSection& window : config.windows)
        out.open.push_back(session_.host.window_open(window.ident));
    for (const Tracked& t : tracked_)
        out.vars.push_back({t.key, value_of(t), t.label, t.readers, t.units});
    seq = feed_.last();
    return hello_message(out);
}

bool LivePanel::picture(const std::string& key, std::string& png) {
    std::lock_guard lock(mutex_);
    const auto it = pictures_.find(key);
    if (it == pictures_.end()) return false;
    png = it->second.second;
    return true;
}

void LivePanel::count_sent(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    sent_bytes_ += bytes;
}

void LivePanel::count_late() {
    std::lock_guard lock(mutex_);
    ++late_ticks_;
}

LiveStats LivePanel::stats() {
    std::lock_guard lock(mutex_);
    const double uptime =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return {uptime,    ticks_,         updates_,       late_ticks_, busy_seconds_,
            messages_, message_bytes_, encoded_bytes_, sent_bytes_, session_.panel.version()};
}

}  // namespace panelrun
