// The host's notes: one record per gauge and cause, counted, however often the cause comes. A
// gauge that reads a variable nobody set asks for it at every update; the note of it is made
// once and from then on only counted, without building its text or allocating.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "events.h"

namespace host {

class NoteLog {
  public:
    // A note whose text is prefix + subject + suffix, made while the gauge whose alias is
    // `source` called (null outside every gauge), at tick `tick`. The prefix and suffix say
    // what happened, the subject to what (a name, an id).
    void note(const std::string* source, std::string_view prefix, std::string_view subject,
              std::string_view suffix, double tick);

    // The notes seen since the last take, with their counts since then, in the order they were
    // first seen since then; take() starts the counts anew.
    std::vector<Note> peek() const;
    std::vector<Note> take();
    // Notes of causes past the kMaxNotes kept, since the last take.
    std::uint64_t not_kept() const { return not_kept_; }

  private:
    struct Record {
        const std::string* source;
        std::string gauge;
        std::string text;
        std::size_t prefix, subject;  // lengths of the text's parts
        std::uint64_t count = 0;      // in all
        std::uint64_t taken = 0;      // of them, taken already
        double first_tick = 0, last_tick = 0;
    };
    static constexpr std::size_t kSlots = 2 * kMaxNotes;  // open addressing, at most half full
    static constexpr std::int32_t kEmpty = -1;

    bool matches(const Record& r, const std::string* source, std::string_view prefix,
                 std::string_view subject, std::string_view suffix) const;
    Note note_of(const Record& r) const;

    std::vector<Record> records_;  // at most kMaxNotes, never moved once made
    std::array<std::int32_t, kSlots> slots_ = filled_slots();
    std::vector<std::size_t> pending_;  // records counted since the last take
    std::uint64_t not_kept_ = 0;

    static constexpr std::array<std::int32_t, kSlots> filled_slots() {
        std::array<std::int32_t, kSlots> a{};
        a.fill(kEmpty);
        return a;
    }
};

}  // namespace host
