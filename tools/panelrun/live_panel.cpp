#include "live_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "json.h"
#include "numbers.h"
#include "png_file.h"

namespace panelrun {

namespace json = host::json;

namespace {

// Entries of the log kept for pages that connect later.
constexpr std::size_t kRecentLog = 300;

// The tokens an element's records name, 0 for none.
std::vector<std::uint32_t> element_tokens(const ELEMENT_HEADER* e) {
    switch (e->type) {
        case ELEMENT_TYPE_NEEDLE:
            return {reinterpret_cast<const ELEMENT_NEEDLE*>(e)->source_var.id};
        case ELEMENT_TYPE_STRING: {
            const auto* s = reinterpret_cast<const ELEMENT_STRING*>(e);
            return {s->source_var[0].id, s->source_var[1].id, s->source_var[2].id};
        }
        case ELEMENT_TYPE_SLIDER: {
            const auto* s = reinterpret_cast<const ELEMENT_SLIDER*>(e);
            return {s->source_var_x.id, s->source_var_y.id};
        }
        case ELEMENT_TYPE_ICON:
            return {reinterpret_cast<const ELEMENT_ICON*>(e)->source_var.id};
        case ELEMENT_TYPE_MOVING_IMAGE: {
            const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e);
            return {m->source_var_x.id, m->source_var_y.id};
        }
        case ELEMENT_TYPE_SPRITE: {
            const auto* s = reinterpret_cast<const ELEMENT_SPRITE*>(e);
            return {s->source_var_x.id, s->source_var_y.id, s->source_var_0.id};
        }
        default:
            return {};
    }
}

bool same(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

std::string value_json(const std::optional<double>& value) {
    return value ? json::number(*value) : "null";
}

// Narrows (x, y, w, h) to its overlap with the other rectangle; false when none.
bool clip(int& x, int& y, int& w, int& h, int ox, int oy, int ow, int oh) {
    const int x0 = std::max(x, ox), y0 = std::max(y, oy);
    const int x1 = std::min(x + w, ox + ow), y1 = std::min(y + h, oy + oh);
    if (x1 <= x0 || y1 <= y0) return false;
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
    return true;
}

std::string join(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Feed
// ---------------------------------------------------------------------------------------------

void Feed::publish(std::string message) {
    {
        std::lock_guard lock(mutex_);
        kept_.emplace_back(++last_, std::move(message));
        while (kept_.size() > kKept) kept_.pop_front();
    }
    arrived_.notify_all();
}

std::uint64_t Feed::last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

Feed::Wait Feed::wait(std::uint64_t& seq, std::string& out, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [&] { return closed_ || last_ > seq; }))
        return Wait::Timeout;
    if (closed_) return Wait::Closed;
    if (kept_.empty() || kept_.front().first > seq + 1) return Wait::Behind;
    for (const auto& [number, message] : kept_) {
        if (number <= seq) continue;
        out += "data: " + message + "\n\n";
        seq = number;
    }
    return Wait::Messages;
}

void Feed::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    arrived_.notify_all();
}

void Feed::attach() {
    std::lock_guard lock(mutex_);
    ++streams_;
}

void Feed::detach() {
    std::lock_guard lock(mutex_);
    --streams_;
}

bool Feed::watched() const {
    std::lock_guard lock(mutex_);
    return streams_ > 0;
}

// ---------------------------------------------------------------------------------------------
// Setting up
// ---------------------------------------------------------------------------------------------

LivePanel::LivePanel(const PanelOptions& options) : session_(options), light_(options.light) {
    // The live panel flies: the simulation model acts on the gauges' key events and moves the
    // aircraft at every update. The script's values then move it where they say, and its
    // `sim off` switches the model off.
    session_.model.attach(session_.host);
    session_.run_script();
    sent_simulating_ = session_.model.attached();
    light_ = session_.drawing.light();
    const render::PanelConfig& config = session_.panel.config();
    std::map<std::uint32_t, std::set<std::string>> readers;
    for (std::size_t w = 0; w < config.windows.size(); ++w) {
        const render::WindowSection& window = config.windows[w];
        for (std::size_t i = 0; i < window.gauges.size(); ++i) {
            const render::GaugeLine& line = window.gauges[i];
            host::Gauge& gauge = session_.panel.gauge(w, i);
            // The gauge's size on the panel as the panel draws it: the line's width, else the
            // header's default size, else its own; the height in its own proportions.
            const auto [own_width, own_height] = session_.renderer.size(gauge);
            const std::uint32_t default_width = gauge.header().size_x_mm;
            const int width = line.width          ? *line.width
                              : default_width > 0 ? static_cast<int>(default_width)
                                                  : own_width;
            const int height =
                width == own_width
                    ? own_height
                    : std::max(1, static_cast<int>(std::llround(
                                      own_height * static_cast<double>(width) / own_width)));
            areas_.push_back({w, i, &gauge, window.x + line.x, window.y + line.y, width, height,
                              own_width, own_height});
            for (const host::ElementState& state : gauge.elements())
                for (const std::uint32_t token : element_tokens(state.element))
                    if (token != 0) readers[token].insert(gauge.alias());
        }
    }
    sent_open_.assign(config.windows.size(), 0);
    for (const auto& [token, aliases] : readers) {
        std::string list;
        for (const std::string& alias : aliases) list += (list.empty() ? "" : " ") + alias;
        const std::string key = "token:" + std::to_string(token);
        tracked_.push_back({key, "token " + std::to_string(token), list, std::nullopt});
        tracked_keys_.insert(key);
    }
    track_variables();
}

