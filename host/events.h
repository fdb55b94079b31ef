// What the host logs of the modules' requests, for tests and the script's `events` command.
//
// Every log is bounded: the host keeps the last kLogRuns runs of each kind of entry, where a run
// is one entry and how many times it came in a row, so that an entry repeated at every update
// (a key event while a button is held, a note while a variable is missing) costs a count, not
// memory. What falls off the front is counted and reported when the log is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauge_model.h"

namespace host {

struct KeyEvent {
    std::uint32_t id;
    std::uint32_t value;
    bool operator==(const KeyEvent&) const = default;
};

enum class WindowCallKind { Toggle, Open, Close };
const char* to_string(WindowCallKind kind);

struct WindowCall {
    WindowCallKind call;
    std::uint32_t ident;
    BOOL result;
    bool operator==(const WindowCall&) const = default;
};

struct NamedWrite {
    std::int32_t id;
    std::string name;  // empty when the id names no variable (the write was refused)
    double value;
    bool operator==(const NamedWrite&) const = default;
};

// One call of an element-list service, with the root element it was given.
struct ElementListCall {
    const char* service;  // the service's name, eg: "element_list_update"
    const ELEMENT_HEADER* root;
};

struct ClickRecord {
    std::string alias;
    int x, y;
    bool hit;                    // an area took the click
    std::optional<BOOL> result;  // the mouse callback's result, when one was called
    bool operator==(const ClickRecord&) const = default;
};

// A request the host does not model or refused (an unknown id, a variable never set, ...), once
// per gauge and cause however often it came.
struct Note {
    std::string text;
    std::string gauge;        // the alias of the gauge whose call made it; empty outside
    std::uint64_t count = 1;  // since the log was last taken
    double first_tick = 0;    // the tick counter when it was first seen
    double last_tick = 0;     // ... and last seen
};

// The runs kept of each kind of log entry; the distinct notes kept.
inline constexpr std::size_t kLogRuns = 1024;
inline constexpr std::size_t kMaxNotes = 256;

// An entry and how many times it came in a row.
template <class T>
struct Run {
    T entry;
    std::uint64_t count = 1;
};

// One kind of entry of a taken log, oldest first: the runs, and how many earlier entries were
// not kept. Read as a list (size(), [i], iteration) it is every entry, each run expanded, as
// they happened.
template <class T>
class LogEntries {
  public:
    using value_type = T;

    LogEntries() = default;
    LogEntries(std::vector<Run<T>> runs, std::uint64_t not_kept)
        : runs_(std::move(runs)), not_kept_(not_kept) {
        for (const Run<T>& r : runs_) size_ += r.count;
    }

    const std::vector<Run<T>>& runs() const { return runs_; }
    // Entries that came before the kept ones and fell off the log.
    std::uint64_t not_kept() const { return not_kept_; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const {
        for (const Run<T>& r : runs_) {
            if (i < r.count) return r.entry;
            i -= r.count;
        }
        return runs_.back().entry;
    }
    const T& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("log entry " + std::to_string(i));
        return (*this)[i];
    }
    // Every entry, each run expanded.
    std::vector<T> list() const { return {begin(), end()}; }
    const T& front() const { return runs_.front().entry; }
    const T& back() const { return runs_.back().entry; }

    class const_iterator {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;
        using pointer = const T*;
        using reference = const T&;
        const_iterator() = default;
        const_iterator(const std::vector<Run<T>>* runs, std::size_t run) : runs_(runs), run_(run) {}
        const T& operator*() const { return (*runs_)[run_].entry; }
        const T* operator->() const { return &(*runs_)[run_].entry; }
        const_iterator& operator++() {
            if (++repeat_ == (*runs_)[run_].count) {
                repeat_ = 0;
                ++run_;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const {
            return run_ == other.run_ && repeat_ == other.repeat_;
        }

      private:
        const std::vector<Run<T>>* runs_ = nullptr;
        std::size_t run_ = 0;
        std::uint64_t repeat_ = 0;
    };
    const_iterator begin() const { return {&runs_, 0}; }
    const_iterator end() const { return {&runs_, runs_.size()}; }

  private:
    std::vector<Run<T>> runs_;
    std::uint64_t not_kept_ = 0;
    std::size_t size_ = 0;
};

// Everything logged since the log was last taken.
struct EventLog {
    LogEntries<KeyEvent> key_events;
    LogEntries<WindowCall> window_calls;
    LogEntries<NamedWrite> named_writes;
    LogEntries<ClickRecord> clicks;
    std::vector<Note> notes;           // in the order first seen since the log was last taken
    std::uint64_t notes_not_kept = 0;  // notes of causes past the kMaxNotes kept
};

// The lines that report what fell off the logs, eg: "12345 earlier key events not kept";
// none when nothing did.
std::vector<std::string> not_kept_lines(const EventLog& log);

// The host's side of one log: a ring of kLogRuns runs, filled without allocating once its
// storage exists (the first entry makes it), an entry equal to the last one counted into its
// run.
template <class T>
class RunLog {
  public:
    // Counts the entry into the last run when `same(last)`, else fills a new run with
    // `fill(entry)`, the oldest run falling off when the ring is full.
    template <class Same, class Fill>
    void record(Same&& same, Fill&& fill) {
        if (size_ > 0) {
            Run<T>& last = runs_[(first_ + size_ - 1) % kLogRuns];
            if (same(static_cast<const T&>(last.entry))) {
                ++last.count;
                return;
            }
        }
        if (runs_.empty()) runs_.resize(kLogRuns);
        if (size_ == kLogRuns) {
            not_kept_ += runs_[first_].count;
            first_ = (first_ + 1) % kLogRuns;
            --size_;
        }
        Run<T>& run = runs_[(first_ + size_) % kLogRuns];
        fill(run.entry);
        run.count = 1;
        ++size_;
    }
    void push(const T& entry) {
        record([&](const T& last) { return last == entry; }, [&](T& slot) { slot = entry; });
    }

    // A copy of the runs, oldest first; take() also empties the ring (its storage stays).
    LogEntries<T> peek() const {
        std::vector<Run<T>> out;
        out.reserve(size_);
        for (std::size_t i = 0; i < size_; ++i) out.push_back(runs_[(first_ + i) % kLogRuns]);
        return {std::move(out), not_kept_};
    }
    LogEntries<T> take() {
        LogEntries<T> out = peek();
        first_ = size_ = 0;
        not_kept_ = 0;
        return out;
    }

  private:
    std::vector<Run<T>> runs_;  // kLogRuns once the first entry came
    std::size_t first_ = 0;
    std::size_t size_ = 0;
    std::uint64_t not_kept_ = 0;
};

}  // namespace host
