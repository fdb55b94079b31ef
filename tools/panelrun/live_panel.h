// The panel state the live page shows: the host updated at 18 Hz on one thread, the mouse and the
// side panel of the page acting on it between updates, and after each period what changed: the
// pictures of the gauges and windows that changed (cut from the panel picture, PNG-encoded once
// per version), the windows that opened or closed, the log of what the modules asked of the
// simulator and the variables whose values moved. Nothing changed, nothing sent. The protocol
// (live_protocol.h) writes the messages; the feed (live_feed.h) keeps them for the pages.
//
// The host and the renderer are single-threaded: every member function takes the one lock, so
// the server's threads and the tick thread take turns.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "live_feed.h"
#include "panel_session.h"
#include "read_recorder.h"

namespace panelrun {

// Host updates a second: the simulator's panel rate.
inline constexpr int kUpdatesPerSecond = 18;

// What the page's mouse does, at a panel pixel.
struct MouseInput {
    enum class Kind { Down, Move, Up };
    Kind kind;
    int x = 0, y = 0;
};

// The switches of the side panel.
struct LiveState {
    bool paused = false;
    bool simulation = false;
    render::Light light = render::Light::Day;
};

// A picture cut from the panel picture, its PNG kept under `key` ("panel", "window/INDEX",
// "gauge/ALIAS") at `version`.
struct Patch {
    std::string key;
    std::uint64_t version = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowChange {
    std::size_t index;
    std::uint32_t ident;
    bool open;
};

// A variable the page lists; `label` and `readers` are given the first time only (and always
// to a page that connects).
struct VariableValue {
    std::string key;
    std::optional<double> value;
    std::optional<std::string> label, readers, units;
};

// One entry of the log: what a module asked of the simulator, at the tick it happened.
struct LogEntry {
    struct Note {
        std::string text;
    };
    using What =
        std::variant<host::ClickRecord, host::KeyEvent, host::WindowCall, host::NamedWrite, Note>;
    double tick;
    What what;
};

// What changed in one period.
struct Changes {
    double tick;
    LiveState state;
    std::vector<Patch> patches;
    std::vector<WindowChange> windows;
    std::vector<LogEntry> log;
    std::vector<VariableValue> vars;
};

// Everything a page that just connected needs.
struct Hello {
    double tick;
    LiveState state;
    int width, height;  // of the panel picture
    const render::PanelConfig* config;
    std::vector<char> open;  // by window
    const std::vector<render::GaugeBox>* gauges;
    std::vector<VariableValue> vars;
    const std::deque<LogEntry>* log;
    Patch panel;
};

// What the page shows under the pointer at a panel pixel: the help of the gauge with help there
// and the cursor of the mouse area that would take a press there.
struct HelpAt {
    std::string alias;      // the gauge with help there, else the one with the mouse area
    std::uint32_t help_id;  // 0 for none
    const char* help_name;  // the host's name for the help id; null for none
    std::string tooltip;    // empty for none
    std::optional<CURSOR_TYPE> cursor;  // nullopt over no mouse area
};

// Counters for benchmarks.
struct LiveStats {
    double uptime;
    std::uint64_t ticks, updates, late_ticks;
    double busy_seconds;
    std::uint64_t messages, message_bytes, encoded_bytes, sent_bytes, panel_version;
};

class LivePanel {
  public:
    // Sets the panel up as `panelrun render` does, attaches the simulation model and runs the
    // options' script (its output to standard output). Throws as PanelSession and the script do.
    explicit LivePanel(const PanelOptions& options);

    // Runs on the tick thread just before each host update, with the host to itself: the place
    // for whatever moves the simulated aircraft between updates.
    std::function<void(host::Host&)> before_update;

    // One period of the tick thread: the mouse input queued since the last, one host update
    // (with the before_update call and the held mouse button's repeat or drag report) unless
    // paused and no step is asked for, then one message on the feed with what changed, if
    // anything did.
    void tick();

    // From the server's threads. The mouse is queued for the next tick, in order.
    void mouse(const MouseInput& input);
    // The help and cursor at a panel pixel; nullopt over no gauge with help and no mouse area.
    std::optional<HelpAt> help_at(int x, int y);
    // Opens or closes the window at this index of the panel file in the host's window state, as
    // the panel's own set-up does (no window call is logged); the error text, or empty when done.
    std::string set_window(long long index, bool open);
    // Sets "token:N", "named:NAME" or "simvar:NAME" to a value as scripts write one; the error
    // text, or empty when done.
    std::string set_variable(const std::string& key, const std::string& value);
    void pause(bool paused);
    // Switches the simulation model on (where it stopped) or off; the variables keep their values.
    void simulate(bool on);
    void step();
    void set_light(render::Light light);
    // Everything a page that just connected needs, as one message, and the number of the last
    // message it includes.
    std::string hello(std::uint64_t& seq);
    // The PNG of a patch ("panel", "window/INDEX", "gauge/ALIAS") as last cut; false for none.
    bool picture(const std::string& key, std::string& png);
    LiveStats stats();
    void count_sent(std::size_t bytes);
    void count_late();

    Feed& feed() { return feed_; }

  private:
    struct Tracked {
        std::string key, label, readers, units;
        std::optional<double> sent;
        bool announced = false;
    };

    void apply(const MouseInput& input);
    void update();
    void track_variables();
    std::optional<double> value_of(const Tracked& t);
    // Cuts the patch from the panel picture and keeps its PNG under a new version.
    Patch cut(const render::Picture& picture, Patch patch);
    // What changed since the last call; nullopt for nothing.
    std::optional<Changes> changes();
    std::vector<LogEntry> log_entries();
    // The host's log, after what is left of the set-up update's the first time.
    host::EventLog take_log();
    LiveState state() const;

    std::mutex mutex_;
    ReadRecorder reads_;
    PanelSession session_;
    std::vector<char> sent_open_;             // by window
    std::vector<std::uint64_t> sent_frames_;  // by gauge box: the frame version last sent
    render::Light light_;
    bool paused_ = false;
    bool step_ = false;
    bool first_ = true;
    render::Light sent_light_ = render::Light::Day;
    bool sent_paused_ = false;
    bool sent_simulating_ = false;
    std::uint64_t drawn_version_ = 0;

    std::deque<MouseInput> inputs_;
    std::optional<host::Host::Press> press_;
    const render::GaugeBox* press_box_ = nullptr;
    PIXPOINT pointer_{};

    std::vector<Tracked> tracked_;
    std::set<std::string> tracked_keys_;
    std::uint64_t recorded_changes_ = ~std::uint64_t{0};
    std::set<std::string> notes_seen_;
    std::deque<LogEntry> recent_log_;  // for pages that connect later
    host::EventLog setup_log_;         // the set-up update's, without its notes

    std::map<std::string, std::pair<std::uint64_t, std::string>> pictures_;  // version, PNG
    std::uint64_t panel_cut_ = 0;  // the panel picture version pictures_["panel"] shows
    std::uint64_t picture_version_ = 0;
    Feed feed_;

    // Counters.
    std::uint64_t updates_ = 0, ticks_ = 0, late_ticks_ = 0, messages_ = 0, message_bytes_ = 0;
    std::uint64_t sent_bytes_ = 0, encoded_bytes_ = 0;
    double busy_seconds_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace panelrun
