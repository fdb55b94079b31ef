// Everything done on the live page, kept as a panel script: `panelrun render --panel FILE
// --script recording.panel` replays it to the picture the page showed when it was fetched.
//
// The live panel tells the recording of each action at the point where it applies it to the host,
// under its lock, and of each host update: the number of updates between two actions is then
// exact. Pause and step need no line of their own: paused time adds no update, a step adds one.
// A press is kept until its release and then written in the most readable form that replays it
// exactly: `click ALIAS X Y hold N` for a press held still, `drag ALIAS X0 Y0 X1 Y1 N` for a
// straight drag that moved at every update, else `press`, `move`, `hold` and `release`, update by
// update as the host got them.
//
// Bounded: idle updates only add to a counter, a press held still to the count of its last run,
// and the lines stop at max_bytes; past it the recording says it was cut, and where.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host.h"
#include "picture.h"

namespace httplib {
class Server;
}

namespace panelrun {

class LivePanel;

class Recording {
  public:
    // The most bytes the page's actions take in the script: far more than an afternoon of
    // clicking, little memory.
    static constexpr std::size_t kMaxBytes = 1u << 20;

    // What serve did before the page could act: the replay does the same first.
    struct Start {
        std::filesystem::path panel_file;
        std::vector<std::filesystem::path> module_dirs;  // serve's --modules, in order
        std::filesystem::path resources;                 // serve's --resources; empty: default
        render::Light light = render::Light::Day;        // serve's --light
        std::string script_file;                         // serve's --script; empty for none
        std::vector<std::string> script_lines;           // its lines, as serve ran them
        std::string script_unread;  // why the script's lines are not here; empty when they are
        std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
    };

    explicit Recording(Start start, std::size_t max_bytes = kMaxBytes);

    // The mouse, as the host got it: a press at a gauge pixel, then one hold per update with
    // where the pointer was at its report, then the release.
    void press(const std::string& alias, PIXPOINT at, const host::Host::Press& press);
    void hold(PIXPOINT pointer);
    void release();
    // One host update with no press held.
    void update();
    // A variable set: `command` is the script's command for its kind ("set" with the token's
    // number as `name`, "named" or "simvar").
    void variable(const std::string& command, const std::string& name, double value);
    // The panel file's window `index` opened or closed.
    void window(std::size_t index, bool open);
    void light(render::Light light);
    // The simulation model switched on (where it stopped) or off.
    void model(bool on);
    // A system failed or repaired, by the name the script's `fail` command takes.
    void failure(const std::string& name, bool fail);

    // The whole script as fetched at `now`: the header, what serve did, the actions and the
    // updates since the last.
    std::string script(std::chrono::system_clock::time_point now) const;

    std::uint64_t actions() const { return actions_; }
    std::uint64_t updates() const { return updates_; }
    bool cut() const { return cut_; }
    std::size_t bytes() const { return body_.size(); }

  private:
    struct Run {
        PIXPOINT at;
        std::uint64_t count;
    };
    struct Held {
        std::string alias;
        PIXPOINT at;
        std::uint32_t flags;      // the mouse flags of the area pressed; 0 for none
        bool written = false;     // its `press` line is written: what follows goes line by line
        PIXPOINT pointer;         // where the script's pointer is after the lines written
        std::vector<Run> runs;    // the holds not written yet
        std::uint64_t holds = 0;  // in all
    };

    // An action that is not the mouse: the press held so far and the idle updates written first.
    void action(const std::string& line);
    void write_idle();
    // The held press's lines so far, as `press`, `move` and `hold`.
    std::vector<std::string> held_lines(const Held& held) const;
    // The press in one line, when one replays it exactly.
    std::optional<std::string> one_line(const Held& held) const;
    // Appends a line; past max_bytes_ the recording is cut instead (false).
    bool write(const std::string& line);
    void cut_here();

    Start start_;
    std::size_t max_bytes_;
    std::string body_;  // the actions' lines
    std::optional<Held> held_;
    std::uint64_t idle_ = 0;  // updates since the last line
    std::uint64_t actions_ = 0, updates_ = 0;
    bool cut_ = false;
    std::uint64_t cut_actions_ = 0, cut_updates_ = 0;
};

// GET /recording.panel: the recording as a script to download; GET /recording: its counts as
// {"actions":N,"updates":N,"bytes":N,"cut":BOOL}.
void add_recording_routes(httplib::Server& server, LivePanel& live);

}  // namespace panelrun
