// The thread's call record: marks nest and restore, the watchdog's counter is odd exactly while a
// call into a module is in progress, and a service called through the table is marked while it
// runs.

#include "call_site.h"

#include <algorithm>
#include <list>

#include "gauge_test.h"

namespace {

// Call opens a mark naming a callback, Read opens one naming what is being read, and End closes
// the innermost open mark.
enum class Step { Call, Read, End };

struct NestingCase {
    const char* name;
    std::vector<Step> steps;
};

// After every step this checks two things: in_call matches whether any open mark is a call, and
// the counter changed exactly when a call mark opened or closed.
TEST(CallRecord, CountsACallInProgressThroughEveryNesting) {
    const NestingCase cases[] = {
        {"one call", {Step::Call, Step::End}},
        {"one read", {Step::Read, Step::End}},
        {"a read within a call", {Step::Call, Step::Read, Step::End, Step::End}},
        {"a call within a read", {Step::Read, Step::Call, Step::End, Step::End}},
        {"a call within a call", {Step::Call, Step::Call, Step::End, Step::End}},
        {"call, read, call, unwound",
         {Step::Call, Step::Read, Step::Call, Step::End, Step::End, Step::End}},
        {"calls one after another", {Step::Call, Step::End, Step::Call, Step::End}},
    };
    host::CallRecord& record = host::this_thread_calls();
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case relies on the one before having closed all its marks.
        ASSERT_FALSE(record.in_call());
        // A list never relocates its elements, so each mark stays where it was built until
        // pop_back destroys it, innermost first.
        std::list<host::CallMark> marks;  // innermost last
        std::vector<bool> calls;          // whether each open mark is a call
        for (const Step step : c.steps) {
            const std::uint64_t before = record.calls.load();
            bool moved = false;
            if (step == Step::End) {
                // Closing a call mark must move the counter; closing a read mark must leave it
                // alone.
                moved = calls.back();
                marks.pop_back();
                calls.pop_back();
            } else {
                const bool call = step == Step::Call;
                marks.emplace_back(host::CallSite{.module = "M",
                                                  .callback = call ? "update_routine" : nullptr,
                                                  .reading = call ? nullptr : "the gauge list"});
                calls.push_back(call);
                moved = call;
            }
            const bool calling = std::find(calls.begin(), calls.end(), true) != calls.end();
            EXPECT_EQ(record.in_call(), calling);
            EXPECT_EQ(record.calls.load() != before, moved);
        }
        EXPECT_EQ(record.module.load(), nullptr);  // every mark restored the one before
    }
}

TEST(CallRecord, MarksTheServiceAModuleCalledWhileItRuns) {
    host::Host h;
    // The scope keeps a callback marked for the rest of the test, so the service call below
    // happens during a module call.
    const host::Host::CallScope scope(h, {.module = "M", .callback = "update_routine"});
    const char* during = nullptr;
    // The replacement service records which service name the thread's record shows while it is
    // running.
    h.calculator_service = [&](const char*, double*, std::int32_t*, const char**) {
        during = host::this_thread_calls().service.load();
        return TRUE;
    };
    double value = 0;
    // The call goes through the services() table rather than straight to calculator_service, so
    // the table's marking is what gets tested.
    host::Host::services()->execute_calculator_code("(A:X, number)", &value, nullptr, nullptr);
    EXPECT_STREQ(during, "execute_calculator_code");
    // Afterwards the service mark is cleared, but the callback mark from the enclosing scope is
    // still in place.
    EXPECT_EQ(host::this_thread_calls().service.load(), nullptr);
    EXPECT_STREQ(host::this_thread_calls().callback.load(), "update_routine");
}

}  // namespace
