// The host's logs are bounded and count repeats: a run of identical entries is one entry with a
// count, what falls off a full log is counted, and a note is one record per gauge and cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events.h"
#include "notes.h"
#include "report.h"

namespace {

using host::KeyEvent;

struct RunCase {
    const char* name;
    std::vector<std::uint32_t> ids;  // key events in order, value 0
    std::vector<std::pair<std::uint32_t, std::uint64_t>> runs;
    std::uint64_t not_kept;
};

// n events, 1 and 2 in turn: n runs.
std::vector<std::uint32_t> alternating(std::size_t n) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(i % 2 ? 2 : 1);
    return out;
}

TEST(RunLog, CountsIdenticalConsecutiveEntriesAndWhatFallsOff) {
    const RunCase cases[] = {
        {"empty", {}, {}, 0},
        {"one", {1}, {{1, 1}}, 0},
        {"a run", {1, 1, 1}, {{1, 3}}, 0},
        {"runs apart", {1, 1, 2, 1}, {{1, 2}, {2, 1}, {1, 1}}, 0},
    };
    for (const RunCase& c : cases) {
        host::RunLog<KeyEvent> log;
        for (const std::uint32_t id : c.ids) log.push({id, 0});
        const host::LogEntries<KeyEvent> taken = log.take();
        std::vector<std::pair<std::uint32_t, std::uint64_t>> runs;
        for (const auto& r : taken.runs()) runs.emplace_back(r.entry.id, r.count);
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_EQ(taken.not_kept(), c.not_kept) << c.name;
        // Read as a list it is every entry as it came.
        std::vector<std::uint32_t> ids;
        for (const KeyEvent& k : taken) ids.push_back(k.id);
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(taken.size(), c.ids.size()) << c.name;
        EXPECT_TRUE(log.take().empty()) << c.name;  // taking starts it anew
    }
}

TEST(RunLog, AFullLogDropsItsOldestRunsAndCountsTheirEntries) {
    host::RunLog<KeyEvent> log;
    log.push({7, 0});
    log.push({7, 0});  // the oldest run, two entries
    const std::vector<std::uint32_t> ids = alternating(host::kLogRuns);
    for (const std::uint32_t id : ids) log.push({id, 0});
    const auto taken = log.take();
    EXPECT_EQ(taken.runs().size(), host::kLogRuns);
    EXPECT_EQ(taken.not_kept(), 2u);
    EXPECT_EQ(taken.front().id, 1u);
    EXPECT_EQ(taken.back().id, 2u);
    host::EventLog events;
    events.key_events = taken;
    EXPECT_EQ(host::not_kept_lines(events),
              std::vector<std::string>{"2 earlier key events not kept"});
    // A run goes on after a take as a new run: its count is what came since.
    log.push({1, 0});
    log.push({1, 0});
    EXPECT_EQ(log.take().runs().at(0).count, 2u);
}

struct NoteCall {
    const std::string* source;
    const char* subject;
    double tick;
};

TEST(NoteLog, OneRecordPerGaugeAndCauseCountedWithTheTicksSeen) {
    const std::string a = "A", b = "B";
    host::NoteLog notes;
    const NoteCall calls[] = {
        {&a, "x", 1}, {&a, "x", 2}, {&b, "x", 3}, {&a, "y", 4}, {&a, "x", 5}, {nullptr, "x", 6},
    };
    for (const NoteCall& c : calls) notes.note(c.source, "missing \"", c.subject, "\"", c.tick);
    struct Expected {
        std::string gauge, text;
        std::uint64_t count;
        double first, last;
    };
    const Expected expected[] = {
        {"A", "missing \"x\"", 3, 1, 5},
        {"B", "missing \"x\"", 1, 3, 3},
        {"A", "missing \"y\"", 1, 4, 4},
        {"", "missing \"x\"", 1, 6, 6},
    };
    const std::vector<host::Note> taken = notes.take();
    ASSERT_EQ(taken.size(), std::size(expected));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].gauge, expected[i].gauge) << i;
        EXPECT_EQ(taken[i].text, expected[i].text) << i;
        EXPECT_EQ(taken[i].count, expected[i].count) << i;
        EXPECT_EQ(taken[i].first_tick, expected[i].first) << i;
        EXPECT_EQ(taken[i].last_tick, expected[i].last) << i;
    }
    // After a take, only what came since, counted since; the first tick stays the first seen.
    EXPECT_TRUE(notes.take().empty());
    notes.note(&a, "missing \"", "y", "\"", 9);
    notes.note(&a, "missing \"", "y", "\"", 10);
    const auto again = notes.take();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].count, 2u);
    EXPECT_EQ(again[0].first_tick, 4);
    EXPECT_EQ(again[0].last_tick, 10);
}

// Past the notes kept, new causes are counted as not kept while the kept ones go on counting.
TEST(NoteLog, KeepsAtMostItsCapAndCountsTheRest) {
    host::NoteLog notes;
    for (std::size_t i = 0; i < host::kMaxNotes + 3; ++i)
        notes.note(nullptr, "id ", std::to_string(i), "", 0);
    notes.note(nullptr, "id ", "0", "", 1);
    EXPECT_EQ(notes.not_kept(), 3u);
    const auto taken = notes.take();
    EXPECT_EQ(taken.size(), host::kMaxNotes);
    EXPECT_EQ(taken.front().count, 2u);
    EXPECT_EQ(notes.not_kept(), 0u);  // counted since the last take
    for (std::size_t i = 0; i < 5; ++i)
        notes.note(nullptr, "id ", "new" + std::to_string(i), "", 2);
    EXPECT_EQ(notes.not_kept(), 5u);
}

}  // namespace
