// The panel state the live page shows: the host updated at 18 Hz on one thread, the mouse and the
// side panel of the page acting on it between updates, and after each period what changed: the
// parts of the gauges and windows whose pixels changed (live_picture.h: the box around them, cut
// from the panel picture and encoded once for every page), the windows that opened or closed, the
// log of what the modules asked of the simulator and the variables whose values moved. Nothing
// changed, nothing sent. The protocol (live_protocol.h) writes the messages; the feed (live_feed.h)
// keeps them for the pages.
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
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "live_feed.h"
#include "live_layout.h"
#include "live_recording.h"
#include "module_guard.h"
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

// A picture cut from the panel picture: the part of the area named `key` ("panel",
// "window/INDEX", "gauge/ALIAS") that changed, numbered `version`, its lossless WebP in `webp`.
// Drawn in place of what the page shows there, or `over` it: then its transparent pixels are
// those that did not change.
struct Patch {
    std::string key;
    std::uint64_t version = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string webp;
    bool over = false;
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

// One entry of the log: what a module asked of the simulator, at the tick it happened, and how
// many times it came in a row. A note's count is how often it came in all: the page shows one
// line per note and updates its count.
struct LogEntry {
    struct Note {
        std::string text;
        std::string gauge;  // empty when no gauge's call made it
    };
    using What =
        std::variant<host::ClickRecord, host::KeyEvent, host::WindowCall, host::NamedWrite, Note>;
    double tick;
    What what;
    std::uint64_t count = 1;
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
    std::uint64_t pictures, pages, overflows, merged;
    std::uint64_t reads_not_kept;  // names the modules read beyond what the page lists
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
    // The variables a page may make that did not exist (named and simulation variables, and
    // tokens beyond the host's table): each is listed to every page and read at every tick.
    static constexpr std::size_t kMaxPageVariables = 256;
    // Opens or closes the window at this index of the panel file in the host's window state, as
    // the panel's own set-up does (no window call is logged); the error text, or empty when done.
    std::string set_window(long long index, bool open);
    // Sets "token:N", "named:NAME" or "simvar:NAME" to a value as scripts write one; the error
    // text, or empty when done. Making a variable past kMaxPageVariables is an error.
    std::string set_variable(const std::string& key, const std::string& value);
    void pause(bool paused);
    // Switches the simulation model on (where it stopped) or off; the variables keep their values.
    void simulate(bool on);
    void step();
    void set_light(render::Light light);
    // The workbench's views (live_workbench.h): one gauge's inspector (nullopt for an alias no
    // gauge of the panel has), the mouse areas of the open windows, the failure keys in use.
    std::optional<std::string> inspect(const std::string& alias);
    std::string areas();
    std::string failures();
    // Fails or repairs a system by a name the script's `fail` takes: the one place a page's
    // failure change goes through. The error text (naming the known keys), or empty when done.
    std::string set_failure(const std::string& key, bool failed);
    // Everything a page that just connected needs, as one frame of the event stream (the whole
    // panel as the pages that follow the feed have it), and the number of the last tick it
    // includes.
    std::string hello(std::uint64_t& seq);
    // The ticks a page's stream took from the feed at once as frames of the event stream. A
    // picture that a later one of the same area covers is left out; from a few ticks on, the
    // pictures that overlap go as one picture of the box around them, cut from the panel as it
    // is now: a page that fell behind is sent each changed area once.
    std::string events(const Feed::Batch& batch);
    // The PNG of the whole panel ("panel") as the renderer draws it now; false for other keys.
    bool picture(const std::string& key, std::string& png);
    LiveStats stats();
    // Layout mode (live_layout.cpp): places a gauge anew, live and in the panel file, or undoes
    // the last such change. Both or neither: a change the file cannot take is not made live. The
    // mouse and the help use the new box at once; the pages are sent the whole panel afresh.
    LayoutAnswer layout(const LayoutMove& move);
    LayoutAnswer undo_layout();
    // {"file":PATH,"undo":CHANGES}: the panel file and the changes that can be undone.
    std::string layout_state();
    // What was done on the page since serve started, as a panel script that replays it to the
    // panel as it is now (live_recording.h), and how much it holds.
    std::string recording();
    struct RecordingCounts {
        std::uint64_t actions, updates;
        std::size_t bytes;
        bool cut;
    };
    RecordingCounts recording_counts();
    void count_sent(std::size_t bytes);
    void count_late();

