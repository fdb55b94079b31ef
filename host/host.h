// The substitute host: stands in for the simulator's panel system. It loads modules, holds the
// simulated variables, places gauges and runs their lifecycle, updates element trees, routes the
// mouse, keeps panel-window state and logs everything a module asks of the simulator.
//
// A module cannot tell it from the real host: it is reached only through the PANELS table
// (services.cpp) and calls modules only through their records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "call_site.h"
#include "events.h"
#include "gauge.h"
#include "gauge_model.h"
#include "host_services.h"
#include "module.h"
#include "mouse.h"
#include "simulated_state.h"
#include "variables.h"

namespace host {

// How a held press repeats over an area with MOUSE_DOWN_REPEAT, held still: the action repeats at
// the `first` hold and then at every `every` hold after it. Drag reports come at every hold
// whatever the pace.
struct PressRepeat {
    int first = 1;
    int every = 1;
};
// A pace a person holding a knob can stop on. At one hold an update, 18 a second: the first
// repeat 7 updates (0.39 s) after the press, then one every 3 updates (6 a second).
inline constexpr PressRepeat kPersonRepeat{.first = 7, .every = 3};

class Host {
  public:
    Host();
    // A host that calls `before_open` before each module it loads is opened (module_loader.h).
    explicit Host(BeforeOpen before_open);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The most modules one host holds loaded at once. A whole aircraft is a handful and a panel
    // reloaded while it is worked on a few dozen; each load maps the module anew, and the
    // process's memory mappings run out at around ten thousand.
    static constexpr std::size_t kMaxModules = 256;

    // A fresh copy of the module file, init run. Throws ModuleError, also when kMaxModules are
    // loaded already.
    Module& load(const std::filesystem::path& path);

    // Finds the gauge by name in the module's Linkage and runs its set-up: query, gauge callback
    // with PRE_INSTALL, install, gauge callback with PRE_INITIALIZE, initialize. The gauges are
    // killed when the host ends. Throws HostError for an unknown gauge, an alias already placed,
    // a gauge without a root element, an element tree deeper than the host walks and a malformed
    // mouse list.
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
    // with MOUSE_LEFTDRAG get a drag report at every step. Any ints are safe: the points between
    // are worked out in 64 bits, and a point's offset from its area is held to the int range.
    ClickRecord drag(Gauge& gauge, int x0, int y0, int x1, int y1, int steps);
    // A left press at the path's first point, then a drag report at each further point (one host
    // update each), so that one drag can move by a different amount in each report. Throws
    // HostError for an empty path.
    ClickRecord drag(Gauge& gauge, std::span<const PIXPOINT> path);
    // A left press held across updates, as a live mouse gives one. press() acts as click() does
    // at the press; after each update the caller reports where the pointer is with hold(): an
    // area that takes drags (MOUSE_LEFTDRAG) gets a drag report when the pointer moved since the
    // press or the last report, else an area with MOUSE_DOWN_REPEAT repeats its action; release()
    // logs the click. A press and n holds at the same point, each after one update, then the
    // release, are what click(gauge, x, y, n) does; over an area that takes drags, holds at the
    // points of a drag() that moves at every step give the same reports.
    //
    // How a held press repeats is the press's PressRepeat (above the class); the default repeats
    // at every hold, as a script's click does.
    struct Press {
        Gauge* gauge = nullptr;
        std::optional<MouseHit> hit;
        PIXPOINT last{};  // the press or the last drag report, in gauge pixels
        ClickRecord record;
        PressRepeat repeat;
        int still = 0;  // holds that reported no move so far
    };
    Press press(Gauge& gauge, int x, int y, PressRepeat repeat = {});
    void hold(Press& press, int x, int y);
    ClickRecord release(Press& press);
    // Calls the gauge callback, if any, with a service id.
    void service(Gauge& gauge, std::int32_t service_id);

    std::optional<MouseHit> hit_test(const Gauge& gauge, int x, int y) const;
    std::optional<HelpInfo> help_at(const Gauge& gauge, int x, int y) const;

