// The simulator's side of the panel system as the modules see it through the services: the
// variables, the failed systems, the keyboard selection and the panel windows, with the log of
// everything the modules asked of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "conversions.h"
#include "events.h"
#include "gauge_model.h"
#include "notes.h"
#include "variables.h"

namespace host {

// The last calls of the element-list services, oldest first: a ring of fixed size that the
// update pass fills without allocating.
class ElementListLog {
  public:
    static constexpr std::size_t kCapacity = 256;

    void push(const ElementListCall& call) {
        calls_[(first_ + size_) % kCapacity] = call;
        if (size_ < kCapacity)
            ++size_;
        else
            first_ = (first_ + 1) % kCapacity;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const ElementListCall& operator[](std::size_t i) const {
        return calls_[(first_ + i) % kCapacity];
    }

    class const_iterator {
      public:
        using value_type = ElementListCall;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const ElementListLog* log, std::size_t i) : log_(log), i_(i) {}
        const ElementListCall& operator*() const { return (*log_)[i_]; }
        const ElementListCall* operator->() const { return &(*log_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

      private:
        const ElementListLog* log_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

  private:
    std::array<ElementListCall, kCapacity> calls_{};
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

// A simulation model the host runs when one is attached (Host::attach): it sees every key event a
// gauge sends, as the event is sent, and runs once per host update before the gauges update, so
// that what it writes into the variables shows in the same update.
class Simulation {
  public:
    virtual ~Simulation() = default;
    virtual void key_event(Variables& variables, std::uint32_t id, std::uint32_t value) = 0;
    virtual void tick(Variables& variables) = 0;
};

class SimulatedState {
  public:
    Variables& variables() { return variables_; }
    const Variables& variables() const { return variables_; }

    // Fills a module's variable record from the variables: the value (0 instead when `zero`, for
    // an element failed to zero) as a 64-bit float, or as an int32 in the first four bytes for
    // the integer tokens; the previous value moves to var_old. A record with token 0 is left
    // alone.
    void resolve(MODULE_VAR& var, bool zero) const {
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

    void set_failed(FAILURE_KEY key, bool failed);
    bool failed(FAILURE_KEY key) const { return !failures_.empty() && failures_.count(key) != 0; }
    // What a failure list asks for now: the action of its first record whose system has failed
    // and whose action is not NONE; NONE when there is none (or no list).
    FAILURE_ACTION failure_action(const FAILURE_RECORD* list) const {
        if (list == nullptr || failures_.empty()) return FAIL_ACTION_NONE;
        return first_failure_action(list);
    }

    void set_selection(std::int32_t id) {
        if (id != selection_) ++changes_;
        selection_ = id;
    }
    std::int32_t selection() const { return selection_; }

    // Panel windows: every ident is a window, closed until opened.
    bool window_open(std::uint32_t ident) const;
    void set_window_open(std::uint32_t ident, bool open);
    // The effect of a window call that was carried out: open and close set the state, toggle
    // flips it.
    void apply(WindowCallKind kind, std::uint32_t ident);

    // The logs, bounded (events.h): peek_log() copies them, take_log() also starts them anew.
    EventLog peek_log() const;
    EventLog take_log();
    // A note of a request the host does not model or refused: its text is prefix + subject +
    // suffix. Made once per calling gauge and cause, then counted (notes.h).
    void note(std::string_view prefix, std::string_view subject = {},
              std::string_view suffix = {}) {
        notes_.note(caller_, prefix, subject, suffix, variables_.get(TICK18));
    }
    void key_event(std::uint32_t id, std::uint32_t value) {
        key_events_.push({id, value});
        if (simulation_ != nullptr) simulation_->key_event(variables_, id, value);
    }
    void window_call(WindowCallKind kind, std::uint32_t ident, BOOL result) {
        window_calls_.push({kind, ident, result});
    }
    // A write of a named variable; `name` is null when the id names none.
    void named_write(std::int32_t id, const std::string* name, double value) {
        named_writes_.record(
            [&](const NamedWrite& last) {
                return last.id == id && last.value == value &&
                       (name ? last.name == *name : last.name.empty());
            },
            [&](NamedWrite& slot) {
                slot.id = id;
                if (name)
                    slot.name = *name;
                else
                    slot.name.clear();
                slot.value = value;
            });
    }
    void click(const ClickRecord& record) { clicks_.push(record); }

    // The alias of the gauge whose code runs now, null between gauges: the notes say whose
    // call made them. The host sets it around each call into a gauge.
    const std::string* caller() const { return caller_; }
    void set_caller(const std::string* alias) { caller_ = alias; }

    // The attached simulation, or null; the state does not own it.
    Simulation* simulation() const { return simulation_; }
    void set_simulation(Simulation* simulation) { simulation_ = simulation; }

    // The last element-list service calls (at most kMaxElementListCalls), oldest first.
    void record_element_list_call(const char* service, const ELEMENT_HEADER* root) {
        element_list_calls_.push({service, root});
    }
    const ElementListLog& element_list_calls() const { return element_list_calls_; }
    static constexpr std::size_t kMaxElementListCalls = ElementListLog::kCapacity;

    // Differs from its last value whenever the keyboard selection changed or a window opened or
    // closed.
    std::uint64_t changes() const { return changes_; }

    // Holds the text a calculator call hands back through its string result, until the next one.
    std::string& calculator_text() { return calculator_text_; }

  private:
    FAILURE_ACTION first_failure_action(const FAILURE_RECORD* list) const;

    Variables variables_;
    Simulation* simulation_ = nullptr;
    std::set<FAILURE_KEY> failures_;
    std::int32_t selection_ = 0;
    std::map<std::uint32_t, bool> windows_;
    RunLog<KeyEvent> key_events_;
    RunLog<WindowCall> window_calls_;
    RunLog<NamedWrite> named_writes_;
    RunLog<ClickRecord> clicks_;
    NoteLog notes_;
    const std::string* caller_ = nullptr;
    ElementListLog element_list_calls_;
    std::string calculator_text_;
    std::uint64_t changes_ = 0;
};

}  // namespace host
