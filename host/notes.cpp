/*
 * Keeps one counted record per cause, keyed by the source pointer and the three text parts. note()
 * hashes the key into a fixed slot table and probes linearly, counting a matching record or
 * appending a new one at the empty slot it stopped at. pending_ lists records counted since the
 * last take, in first-seen order; take() also marks their counts taken. Records are never removed,
 * so slot indices stay valid.
 */
#include "notes.h"

#include <functional>

namespace host {

namespace {

std::size_t hash_of(const std::string* source, std::string_view prefix, std::string_view subject,
                    std::string_view suffix) {
    std::size_t h = std::hash<std::string_view>{}(subject);
    // The suffix enters only by its length; matches() still compares the whole text.
    h ^= std::hash<const void*>{}(source) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<std::string_view>{}(prefix) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ (suffix.size() * 0x100000001b3ull);
}

}  // namespace

bool NoteLog::matches(const Record& r, const std::string* source, std::string_view prefix,
                      std::string_view subject, std::string_view suffix) const {
    const std::string_view text = r.text;
    // Comparing part lengths keeps "ab"+"c" apart from "a"+"bc"; the source compares by pointer,
    // not by alias.
    return r.source == source && r.prefix == prefix.size() && r.subject == subject.size() &&
           text.size() == prefix.size() + subject.size() + suffix.size() &&
           text.substr(0, r.prefix) == prefix && text.substr(r.prefix, r.subject) == subject &&
           text.substr(r.prefix + r.subject) == suffix;
}

void NoteLog::note(const std::string* source, std::string_view prefix, std::string_view subject,
                   std::string_view suffix, double tick) {
    std::size_t slot = hash_of(source, prefix, subject, suffix) % kSlots;
    // Records stop at kMaxNotes and there are twice as many slots, so the probe always reaches an
    // empty slot.
    for (; slots_[slot] != kEmpty; slot = (slot + 1) % kSlots) {
        Record& r = records_[static_cast<std::size_t>(slots_[slot])];
        if (!matches(r, source, prefix, subject, suffix)) continue;
        // count equal to taken means the record is not pending yet: at count 3 and taken 3 it is
        // queued once, and the next note sees 4 against 3.
        if (r.count == r.taken) pending_.push_back(static_cast<std::size_t>(slots_[slot]));
        ++r.count;
        r.last_tick = tick;
        return;
    }
    // Only new causes are refused here; known ones were already counted above.
    if (records_.size() == kMaxNotes) {
        ++not_kept_;
        return;
    }
    if (records_.empty()) {
        records_.reserve(kMaxNotes);
        pending_.reserve(kMaxNotes);
    }
    std::string text;
    text.reserve(prefix.size() + subject.size() + suffix.size());
    text.append(prefix).append(subject).append(suffix);
    records_.push_back({.source = source,
                        .gauge = source ? *source : std::string(),
                        .text = std::move(text),
                        .prefix = prefix.size(),
                        .subject = subject.size(),
                        .count = 1,
                        .taken = 0,
                        .first_tick = tick,
                        .last_tick = tick});
    slots_[slot] = static_cast<std::int32_t>(records_.size() - 1);
    pending_.push_back(records_.size() - 1);
}

Note NoteLog::note_of(const Record& r) const {
    return {r.text, r.gauge, r.count - r.taken, r.first_tick, r.last_tick};
}

std::vector<Note> NoteLog::peek() const {
    std::vector<Note> out;
    out.reserve(pending_.size());
    for (const std::size_t i : pending_) out.push_back(note_of(records_[i]));
    return out;
}

std::vector<Note> NoteLog::take() {
    std::vector<Note> out = peek();
    for (const std::size_t i : pending_) records_[i].taken = records_[i].count;
    pending_.clear();
    not_kept_ = 0;
    return out;
}

}  // namespace host