    Feed& feed() { return feed_; }

  private:
    // One thread's turn with the panel, as every member function takes it: the lock, and the
    // module guard's watchdog watching this thread's calls into modules while it holds it.
    struct Turn {
        explicit Turn(std::mutex& mutex) : lock(mutex) {}
        std::lock_guard<std::mutex> lock;
        ModuleGuard::Watch watch;
    };
    // A variable the page lists. Its key is parsed once, when it is first tracked, so that a
    // tick reads each value without building or searching for a name.
    struct Tracked {
        enum class Kind { Token, Named, Simvar };
        std::string key, label, readers, units;
        Kind kind = Kind::Token;
        std::uint32_t token = 0;  // Token
        std::int32_t id = 0;      // Named: its id once registered, else 0
        std::string name;         // Named and Simvar
        std::optional<double> sent;
        bool announced = false;
    };
    static Tracked tracked(std::string key, std::string label, std::string readers,
                           std::string units = {});

    void apply(const MouseInput& input);
    // Places gauge line `line` of window `window` as `gauge` says and writes `text` over the
    // panel file; undone live when the box leaves its window or the file cannot be written.
    LayoutAnswer relayout(std::size_t window, std::size_t line, const render::GaugeLine& gauge,
                          const std::string& text);
    void update();
    void track_variables();
    std::optional<double> value_of(Tracked& t);
    // The patch of `area` of `from` (the pages' copy of the panel when null), under a new
    // version: drawn over the pages' copy when every pixel that changed is opaque.
    Patch cut(std::string key, const Rect& area, cairo_surface_t* from = nullptr);
    // What changed since the last call; nullopt for nothing.
    std::optional<Changes> changes();
    std::vector<LogEntry> log_entries();
    LiveState state() const;

    std::mutex mutex_;
    // Taken by a page's thread for an encoding of its own (the whole panel, or what it fell
    // behind on) outside mutex_: one at a time, so that the heap holds one encoder's buffers.
    std::mutex encoding_;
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

    std::deque<LayoutEdit> layout_undo_;  // at most kMaxLayoutUndo

    std::vector<Tracked> tracked_;
    std::set<std::string> tracked_keys_;
    std::uint64_t recorded_changes_ = ~std::uint64_t{0};
    std::int32_t named_tracked_ = 0;      // named variables 1..this are tracked
    std::set<std::string> page_created_;  // the variables the page made: at most kMaxPageVariables
    // Each note as last sent: its count in all, the count sent and the tick it was sent at. A
    // note repeats at every update for as long as its cause lasts; its count is sent when it is
    // new and then at most once a second. As many as the host keeps notes.
    struct NoteSent {
        std::uint64_t count = 0, sent = 0;
        double tick = 0;
    };
    struct NoteKeyLess {
        using is_transparent = void;
        using View = std::pair<std::string_view, std::string_view>;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a.first, a.second) < View(b.first, b.second);
        }
    };
    std::map<std::pair<std::string, std::string>, NoteSent, NoteKeyLess> notes_;  // gauge, text
    std::deque<LogEntry> recent_log_;  // for pages that connect later
    host::EventLog setup_log_;         // the set-up update's, without its notes

    // The panel picture as the pages that follow the feed have it, and the version of its
    // contents; the last whole picture a page was sent, of that version.
    render::Picture shown_;
    std::uint64_t shown_version_ = 0;
    Patch whole_;
    std::uint64_t picture_version_ = 0;
    std::uint64_t seq_ = 0;  // the last tick published
    Feed feed_;
    Recording recording_;

    // Counters.
    std::uint64_t updates_ = 0, ticks_ = 0, late_ticks_ = 0, messages_ = 0, message_bytes_ = 0;
    std::uint64_t sent_bytes_ = 0, encoded_bytes_ = 0, pictures_ = 0, merged_ = 0;
    double busy_seconds_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace panelrun
