// The substitute host: stands in for the simulator's panel system. It loads modules, holds the
// simulated variables, places gauges and runs their lifecycle, updates element trees, routes the
// mouse, keeps panel-window state and logs everything a module asks of the simulator.
//
// A module cannot tell it from the real host: it is reached only through the PANELS table and
// calls modules only through their records.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauge_model.h"
#include "host_services.h"
#include "module.h"
#include "needle_geometry.h"
#include "variables.h"

namespace host {

// A request the host cannot carry out (unknown gauge or alias, bad argument).
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct KeyEvent {
    std::uint32_t id;
    std::uint32_t value;
};

enum class WindowCallKind { Toggle, Open, Close };
const char* to_string(WindowCallKind kind);

struct WindowCall {
    WindowCallKind call;
    std::uint32_t ident;
    BOOL result;
};

struct NamedWrite {
    std::int32_t id;
    std::string name;  // empty when the id names no variable (the write was refused)
    double value;
};

// One call of an element-list service, with the root element it was given.
struct ElementListCall {
    std::string service;
    const ELEMENT_HEADER* root;
};

struct ClickRecord {
    std::string alias;
    int x, y;
    bool hit;                    // an area took the click
    std::optional<BOOL> result;  // the mouse callback's result, when one was called
};

// Everything logged since the log was last taken.
struct EventLog {
    std::vector<KeyEvent> key_events;
    std::vector<WindowCall> window_calls;
    std::vector<NamedWrite> named_writes;
    std::vector<ClickRecord> clicks;
    std::vector<std::string> notes;  // requests the host does not model, refused ids, ...
};

// The host's picture of one element after the last update.
struct ElementState {
    ELEMENT_HEADER* element;
    int depth;
    std::vector<char> text;            // strings: char_count + 1 bytes, zero-filled
    std::optional<NeedleScale> scale;  // table needles
    bool drawn_once = false;           // has a picture (a frozen element keeps it)
    FAILURE_ACTION failure = FAIL_ACTION_NONE;
    double value = 0;                   // callback result, or the raw variable
    double angle = 0;                   // needles: unwrapped degrees clockwise, rate-limited
    int image_index = -1;               // icons: image shown, -1 for none
    double x = 0, y = 0, rotation = 0;  // sliders, moving images, sprites

    bool hidden() const;  // IMAGE_HIDDEN set or not drawn because of a failure
};

class Gauge {
  public:
    const std::string& alias() const { return alias_; }
    Module& module() const { return *module_; }
    GAUGEHDR& header() const { return *header_; }
    const std::vector<ElementState>& elements() const { return elements_; }

  private:
    friend class Host;
    std::string alias_;
    Module* module_;
    GAUGEHDR* header_;
    std::vector<ElementState> elements_;  // tree pre-order
};

// The characters first..last (from 0, inclusive, within the element's character count) that a
// string element draws in its highlight colour while the keyboard selection is `selection`; none
// when no record of its highlight list names the selection.
std::optional<std::pair<int, int>> highlighted_characters(const ELEMENT_STRING& element,
                                                          std::int32_t selection);

struct MouseHit {
    const MOUSERECT* area;
    PIXPOINT origin;  // the area's top-left corner in gauge pixels
};

struct HelpInfo {
    std::uint32_t help_id = 0;
    std::string tooltip;
};

class Host {
  public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // A fresh copy of the module file, init run. Throws ModuleError.
    Module& load(const std::filesystem::path& path);

    // Finds the gauge by name in the module's Linkage and runs its set-up: query, gauge callback
    // with PRE_INSTALL, install, gauge callback with PRE_INITIALIZE, initialize. The gauges are
    // killed when the host ends.
    Gauge& place(Module& module, const std::string& gauge_name, const std::string& alias);
    Gauge& gauge(const std::string& alias);
    const std::vector<std::unique_ptr<Gauge>>& gauges() const { return gauges_; }

    // N host updates of every placed gauge, in placement order; the tick counter advances by
    // one after each.
    void update(int count = 1);

    // A left press at gauge pixel (x, y), held for `hold_steps` further steps (one host update
    // each; the action repeats on each for areas with MOUSE_DOWN_REPEAT), then released.
    ClickRecord click(Gauge& gauge, int x, int y, int hold_steps = 0);
    // A left press at (x0, y0) moved to (x1, y1) in `steps` steps (one host update each); areas
    // with MOUSE_LEFTDRAG get a drag report at every step.
    ClickRecord drag(Gauge& gauge, int x0, int y0, int x1, int y1, int steps);
    // Calls the gauge callback, if any, with a service id.
    void service(Gauge& gauge, std::int32_t service_id);

    std::optional<MouseHit> hit_test(const Gauge& gauge, int x, int y) const;
    std::optional<HelpInfo> help_at(const Gauge& gauge, int x, int y) const;

    // Simulated state.
    Variables& variables() { return variables_; }
    void set_failed(FAILURE_KEY key, bool failed);
    bool failed(FAILURE_KEY key) const { return failures_.count(key) != 0; }
    void set_selection(std::int32_t id) { selection_ = id; }
    std::int32_t selection() const { return selection_; }
    bool window_open(std::uint32_t ident) const;
    // Sets a window's state without a window call, as a panel configuration does for the state a
    // window starts in; nothing is logged.
    void set_window_open(std::uint32_t ident, bool open) { windows_[ident] = open; }

    // Logs.
    EventLog take_events();
    const EventLog& events() const { return log_; }
    const std::deque<ElementListCall>& element_list_calls() const { return element_list_calls_; }

    // Replaceable services, for fault injection: when set, they answer instead of the host's own
    // window state and calculator.
    std::function<BOOL(WindowCallKind, std::uint32_t)> window_service;
    std::function<BOOL(const char*, double*, std::int32_t*, const char**)> calculator_service;

    // JSON line describing a gauge's picture.
    std::string show_json(const Gauge& gauge) const;
    // JSON line of an event log.
    static std::string events_json(const EventLog& log);

    // The services table every loaded module receives.
    static PANELS* services();

    // The host whose call into a module is in progress (the one the services act on).
    static Host* active();

    // Service implementations.
    BOOL element_list_service(const char* service, ELEMENT_HEADER* root);
    void lookup_var(MODULE_VAR* var);
    void trigger_key_event(std::uint32_t id, std::uint32_t value);
    BOOL window_call(WindowCallKind kind, std::uint32_t ident);
    std::int32_t check_named_variable(const char* name);
    double get_named_variable(std::int32_t id, std::int32_t units);
    void set_named_variable(std::int32_t id, double value);
    std::int32_t get_units_enum(const char* units);
    BOOL execute_calculator_code(const char* code, double* f, std::int32_t* i, const char** s);
    void note(std::string text);

  private:
    class Scope;
    void update_gauge(Gauge& gauge);
    void update_element(ElementState& state);
    void resolve(MODULE_VAR& var, bool zero);
    double raw_value(const MODULE_VAR& var) const;
    FAILURE_ACTION failure_action(const FAILURE_RECORD* list) const;
    std::optional<BOOL> act(Gauge& gauge, const MouseHit& hit, PIXPOINT point, std::uint32_t flags);

    Variables variables_;
    std::set<FAILURE_KEY> failures_;
    std::int32_t selection_ = 0;
    std::map<std::uint32_t, bool> windows_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<std::unique_ptr<Gauge>> gauges_;
    EventLog log_;
    std::deque<ElementListCall> element_list_calls_;
    std::string calculator_text_;  // backs the string result of the calculator
};

}  // namespace host