    // Simulated state.
    Variables& variables() { return state_.variables(); }
    void set_failed(FAILURE_KEY key, bool failed) { state_.set_failed(key, failed); }
    bool failed(FAILURE_KEY key) const { return state_.failed(key); }
    void set_selection(std::int32_t id) { state_.set_selection(id); }
    std::int32_t selection() const { return state_.selection(); }
    bool window_open(std::uint32_t ident) const { return state_.window_open(ident); }
    // Sets a window's state without a window call, as a panel configuration does for the state a
    // window starts in; nothing is logged.
    void set_window_open(std::uint32_t ident, bool open) { state_.set_window_open(ident, open); }

    // Attaches a simulation (null detaches it): from now on it is told of every key event and
    // runs once at the start of every update. The host does not own it; it must stay alive while
    // attached. One at a time: attaching another replaces it.
    void attach(Simulation* simulation) { state_.set_simulation(simulation); }
    Simulation* simulation() const { return state_.simulation(); }

    // Differs from its last value whenever any gauge's change counter moved, a gauge was placed,
    // a window opened or closed or the keyboard selection changed.
    std::uint64_t changes() const;

    // Logs.
    EventLog take_events() { return state_.take_log(); }
    EventLog events() const { return state_.peek_log(); }  // without taking them
    const ElementListLog& element_list_calls() const { return state_.element_list_calls(); }

    // Replaceable services, for fault injection: when set, they answer instead of the host's own
    // window state and calculator.
    std::function<BOOL(WindowCallKind, std::uint32_t)> window_service;
    std::function<BOOL(const char*, double*, std::int32_t*, const char**)> calculator_service;

    // The services table every loaded module receives. Its entries act on the host whose call
    // into a module is in progress.
    static PANELS* services();

    // Makes a host the one the services act on for the scope's lifetime. The host opens one
    // around each call into a module; code that calls the services table itself, as a module
    // would, opens its own. Scopes nest. With a site, the scope also marks the thread's call
    // record (call_site.h) with the call it is.
    class CallScope {
      public:
        explicit CallScope(Host& host);
        CallScope(Host& host, const CallSite& site);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

      private:
        Host* previous_;
        std::optional<CallMark> mark_;
    };

  private:
    struct Services;  // the implementations behind the services table (services.cpp)
    // The host of the innermost open CallScope; null outside every call into a module.
    static Host* active();
    // The site of a call of `callback` into a placed gauge.
    static CallSite site(const Gauge& gauge, const char* callback);

    // True when an element's picture changed by the values the host computes.
    bool update_gauge(Gauge& gauge);
    // Calls the gauge callback, if any, with a service id, within a CallScope of the caller's.
    void gauge_callback(Gauge& gauge, std::int32_t service_id);
    // After the module's code ran outside the update pass: every gauge of the module counts as
    // changed.
    void module_code_ran(const Module& module);
    std::optional<BOOL> act(const Gauge& gauge, const MouseHit& hit, PIXPOINT point,
                            std::uint32_t flags);
    // One report while a press is held: the pointer moved to `moved_to` (an area that takes
    // drags gets a drag report there), or, with none, time passed with it held (an area with
    // MOUSE_DOWN_REPEAT repeats its action at the point pressed).
    void held_report(Press& press, std::optional<PIXPOINT> moved_to);
    // A press at `at`, then `reports` drag reports at point_at(1) .. point_at(reports).
    ClickRecord drag_reports(Gauge& gauge, PIXPOINT at, std::size_t reports,
                             const std::function<PIXPOINT(std::size_t)>& point_at);

    // Names the gauge whose code runs for the scope's lifetime (SimulatedState::caller).
    class Calling {
      public:
        Calling(SimulatedState& state, const Gauge& gauge)
            : state_(state), previous_(state.caller()) {
            state.set_caller(&gauge.alias());
        }
        ~Calling() { state_.set_caller(previous_); }
        Calling(const Calling&) = delete;
        Calling& operator=(const Calling&) = delete;

      private:
        SimulatedState& state_;
        const std::string* previous_;
    };

    BeforeOpen before_open_;
    SimulatedState state_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<std::unique_ptr<Gauge>> gauges_;
    std::unordered_map<std::string, Gauge*> aliases_;  // every placed gauge by its alias
    std::unordered_map<const Module*, std::uint64_t> module_changes_;  // Gauge::module_changes_
    std::uint64_t changes_ = 0;
};

}  // namespace host
