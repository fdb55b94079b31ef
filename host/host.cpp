#include "host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

#include "conversions.h"
#include "json.h"

namespace host {

namespace {

thread_local Host* g_active = nullptr;

// Longest mouse list and deepest element tree the host walks: a bound against a malformed
// module whose list has no end or whose tree loops.
constexpr int kMaxMouseRecords = 4096;
constexpr int kMaxTreeDepth = 64;
constexpr std::size_t kMaxElementListCalls = 256;

const char* kind_name(ELEMENT_TYPE type) {
    switch (type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            return "static";
        case ELEMENT_TYPE_NEEDLE:
            return "needle";
        case ELEMENT_TYPE_STRING:
            return "string";
        case ELEMENT_TYPE_SLIDER:
            return "slider";
        case ELEMENT_TYPE_ICON:
            return "icon";
        case ELEMENT_TYPE_MOVING_IMAGE:
            return "moving";
        case ELEMENT_TYPE_SPRITE:
            return "sprite";
    }
    return "unknown";
}

const char* failure_name(FAILURE_ACTION action) {
    switch (action) {
        case FAIL_ACTION_NONE:
            return "none";
        case FAIL_ACTION_FREEZE:
            return "freeze";
        case FAIL_ACTION_ZERO:
            return "zero";
        case FAIL_ACTION_NO_DRAW:
            return "no_draw";
    }
    return "unknown";
}

// The image an icon shows for a value: the truncated index when it names one of its images,
// otherwise none (-1, NaN and indexes outside the icon's images alike).
int icon_index(double value, std::uint32_t count) {
    if (!(value >= 0) || !(value < static_cast<double>(count))) return -1;
    return truncate_to_i32(value);
}

// The NAME of an expression "(A:NAME, UNITS)", blanks around each part allowed; nothing for any
// other expression.
std::optional<std::string> simvar_name(std::string_view code) {
    const auto trim = [](std::string_view t) {
        const auto first = t.find_first_not_of(" \t");
        if (first == std::string_view::npos) return std::string_view();
        return t.substr(first, t.find_last_not_of(" \t") - first + 1);
    };
    code = trim(code);
    if (code.size() < 2 || code.front() != '(' || code.back() != ')') return std::nullopt;
    code = trim(code.substr(1, code.size() - 2));
    if (code.empty() || code.front() != 'A') return std::nullopt;
    code = trim(code.substr(1));
    if (code.empty() || code.front() != ':') return std::nullopt;
    const auto comma = code.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim(code.substr(1, comma - 1));
    const std::string_view units = trim(code.substr(comma + 1));
    const auto nested = [](std::string_view t) { return t.find_first_of("(),") != t.npos; };
    if (name.empty() || units.empty() || nested(name) || nested(units)) return std::nullopt;
    return std::string(name);
}

bool is_end_record(const FAILURE_RECORD& r) {
    return r.key == FAIL_NONE && r.action == FAIL_ACTION_NONE;
}

void collect(ELEMENT_HEADER* element, int depth, std::vector<ElementState>& out) {
    if (element == nullptr) return;
    if (depth >= kMaxTreeDepth) throw HostError("element tree deeper than the host draws");
    ElementState state{.element = element, .depth = depth};
    if (element->type == ELEMENT_TYPE_STRING) {
        auto* s = reinterpret_cast<ELEMENT_STRING*>(element);
        state.text.assign(static_cast<std::size_t>(s->char_count) + 1, '\0');
    } else if (element->type == ELEMENT_TYPE_NEEDLE) {
        auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(element);
        if (n->nonlinearity != nullptr && n->nonlinearity_count > 0)
            state.scale.emplace(element->position, n->nonlinearity, n->nonlinearity_count);
    }
    out.push_back(std::move(state));
    if (element->next_element == nullptr) return;
    for (ELEMENT_LIST child = element->next_element; *child != nullptr; ++child)
        collect(*child, depth + 1, out);
}

}  // namespace

// Marks this host as the one a module's service calls reach, for the length of one call into a
// module. Scopes nest (a service may run while another host call is in progress).
class Host::Scope {
  public:
    explicit Scope(Host* host) : previous_(g_active) { g_active = host; }
    ~Scope() { g_active = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    Host* previous_;
};

const char* to_string(WindowCallKind kind) {
    switch (kind) {
        case WindowCallKind::Toggle:
            return "toggle";
        case WindowCallKind::Open:
            return "open";
        case WindowCallKind::Close:
            return "close";
    }
    return "unknown";
}

std::optional<std::pair<int, int>> highlighted_characters(const ELEMENT_STRING& element,
                                                          std::int32_t selection) {
    if (element.highlight_list == nullptr || selection == 0 || element.char_count == 0)
        return std::nullopt;
    const int last_char = static_cast<int>(element.char_count) - 1;
    for (const HIGHLIGHT_RECORD* r = element.highlight_list;
         r->id != 0 || r->first != 0 || r->last != 0; ++r) {
        if (r->id != selection) continue;
        const int first = std::max(r->first, 0);
        const int last = std::min(r->last, last_char);
        if (first > last) return std::nullopt;
        return std::pair{first, last};
    }
    return std::nullopt;
}

bool ElementState::hidden() const {
    return (element->image_flags & IMAGE_HIDDEN) != 0 || failure == FAIL_ACTION_NO_DRAW;
}

Host::Host() = default;

Host::~Host() {
    Scope scope(this);
    for (const auto& g : gauges_)
        if (g->header_->kill_routine) g->header_->kill_routine();
    gauges_.clear();
    while (!modules_.empty()) modules_.pop_back();  // deinit, newest first
}

Host* Host::active() {
    return g_active;
}

Module& Host::load(const std::filesystem::path& path) {
    Scope scope(this);
    modules_.push_back(std::make_unique<Module>(path, services()));
    return *modules_.back();
}

Gauge& Host::place(Module& module, const std::string& gauge_name, const std::string& alias) {
    GAUGEHDR* header = module.find_gauge(gauge_name);
    if (header == nullptr)
        throw HostError("module " + module.name() + " has no gauge \"" + gauge_name + "\"");
    for (const auto& g : gauges_)
        if (g->alias_ == alias) throw HostError("alias \"" + alias + "\" is already placed");
    if (header->elements_list == nullptr || header->elements_list[0] == nullptr)
        throw HostError("gauge \"" + gauge_name + "\" has no root element");

    auto gauge = std::make_unique<Gauge>();
    gauge->alias_ = alias;
    gauge->module_ = &module;
    gauge->header_ = header;
    for (ELEMENT_LIST root = header->elements_list; *root != nullptr; ++root)
        collect(*root, 0, gauge->elements_);

    Scope scope(this);
    if (header->query_routine) header->query_routine();
    if (header->gauge_callback) header->gauge_callback(header, PANEL_SERVICE_PRE_INSTALL, nullptr);
    if (header->install_routine) header->install_routine(&module);
    if (header->gauge_callback)
        header->gauge_callback(header, PANEL_SERVICE_PRE_INITIALIZE, nullptr);
    if (header->initialize_routine) header->initialize_routine();
    gauges_.push_back(std::move(gauge));
    return *gauges_.back();
}

Gauge& Host::gauge(const std::string& alias) {
    for (const auto& g : gauges_)
        if (g->alias_ == alias) return *g;
    throw HostError("no gauge is placed as \"" + alias + "\"");
}

void Host::update(int count) {
    for (int i = 0; i < count; ++i) {
        for (const auto& g : gauges_) update_gauge(*g);
        variables_.set(TICK18, variables_.get(TICK18) + 1);
    }
}

void Host::update_gauge(Gauge& gauge) {
    Scope scope(this);
    GAUGEHDR& header = *gauge.header_;
    if (header.gauge_callback) header.gauge_callback(&header, PANEL_SERVICE_PRE_UPDATE, nullptr);
    if (header.update_routine) header.update_routine();
    for (ElementState& state : gauge.elements_) update_element(state);
    if (header.draw_routine) header.draw_routine();
}

FAILURE_ACTION Host::failure_action(const FAILURE_RECORD* list) const {
    if (list == nullptr) return FAIL_ACTION_NONE;
    for (const FAILURE_RECORD* r = list; !is_end_record(*r); ++r)
        if (r->action != FAIL_ACTION_NONE && failed(r->key)) return r->action;
    return FAIL_ACTION_NONE;
}

double Host::raw_value(const MODULE_VAR& var) const {
    if (var.id == 0) return 0;
    return Variables::delivered_as_integer(var.id) ? var_int32(var.var_value)
                                                   : var_float64(var.var_value);
}

void Host::resolve(MODULE_VAR& var, bool zero) {
    if (var.id == 0) return;
    var.var_old = var.var_value;
    const double value = zero ? 0.0 : variables_.get(var.id);
    if (Variables::delivered_as_integer(var.id)) {
        set_var_int32(var.var_value, truncate_to_i32(value));
        var.var_type = 1;
    } else {
        set_var_float64(var.var_value, value);
        var.var_type = 0;
    }
}

// One element's update. A frozen element keeps its last picture and is not called; an element
// failed to ZERO is resolved as if each of its variables read 0 and then drawn as usual, so a
// lamp that reads its variable shows dark; every other element, hidden ones included, is
// resolved and called.
void Host::update_element(ElementState& state) {
    ELEMENT_HEADER* e = state.element;
    state.failure = failure_action(e->failure);
    if (state.failure == FAIL_ACTION_FREEZE && state.drawn_once) return;
    const bool zero = state.failure == FAIL_ACTION_ZERO;

    switch (e->type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            break;
        case ELEMENT_TYPE_NEEDLE: {
            auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
            resolve(n->source_var, zero);
            state.value = n->update_cb ? n->update_cb(n) : raw_value(n->source_var);
            double target = state.scale ? state.scale->angle_for(state.value) : state.value;
            if (!std::isfinite(target)) target = 0;
            const double limit = n->max_degrees_per_tick;
            if (!state.drawn_once || !(limit > 0)) {
                state.angle = target;
            } else {
                state.angle += clamp_value(target - state.angle, -limit, limit);
            }
            break;
        }
        case ELEMENT_TYPE_STRING: {
            auto* s = reinterpret_cast<ELEMENT_STRING*>(e);
            for (MODULE_VAR& var : s->source_var) resolve(var, zero);
            s->string = state.text.data();
            state.value = s->update_cb ? s->update_cb(s) : raw_value(s->source_var[0]);
            state.text.back() = '\0';  // the text never runs past the buffer, whatever was written
            break;
        }
        case ELEMENT_TYPE_SLIDER: {
            auto* s = reinterpret_cast<ELEMENT_SLIDER*>(e);
            resolve(s->source_var_x, zero);
            resolve(s->source_var_y, zero);
            const double vx = s->update_x_cb ? s->update_x_cb(s) : raw_value(s->source_var_x);
            const double vy = s->update_y_cb ? s->update_y_cb(s) : raw_value(s->source_var_y);
            state.x = vx * s->scale_x;
            state.y = vy * s->scale_y;
            state.value = (s->update_y_cb || s->source_var_y.id != 0) ? vy : vx;
            break;
        }
        case ELEMENT_TYPE_ICON: {
            auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
            resolve(i->source_var, zero);
            state.value = i->update_cb ? i->update_cb(i) : raw_value(i->source_var);
            state.image_index = icon_index(state.value, i->num_icons);
            break;
        }
        case ELEMENT_TYPE_MOVING_IMAGE: {
            auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
            resolve(m->source_var_x, zero);
            resolve(m->source_var_y, zero);
            const double vx = m->update_x_cb ? m->update_x_cb(m) : raw_value(m->source_var_x);
            const double vy = m->update_y_cb ? m->update_y_cb(m) : raw_value(m->source_var_y);
            state.x = clamp_value(vx, m->min_x, m->max_x);
            state.y = clamp_value(vy, m->min_y, m->max_y);
            state.value = vy;
            break;
        }
        case ELEMENT_TYPE_SPRITE: {
            auto* s = reinterpret_cast<ELEMENT_SPRITE*>(e);
            resolve(s->source_var_x, zero);
            resolve(s->source_var_y, zero);
            resolve(s->source_var_0, zero);
            const double vx = s->update_x_cb ? s->update_x_cb(s) : raw_value(s->source_var_x);
            const double vy = s->update_y_cb ? s->update_y_cb(s) : raw_value(s->source_var_y);
            const double v0 = s->update_0_cb ? s->update_0_cb(s) : raw_value(s->source_var_0);
            state.x = vx * s->scale_x;
            state.y = vy * s->scale_y;
            state.rotation = v0 * s->scale_0;
            state.value = v0;
            break;
        }
    }
    state.drawn_once = true;
}

// ---------------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------------

std::optional<MouseHit> Host::hit_test(const Gauge& gauge, int x, int y) const {
    const MOUSERECT* list = gauge.header_->mouse_rect;
    if (list == nullptr) return std::nullopt;
    std::vector<PIXPOINT> origins{{0, 0}};
    for (int i = 0; i < kMaxMouseRecords && list[i].rect_type != MOUSE_RECT_EOL; ++i) {
        const MOUSERECT& r = list[i];
        const PIXPOINT origin = origins.back();
        switch (r.rect_type) {
            case MOUSE_RECT_PARENT:
                origins.push_back({origin.x + r.x, origin.y + r.y});
                break;
            case MOUSE_RECT_END_PARENT:
                if (origins.size() > 1) origins.pop_back();
                break;
            case MOUSE_RECT_CHILD: {
                const int left = origin.x + r.x;
                const int top = origin.y + r.y;
                if (x >= left && x < left + r.w && y >= top && y < top + r.h)
                    return MouseHit{&r, {left, top}};
                break;
            }
            default:
                break;
        }
    }
    return std::nullopt;
}

std::optional<HelpInfo> Host::help_at(const Gauge& gauge, int x, int y) const {
    const MOUSERECT* list = gauge.header_->mouse_rect;
    if (list == nullptr) return std::nullopt;
    struct Frame {
        PIXPOINT origin;
        bool contains;
        HelpInfo help;
    };
    std::vector<Frame> frames{{{0, 0}, true, {}}};
    std::optional<HelpInfo> best;
    std::size_t best_depth = 0;
    for (int i = 0; i < kMaxMouseRecords && list[i].rect_type != MOUSE_RECT_EOL; ++i) {
        const MOUSERECT& r = list[i];
        const Frame& parent = frames.back();
        if (r.rect_type == MOUSE_RECT_PARENT) {
            // A (0, 0, 0, 0) box stands for the whole gauge.
            const bool whole = r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0;
            const int left = parent.origin.x + r.x;
            const int top = parent.origin.y + r.y;
            const bool inside = whole || (x >= left && x < left + r.w && y >= top && y < top + r.h);
            frames.push_back({{left, top}, parent.contains && inside, {r.help_id, {}}});
        } else if (r.rect_type == MOUSE_RECT_USER && frames.size() > 1) {
            frames.back().help.tooltip = r.mouse_function.text ? r.mouse_function.text : "";
        } else if (r.rect_type == MOUSE_RECT_END_PARENT && frames.size() > 1) {
            const Frame done = frames.back();
            frames.pop_back();
            const bool has_help = done.help.help_id != 0 || !done.help.tooltip.empty();
            if (done.contains && has_help && (!best || frames.size() >= best_depth)) {
                best = done.help;
                best_depth = frames.size();
            }
        }
    }
    return best;
}

std::optional<BOOL> Host::act(Gauge&, const MouseHit& hit, PIXPOINT point, std::uint32_t flags) {
    const MOUSERECT& area = *hit.area;
    if (area.event_id != 0) trigger_key_event(area.event_id, 0);
    if (area.mouse_function.callback == nullptr) return std::nullopt;
    PIXPOINT relative{point.x - hit.origin.x, point.y - hit.origin.y};
    Scope scope(this);
    return area.mouse_function.callback(&relative, flags);
}

ClickRecord Host::click(Gauge& gauge, int x, int y, int hold_steps) {
    ClickRecord record{gauge.alias_, x, y, false, std::nullopt};
    const auto hit = hit_test(gauge, x, y);
    if (hit) {
        record.hit = true;
        record.result = act(gauge, *hit, {x, y}, MOUSE_LEFTSINGLE);
    }
    for (int step = 0; step < hold_steps; ++step) {
        update(1);
        if (hit && (hit->area->mouse_flags & MOUSE_DOWN_REPEAT) != 0) {
            auto result = act(gauge, *hit, {x, y}, MOUSE_LEFTSINGLE);
            if (result) record.result = result;
        }
    }
    log_.clicks.push_back(record);
    return record;
}

ClickRecord Host::drag(Gauge& gauge, int x0, int y0, int x1, int y1, int steps) {
    ClickRecord record{gauge.alias_, x0, y0, false, std::nullopt};
    const auto hit = hit_test(gauge, x0, y0);
    if (hit) {
        record.hit = true;
        record.result = act(gauge, *hit, {x0, y0}, MOUSE_LEFTSINGLE);
    }
    for (int step = 1; step <= steps; ++step) {
        update(1);
        if (!hit || (hit->area->mouse_flags & MOUSE_LEFTDRAG) == 0) continue;
        const PIXPOINT at{x0 + (x1 - x0) * step / steps, y0 + (y1 - y0) * step / steps};
        auto result = act(gauge, *hit, at, MOUSE_LEFTDRAG);
        if (result) record.result = result;
    }
    log_.clicks.push_back(record);
    return record;
}

void Host::service(Gauge& gauge, std::int32_t service_id) {
    if (gauge.header_->gauge_callback == nullptr) return;
    Scope scope(this);
    gauge.header_->gauge_callback(gauge.header_, service_id, nullptr);
}

// ---------------------------------------------------------------------------------------------
// State and logs
// ---------------------------------------------------------------------------------------------

void Host::set_failed(FAILURE_KEY key, bool is_failed) {
    if (is_failed)
        failures_.insert(key);
    else
        failures_.erase(key);
}

bool Host::window_open(std::uint32_t ident) const {
    const auto it = windows_.find(ident);
    return it != windows_.end() && it->second;
}

EventLog Host::take_events() {
    EventLog out = std::move(log_);
    log_ = EventLog{};
    return out;
}

void Host::note(std::string text) {
    log_.notes.push_back(std::move(text));
}

// ---------------------------------------------------------------------------------------------
// Services
// ---------------------------------------------------------------------------------------------

// The element-list services only record their call: each gauge's own work is done by the host
// from that gauge's element list, so a call with another gauge's root (which the default gauge
// routines make) changes nothing.
BOOL Host::element_list_service(const char* service, ELEMENT_HEADER* root) {
    element_list_calls_.push_back({service, root});
    if (element_list_calls_.size() > kMaxElementListCalls) element_list_calls_.pop_front();
    return TRUE;
}

void Host::lookup_var(MODULE_VAR* var) {
    if (var == nullptr) return;
    resolve(*var, false);
}

void Host::trigger_key_event(std::uint32_t id, std::uint32_t value) {
    log_.key_events.push_back({id, value});
}

// The host's own window model: every ident is a window, closed until opened. Open and close set
// the state, toggle flips it; each returns TRUE.
BOOL Host::window_call(WindowCallKind kind, std::uint32_t ident) {
    BOOL result = TRUE;
    if (window_service) {
        result = window_service(kind, ident);
    }
    if (result != FALSE) {
        bool& open = windows_[ident];
        open = kind == WindowCallKind::Toggle ? !open : kind == WindowCallKind::Open;
    }
    log_.window_calls.push_back({kind, ident, result});
    return result;
}

std::int32_t Host::check_named_variable(const char* name) {
    if (name == nullptr) return -1;
    return variables_.named_id(name);
}

double Host::get_named_variable(std::int32_t id, std::int32_t) {
    const auto value = variables_.named_value(id);
    if (!value) {
        note("get_named_variable_typed_value: no named variable has id " + std::to_string(id));
        return 0;
    }
    return *value;
}

void Host::set_named_variable(std::int32_t id, double value) {
    const std::string* name = variables_.named_name(id);
    log_.named_writes.push_back({id, name ? *name : std::string(), value});
    if (!variables_.set_named(id, value))
        note("set_named_variable_value: no named variable has id " + std::to_string(id) +
             "; nothing written");
}

// Units the host knows; values are stored in the units the gauges ask for, so the units id
// selects no conversion.
std::int32_t Host::get_units_enum(const char* units) {
    static const char* const known[] = {"number",  "bool", "percent", "feet", "knots",
                                        "degrees", "amps", "volts",   "inHg", "rpm"};
    if (units == nullptr) return -1;
    for (std::size_t i = 0; i < std::size(known); ++i)
        if (std::strcmp(units, known[i]) == 0) return static_cast<std::int32_t>(i + 1);
    note(std::string("get_units_enum: unknown units \"") + units + "\"");
    return -1;
}

// Evaluates "(A:NAME, UNITS)" from the simulation variables a script set. Anything else, or a
// variable never set, is not evaluated: the result pointers are left untouched and FALSE
// returned.
BOOL Host::execute_calculator_code(const char* code, double* f, std::int32_t* i, const char** s) {
    if (calculator_service) return calculator_service(code, f, i, s);
    const std::optional<std::string> name = code ? simvar_name(code) : std::nullopt;
    if (!name) {
        note(std::string("execute_calculator_code: cannot evaluate \"") + (code ? code : "") +
             "\"");
        return FALSE;
    }
    const auto value = variables_.simvar(*name);
    if (!value) {
        note("execute_calculator_code: simulation variable \"" + *name + "\" is not set");
        return FALSE;
    }
    if (f) *f = *value;
    if (i) *i = truncate_to_i32(*value);
    if (s) {
        calculator_text_ = json::number(*value);
        *s = calculator_text_.c_str();
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------------------------

std::string Host::show_json(const Gauge& gauge) const {
    std::ostringstream out;
    out << "{\"module\":" << json::quote(gauge.module_->name())
        << ",\"gauge\":" << json::quote(gauge.header_->gauge_name)
        << ",\"alias\":" << json::quote(gauge.alias_) << ",\"elements\":[";
    bool first = true;
    for (const ElementState& s : gauge.elements_) {
        const ELEMENT_HEADER& e = *s.element;
        out << (first ? "" : ",") << "{\"kind\":\"" << kind_name(e.type) << "\""
            << ",\"depth\":" << s.depth << ",\"image\":" << e.image_id
            << ",\"hidden\":" << (s.hidden() ? "true" : "false") << ",\"failure\":\""
            << failure_name(s.failure) << "\"";
        first = false;
        if (e.type == ELEMENT_TYPE_STATIC_IMAGE) {
            out << "}";
            continue;
        }
        out << ",\"value\":" << json::number(s.value);
        switch (e.type) {
            case ELEMENT_TYPE_NEEDLE:
                out << ",\"angle\":" << json::number(normalize_degrees(s.angle));
                break;
            case ELEMENT_TYPE_STRING: {
                out << ",\"text\":" << json::quote(s.text.data()) << ",\"highlight\":";
                const auto range = highlighted_characters(
                    *reinterpret_cast<const ELEMENT_STRING*>(&e), selection_);
                if (range)
                    out << "[" << range->first << "," << range->second << "]";
                else
                    out << "null";
                break;
            }
            case ELEMENT_TYPE_ICON:
                out << ",\"image_index\":" << s.image_index;
                break;
            case ELEMENT_TYPE_SLIDER:
            case ELEMENT_TYPE_MOVING_IMAGE:
            case ELEMENT_TYPE_SPRITE:
                out << ",\"x\":" << json::number(s.x) << ",\"y\":" << json::number(s.y)
                    << ",\"rotation\":" << json::number(s.rotation);
                break;
            default:
                break;
        }
        out << "}";
    }
    out << "]}";
    return out.str();
}

std::string Host::events_json(const EventLog& log) {
    std::ostringstream out;
    out << "{\"key_events\":[";
    for (std::size_t i = 0; i < log.key_events.size(); ++i)
        out << (i ? "," : "") << "{\"id\":" << json::quote(json::hex(log.key_events[i].id))
            << ",\"value\":" << log.key_events[i].value << "}";
    out << "],\"window_calls\":[";
    for (std::size_t i = 0; i < log.window_calls.size(); ++i)
        out << (i ? "," : "") << "{\"call\":\"" << to_string(log.window_calls[i].call)
            << "\",\"ident\":" << log.window_calls[i].ident
            << ",\"result\":" << log.window_calls[i].result << "}";
    out << "],\"named_writes\":[";
    for (std::size_t i = 0; i < log.named_writes.size(); ++i) {
        const NamedWrite& w = log.named_writes[i];
        out << (i ? "," : "") << "{\"id\":" << w.id
            << ",\"name\":" << (w.name.empty() ? "null" : json::quote(w.name))
            << ",\"value\":" << json::number(w.value) << "}";
    }
    out << "],\"clicks\":[";
    for (std::size_t i = 0; i < log.clicks.size(); ++i) {
        const ClickRecord& c = log.clicks[i];
        out << (i ? "," : "") << "{\"gauge\":" << json::quote(c.alias) << ",\"x\":" << c.x
            << ",\"y\":" << c.y << ",\"hit\":" << (c.hit ? "true" : "false")
            << ",\"result\":" << (c.result ? std::to_string(*c.result) : "null") << "}";
    }
    out << "],\"notes\":[";
    for (std::size_t i = 0; i < log.notes.size(); ++i)
        out << (i ? "," : "") << json::quote(log.notes[i]);
    out << "]}";
    return out.str();
}

}  // namespace host
