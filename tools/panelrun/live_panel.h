// A panel that runs live: the host updated at 18 Hz on one thread, the mouse and the side panel
// of the page acting on it between updates, and after each period a message for the page with
// what changed: the pictures of the gauges and windows that changed (cut from the panel
// picture, PNG-encoded once per version), the windows that opened or closed, the log of what
// the modules asked of the simulator and the variables whose values moved. Nothing changed,
// nothing sent.
//
// The host and the renderer are single-threaded: every member function takes the one lock, so
// the server's threads and the tick thread take turns.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "panel_session.h"
#include "read_recorder.h"

namespace panelrun {

// Host updates a second: the simulator's panel rate.
inline constexpr int kUpdatesPerSecond = 18;

// The page's messages in order, numbered from 1. The server's event streams wait on it.
class Feed {
  public:
    enum class Wait { Messages, Timeout, Behind, Closed };
    // Keeps the last kKept messages; a stream further behind starts again.
    static constexpr std::size_t kKept = 256;

    void publish(std::string message);
    std::uint64_t last() const;
    // The messages after `seq` appended to `out` (each as an event-stream event), `seq` moved to
    // the last: waits up to `timeout` for one. Behind when messages after `seq` are no longer
    // kept; Closed once close() was called.
    Wait wait(std::uint64_t& seq, std::string& out, std::chrono::milliseconds timeout);
    void close();

    // The streams reading it: while none does, the live panel cuts no pictures (a page that
    // connects gets the whole panel first).
    void attach();
    void detach();
    bool watched() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::pair<std::uint64_t, std::string>> kept_;
    std::uint64_t last_ = 0;
    bool closed_ = false;
    int streams_ = 0;
};

// What the page's mouse does, at a panel pixel.
struct MouseInput {
    enum class Kind { Down, Move, Up };
    Kind kind;
    int x = 0, y = 0;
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
    // paused and no step is asked for, then one message with what changed, if anything did.
    void tick();

    // From the server's threads. The mouse is queued for the next tick, in order.
    void mouse(const MouseInput& input);
    // The help id and tooltip text at a panel pixel:
    // {"gauge":ALIAS,"help_id":"0x..."|null,"tooltip":TEXT|null}, or {} over no gauge with help.
    std::string help_json(int x, int y);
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
    // Counters for benchmarks: {"updates":N,"ticks":N,"late_ticks":N,"messages":N,...}.
    std::string stats_json();
    void count_sent(std::size_t bytes);
    void count_late();

    Feed& feed() { return feed_; }

  private:
    // Where a placed gauge lies on the panel picture.
    struct Area {
        std::size_t window, line;
        host::Gauge* gauge;
        int x, y, width, height;  // on the panel, clipped to nothing
        int own_width, own_height;
        std::uint64_t sent = 0;  // frame version the page was last sent
    };
    struct Patch {
        std::string key;
        int x, y, width, height;
        std::uint64_t version;
    };
    struct Tracked {
        std::string key, label, readers;
        std::optional<double> sent;
        bool announced = false;
    };

    // The topmost gauge of an open window at the panel pixel, preferring one with a mouse area
    // (or help) there; null when none covers it.
    Area* gauge_at(int x, int y, bool want_help);
    PIXPOINT gauge_point(const Area& area, int x, int y) const;
    void apply(const MouseInput& input);
    void update();
    void track_variables();
    std::optional<double> value_of(const Tracked& t);
    // Cuts the patch from the panel picture and keeps its PNG; returns its JSON.
    std::string cut(const render::Picture& picture, Patch patch);
    std::string publish_changes();
    std::string log_entries();
    std::string state_json() const;

    std::mutex mutex_;
    ReadRecorder reads_;
    PanelSession session_;
    std::vector<Area> areas_;  // in drawing order: windows in file order, gauges in line order
    std::vector<char> sent_open_;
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
    std::size_t press_area_ = 0;
    PIXPOINT pointer_{};

    std::vector<Tracked> tracked_;
    std::set<std::string> tracked_keys_;
    std::uint64_t recorded_changes_ = ~std::uint64_t{0};
    std::set<std::string> notes_seen_;
    std::deque<std::string> recent_log_;  // for pages that connect later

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
