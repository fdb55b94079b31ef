/*
 * Implements the failure lookup, the panel window model and the log reads declared in
 * simulated_state.h. A window call reaches apply, which turns toggle, open or close into
 * set_window_open, and changes_ grows only when a window's state really flips. take_log reads
 * notes_not_kept before notes_.take() starts the note log anew.
 */
#include "simulated_state.h"

namespace host {

namespace {

// A failure list ends at the first record with key FAIL_NONE and action FAIL_ACTION_NONE.
bool is_end_record(const FAILURE_RECORD& r) {
    return r.key == FAIL_NONE && r.action == FAIL_ACTION_NONE;
}

}  // namespace

void SimulatedState::set_failed(FAILURE_KEY key, bool is_failed) {
    if (is_failed)
        failures_.insert(key);
    else
        failures_.erase(key);
}

FAILURE_ACTION SimulatedState::first_failure_action(const FAILURE_RECORD* list) const {
    // Records whose action is NONE are skipped even when their system has failed.
    for (const FAILURE_RECORD* r = list; !is_end_record(*r); ++r)
        if (r->action != FAIL_ACTION_NONE && failed(r->key)) return r->action;
    return FAIL_ACTION_NONE;
}

bool SimulatedState::window_open(std::uint32_t ident) const {
    const auto it = windows_.find(ident);
    return it != windows_.end() && it->second;
}

// A window is kept from the first time it opens (so that opening and closing it again costs
// nothing); closing a window never opened leaves nothing behind.
void SimulatedState::set_window_open(std::uint32_t ident, bool open) {
    const auto it = windows_.find(ident);
    if (it == windows_.end()) {
        if (!open) return;
        windows_.emplace(ident, true);
        ++changes_;
        return;
    }
    // Opening window 5 adds one change, closing it adds another, and closing it again adds none.
    if (it->second != open) ++changes_;
    it->second = open;
}

void SimulatedState::apply(WindowCallKind kind, std::uint32_t ident) {
    // Toggling an ident never opened reads it as closed, so the window opens.
    set_window_open(
        ident, kind == WindowCallKind::Toggle ? !window_open(ident) : kind == WindowCallKind::Open);
}

EventLog SimulatedState::peek_log() const {
    return {key_events_.peek(), window_calls_.peek(), named_writes_.peek(),
            clicks_.peek(),     notes_.peek(),        notes_.not_kept()};
}

EventLog SimulatedState::take_log() {
    EventLog out;
    out.notes_not_kept = notes_.not_kept();
    out.key_events = key_events_.take();
    out.window_calls = window_calls_.take();
    out.named_writes = named_writes_.take();
    out.clicks = clicks_.take();
    out.notes = notes_.take();
    return out;
}

}  // namespace host
