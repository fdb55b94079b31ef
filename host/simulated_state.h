// The simulator's side of the panel system as the modules see it through the services: the
// variables, the failed systems, the keyboard selection and the panel windows, with the log of
// everything the modules asked of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "events.h"
#include "gauge_model.h"
#include "variables.h"

namespace host {

class SimulatedState {
  public:
    Variables& variables() { return variables_; }
    const Variables& variables() const { return variables_; }

    // Fills a module's variable record from the variables: the value (0 instead when `zero`, for
    // an element failed to zero) as a 64-bit float, or as an int32 in the first four bytes for
    // the integer tokens; the previous value moves to var_old. A record with token 0 is left
    // alone.
    void resolve(MODULE_VAR& var, bool zero) const;

    void set_failed(FAILURE_KEY key, bool failed);
    bool failed(FAILURE_KEY key) const { return failures_.count(key) != 0; }
    // What a failure list asks for now: the action of its first record whose system has failed
    // and whose action is not NONE; NONE when there is none (or no list).
    FAILURE_ACTION failure_action(const FAILURE_RECORD* list) const;

    void set_selection(std::int32_t id) { selection_ = id; }
    std::int32_t selection() const { return selection_; }

    // Panel windows: every ident is a window, closed until opened.
    bool window_open(std::uint32_t ident) const;
    void set_window_open(std::uint32_t ident, bool open) { windows_[ident] = open; }
    // The effect of a window call that was carried out: open and close set the state, toggle
    // flips it.
    void apply(WindowCallKind kind, std::uint32_t ident);

    EventLog& log() { return log_; }
    const EventLog& log() const { return log_; }
    EventLog take_log();
    void note(std::string text) { log_.notes.push_back(std::move(text)); }
    void key_event(std::uint32_t id, std::uint32_t value) {
        log_.key_events.push_back({id, value});
    }

    // The last element-list service calls (at most kMaxElementListCalls), oldest first.
    void record_element_list_call(const char* service, const ELEMENT_HEADER* root);
    const std::deque<ElementListCall>& element_list_calls() const { return element_list_calls_; }
    static constexpr std::size_t kMaxElementListCalls = 256;

    // Holds the text a calculator call hands back through its string result, until the next one.
    std::string& calculator_text() { return calculator_text_; }

  private:
    Variables variables_;
    std::set<FAILURE_KEY> failures_;
    std::int32_t selection_ = 0;
    std::map<std::uint32_t, bool> windows_;
    EventLog log_;
    std::deque<ElementListCall> element_list_calls_;
    std::string calculator_text_;
};

}  // namespace host