void LivePanel::track_variables() {
    const auto add = [&](const std::string& key, const std::string& label,
                         const std::string& readers) {
        if (tracked_keys_.insert(key).second) tracked_.push_back({key, label, readers, {}});
    };
    if (reads_.changes() != recorded_changes_) {
        recorded_changes_ = reads_.changes();
        for (const std::uint32_t token : reads_.tokens())
            add("token:" + std::to_string(token), "token " + std::to_string(token),
                "read by module code");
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

PIXPOINT LivePanel::gauge_point(const Area& area, int x, int y) const {
    const auto scaled = [](int offset, int own, int shown) {
        return static_cast<std::int32_t>(
            std::floor(static_cast<double>(offset) * own / std::max(shown, 1)));
    };
    return {scaled(x - area.x, area.own_width, area.width),
            scaled(y - area.y, area.own_height, area.height)};
}

LivePanel::Area* LivePanel::gauge_at(int x, int y, bool want_help) {
    const render::PanelConfig& config = session_.panel.config();
    Area* covering = nullptr;
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) {
        const render::WindowSection& window = config.windows[it->window];
        if (!session_.host.window_open(window.ident)) continue;
        const auto inside = [&](int left, int top, int width, int height) {
            return x >= left && x < left + width && y >= top && y < top + height;
        };
        if (!inside(window.x, window.y, window.width, window.height) ||
            !inside(it->x, it->y, it->width, it->height))
            continue;
        const PIXPOINT p = gauge_point(*it, x, y);
        const bool takes = want_help ? session_.host.help_at(*it->gauge, p.x, p.y).has_value()
                                     : session_.host.hit_test(*it->gauge, p.x, p.y).has_value();
        if (takes) return &*it;
        if (covering == nullptr) covering = &*it;
    }
    return want_help ? nullptr : covering;
}

void LivePanel::apply(const MouseInput& input) {
    host::Host& host = session_.host;
    switch (input.kind) {
        case MouseInput::Kind::Down: {
            if (press_) host.release(*press_);
            press_.reset();
            Area* area = gauge_at(input.x, input.y, false);
            if (area == nullptr) return;
            pointer_ = gauge_point(*area, input.x, input.y);
            press_area_ = static_cast<std::size_t>(area - areas_.data());
            press_ = host.press(*area->gauge, pointer_.x, pointer_.y);
            return;
        }
        case MouseInput::Kind::Move:
            if (press_) pointer_ = gauge_point(areas_[press_area_], input.x, input.y);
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

std::string LivePanel::help_json(int x, int y) {
    std::lock_guard lock(mutex_);
    const Area* area = gauge_at(x, y, true);
    if (area == nullptr) return "{}";
    const PIXPOINT p = gauge_point(*area, x, y);
    const auto info = session_.host.help_at(*area->gauge, p.x, p.y);
    return "{\"gauge\":" + json::quote(area->gauge->alias()) +
           ",\"help_id\":" + (info->help_id ? json::quote(json::hex(info->help_id)) : "null") +
           ",\"tooltip\":" + (info->tooltip.empty() ? "null" : json::quote(info->tooltip)) + "}";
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
    std::string message = publish_changes();
    if (!message.empty()) {
        ++messages_;
        message_bytes_ += message.size();
        feed_.publish(std::move(message));
    }
    busy_seconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string LivePanel::cut(const render::Picture& picture, Patch patch) {
    std::string png =
        render::encode_png(picture.surface(), patch.x, patch.y, patch.width, patch.height);
    encoded_bytes_ += png.size();
    patch.version = ++picture_version_;
    pictures_[patch.key] = {patch.version, std::move(png)};
    return "{\"key\":" + json::quote(patch.key) + ",\"v\":" + std::to_string(patch.version) +
           ",\"x\":" + std::to_string(patch.x) + ",\"y\":" + std::to_string(patch.y) +
           ",\"w\":" + std::to_string(patch.width) + ",\"h\":" + std::to_string(patch.height) + "}";
}

std::string LivePanel::publish_changes() {
    host::Host& host = session_.host;
    const render::PanelConfig& config = session_.panel.config();
    std::vector<std::string> patches, windows, vars;
    const render::Picture& picture = session_.panel.render(session_.renderer, light_);
    if (first_ || session_.panel.version() != drawn_version_) {
        drawn_version_ = session_.panel.version();
        // Cut only for a page that watches; one that connects later gets the whole panel.
        const bool cutting = feed_.watched();
        const bool whole = first_ || light_ != sent_light_;
        first_ = false;
        sent_light_ = light_;
        if (whole && cutting) {
            patches.push_back(cut(picture, {"panel", 0, 0, picture.width(), picture.height(), 0}));
            panel_cut_ = drawn_version_;
        }
        std::vector<char> redrawn(config.windows.size(), whole);
        for (std::size_t w = 0; w < config.windows.size(); ++w) {
            const render::WindowSection& window = config.windows[w];
            const bool open = host.window_open(window.ident);
            if (open == (sent_open_[w] != 0)) continue;
            sent_open_[w] = open;
            windows.push_back("{\"index\":" + std::to_string(w) +
                              ",\"ident\":" + std::to_string(window.ident) +
                              ",\"open\":" + (open ? "true" : "false") + "}");
            if (!redrawn[w] && cutting)
                patches.push_back(cut(picture, {"window/" + std::to_string(w), window.x, window.y,
                                                window.width, window.height, 0}));
            redrawn[w] = true;
        }
        for (Area& area : areas_) {
            if (!sent_open_[area.window]) continue;
            const std::uint64_t version =
                session_.renderer.render(*area.gauge, host.selection(), light_).version;
            if (version == area.sent) continue;
            area.sent = version;
            if (redrawn[area.window] || !cutting) continue;
            const render::WindowSection& window = config.windows[area.window];
            int x = area.x, y = area.y, width = area.width, height = area.height;
            if (!clip(x, y, width, height, window.x, window.y, window.width, window.height))
                continue;
            patches.push_back(
                cut(picture, {"gauge/" + area.gauge->alias(), x, y, width, height, 0}));
        }
    }

    const std::string log = log_entries();

    track_variables();
    for (Tracked& t : tracked_) {
        const std::optional<double> value = value_of(t);
        if (t.announced && (same(value, t.sent) || t.key == "token:1")) continue;
        std::string entry = "{\"key\":" + json::quote(t.key) + ",\"value\":" + value_json(value);
        if (!t.announced)
            entry +=
                ",\"label\":" + json::quote(t.label) + ",\"readers\":" + json::quote(t.readers);
        vars.push_back(entry + "}");
        t.sent = value;
        t.announced = true;
    }

    const bool simulating = session_.model.attached();
    const bool state_changed = paused_ != sent_paused_ || simulating != sent_simulating_;
    sent_paused_ = paused_;
    sent_simulating_ = simulating;
    if (patches.empty() && windows.empty() && log == "[]" && vars.empty() && !state_changed)
        return {};
    return "{\"type\":\"tick\",\"tick\":" + json::number(host.variables().get(TICK18)) +
           ",\"state\":" + state_json() + ",\"patches\":" + join(patches) +
           ",\"windows\":" + join(windows) + ",\"log\":" + log + ",\"vars\":" + join(vars) + "}";
}

std::string LivePanel::log_entries() {
    host::EventLog log = session_.host.take_events();
    const std::string tick = json::number(session_.host.variables().get(TICK18));
    std::vector<std::string> entries;
    const auto add = [&](const std::string& fields) {
        entries.push_back("{\"tick\":" + tick + "," + fields + "}");
        recent_log_.push_back(entries.back());
        if (recent_log_.size() > kRecentLog) recent_log_.pop_front();
    };
    for (const host::ClickRecord& c : log.clicks)
        add("\"kind\":\"click\",\"gauge\":" + json::quote(c.alias) +
            ",\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y) +
            ",\"hit\":" + (c.hit ? "true" : "false"));
    for (const host::KeyEvent& k : log.key_events)
        add("\"kind\":\"key\",\"id\":" + json::quote(json::hex(k.id)) +
            ",\"value\":" + std::to_string(k.value));
    for (const host::WindowCall& c : log.window_calls)
        add("\"kind\":\"window\",\"call\":\"" + std::string(host::to_string(c.call)) +
            "\",\"ident\":" + std::to_string(c.ident) + ",\"result\":" + std::to_string(c.result));
    for (const host::NamedWrite& n : log.named_writes)
        add("\"kind\":\"named\",\"id\":" + std::to_string(n.id) +
            ",\"name\":" + (n.name.empty() ? "null" : json::quote(n.name)) +
            ",\"value\":" + json::number(n.value));
    // A note repeats at every update for as long as its cause lasts: each is logged once.
    for (const std::string& note : log.notes)
        if (notes_seen_.insert(note).second) add("\"kind\":\"note\",\"text\":" + json::quote(note));
    return join(entries);
}

std::string LivePanel::state_json() const {
    return std::string("{\"paused\":") + (paused_ ? "true" : "false") +
           ",\"simulation\":" + (session_.model.attached() ? "true" : "false") + ",\"light\":\"" +
           render::to_string(light_) + "\",\"rate\":" + std::to_string(kUpdatesPerSecond) + "}";
}

// ---------------------------------------------------------------------------------------------
// What pages ask for
// ---------------------------------------------------------------------------------------------

std::string LivePanel::hello(std::uint64_t& seq) {
    std::lock_guard lock(mutex_);
    const render::PanelConfig& config = session_.panel.config();
    const render::Picture& picture = session_.panel.render(session_.renderer, light_);
    std::string patch;
    if (panel_cut_ == session_.panel.version() && pictures_.contains("panel")) {
        const auto& [version, png] = pictures_["panel"];
        patch = "{\"key\":\"panel\",\"v\":" + std::to_string(version) +
                ",\"x\":0,\"y\":0,\"w\":" + std::to_string(picture.width()) +
                ",\"h\":" + std::to_string(picture.height()) + "}";
    } else {
        patch = cut(picture, {"panel", 0, 0, picture.width(), picture.height(), 0});
        panel_cut_ = session_.panel.version();
    }
    std::vector<std::string> windows, gauges, vars;
    for (std::size_t w = 0; w < config.windows.size(); ++w) {
        const render::WindowSection& window = config.windows[w];
        windows.push_back(
            "{\"index\":" + std::to_string(w) + ",\"ident\":" + std::to_string(window.ident) +
            ",\"name\":" + json::quote(window.name) + ",\"x\":" + std::to_string(window.x) +
            ",\"y\":" + std::to_string(window.y) + ",\"w\":" + std::to_string(window.width) +
            ",\"h\":" + std::to_string(window.height) +
            ",\"open\":" + (session_.host.window_open(window.ident) ? "true" : "false") + "}");
    }
    for (const Area& area : areas_) {
        const render::GaugeLine& line = config.windows[area.window].gauges[area.line];
        gauges.push_back("{\"alias\":" + json::quote(area.gauge->alias()) +
                         ",\"gauge\":" + json::quote(line.module + "!" + line.gauge) +
                         ",\"window\":" + std::to_string(area.window) +
                         ",\"x\":" + std::to_string(area.x) + ",\"y\":" + std::to_string(area.y) +
                         ",\"w\":" + std::to_string(area.width) +
                         ",\"h\":" + std::to_string(area.height) +
                         ",\"own_w\":" + std::to_string(area.own_width) +
                         ",\"own_h\":" + std::to_string(area.own_height) + "}");
    }
    for (const Tracked& t : tracked_)
        vars.push_back("{\"key\":" + json::quote(t.key) + ",\"value\":" + value_json(value_of(t)) +
                       ",\"label\":" + json::quote(t.label) +
                       ",\"readers\":" + json::quote(t.readers) + "}");
    seq = feed_.last();
    return "{\"type\":\"hello\",\"tick\":" + json::number(session_.host.variables().get(TICK18)) +
           ",\"state\":" + state_json() + ",\"width\":" + std::to_string(picture.width()) +
           ",\"height\":" + std::to_string(picture.height()) + ",\"windows\":" + join(windows) +
           ",\"gauges\":" + join(gauges) + ",\"vars\":" + join(vars) +
           ",\"log\":" + join({recent_log_.begin(), recent_log_.end()}) + ",\"patches\":[" + patch +
           "]}";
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

std::string LivePanel::stats_json() {
    std::lock_guard lock(mutex_);
    const double uptime =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return "{\"uptime\":" + json::number(uptime) + ",\"ticks\":" + std::to_string(ticks_) +
           ",\"updates\":" + std::to_string(updates_) +
           ",\"late_ticks\":" + std::to_string(late_ticks_) +
           ",\"busy_seconds\":" + json::number(busy_seconds_) +
           ",\"messages\":" + std::to_string(messages_) +
           ",\"message_bytes\":" + std::to_string(message_bytes_) +
           ",\"encoded_bytes\":" + std::to_string(encoded_bytes_) +
           ",\"sent_bytes\":" + std::to_string(sent_bytes_) +
           ",\"panel_version\":" + std::to_string(session_.panel.version()) + "}";
}

}  // namespace panelrun
