// The host's services as a module sees them, through the services table: named variables, the
// calculator and panel windows.

#include "gauge_test.h"
#include "report.h"

namespace {

// A host with a call into a module in progress, so the services table acts on it.
struct ServiceHost {
    // Members start in order: the host, then a CallScope marking a call into a module in progress,
    // then the services table, which acts on that host while the scope lives; destruction runs in
    // reverse, so the call ends before the host goes.
    host::Host h;
    host::Host::CallScope scope{h};
    PANELS& panels = *host::Host::services();
};

TEST(NamedVariables, AreNumberedFromOneAndUnknownNamesAndIdsReachNone) {
    ServiceHost sh;
    host::Host& h = sh.h;
    PANELS& p = sh.panels;
    // set_named returns the variable's id, numbered from 1 in the order names are first
    // registered.
    EXPECT_EQ(h.variables().set_named("var_a", 1), 1);
    EXPECT_EQ(h.variables().set_named("var_perillatrim", 5), 2);
    EXPECT_EQ(h.variables().set_named("var_a", 4), 1);  // set again, not registered again
    EXPECT_EQ(p.check_named_variable("var_a"), 1);
    EXPECT_EQ(p.check_named_variable("var_perillatrim"), 2);
    // Unknown names and a null name both answer -1.
    EXPECT_EQ(p.check_named_variable("var_unknown"), -1);
    EXPECT_EQ(p.check_named_variable(nullptr), -1);
    const std::int32_t number = p.get_units_enum("number");
    EXPECT_GT(number, 0);
    EXPECT_EQ(p.get_named_variable_typed_value(2, number), 5);
    // Id 0, negative ids and ids past the last registered all read as 0.
    for (const std::int32_t id : {-1, 0, 3})
        EXPECT_EQ(p.get_named_variable_typed_value(id, number), 0) << id;
    // Writes to those ids change nothing, but each is still logged.
    for (const std::int32_t id : {-1, 0, 3}) p.set_named_variable_value(id, 9);
    p.set_named_variable_value(1, 3);
    EXPECT_EQ(h.variables().named_value(1), 3);
    EXPECT_EQ(h.variables().named_value(2), 5);
    EXPECT_EQ(h.variables().named_value(0), std::nullopt);
    const auto log = h.take_events();
    // Four writes are logged: the three refused ones without a name, then the one to var_a.
    ASSERT_EQ(log.named_writes.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(log.named_writes[i].name, "") << i;  // refused
    EXPECT_EQ(log.named_writes[3].name, "var_a");
    EXPECT_EQ(log.notes.size(), 6u);  // three refused reads, three refused writes
}

// A module's id static is 0 until its first lookup: a write with it must not land on the first
// variable registered, whether or not one exists yet.
TEST(NamedVariables, AWriteToIdZeroIsRefusedAndNotedBeforeAndAfterARegistration) {
    ServiceHost sh;
    host::Host& h = sh.h;
    PANELS& p = sh.panels;
    // Refused while nothing is registered, and refused again after var_perillatrim becomes id 1,
    // which keeps its 0.
    p.set_named_variable_value(0, 1);
    h.variables().set_named("var_perillatrim", 0);
    p.set_named_variable_value(0, 1);
    EXPECT_EQ(h.variables().named_value(1), 0);
    const auto log = h.take_events();
    ASSERT_EQ(log.named_writes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(log.named_writes[i].id, 0) << i;
        EXPECT_EQ(log.named_writes[i].name, "") << i;
    }
    // The same refusal twice is one note, counted.
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0].text,
              "set_named_variable_value: no named variable has id 0; nothing written");
    EXPECT_EQ(log.notes[0].count, 2u);
    // In the JSON a refused write's name is null, and the two identical writes fold into one entry
    // with a count of 2.
    EXPECT_NE(
        host::events_json(log).find(R"("named_writes":[{"id":0,"name":null,"value":1,"count":2}])"),
        std::string::npos)
        << host::events_json(log);
}

TEST(Calculator, EvaluatesSimulationVariablesAndWritesOnlyTheGivenResults) {
    ServiceHost sh;
    host::Host& h = sh.h;
    PANELS& p = sh.panels;
    // Stored in upper case and looked up below in mixed case, so the A: lookup ignores case.
    h.variables().set_simvar("ELECTRICAL TOTAL LOAD AMPS", 12.75);
    double f = -1;
    std::int32_t i = -1;
    const char* s = nullptr;
    // All three results are written: the double, the int truncated from 12.75 to 12, and the value
    // as text.
    EXPECT_EQ(p.execute_calculator_code("(A:Electrical total load amps, amps)", &f, &i, &s), TRUE);
    EXPECT_EQ(f, 12.75);
    EXPECT_EQ(i, 12);
    EXPECT_STREQ(s, "12.75");
    // Spaces inside and around the parentheses are accepted, and null result pointers are simply
    // left unwritten.
    EXPECT_EQ(p.execute_calculator_code(" ( A:Electrical total load amps , amps ) ", &f, nullptr,
                                        nullptr),
              TRUE);
}

TEST(Calculator, LeavesTheResultUntouchedWhenItCannotEvaluate) {
    ServiceHost sh;
    host::Host& h = sh.h;
    PANELS& p = sh.panels;
    // Unset simulation variables, L: variables, arithmetic, empty code and an empty name each
    // fail.
    for (const char* code : {"(A:NOT SET, amps)", "(L:var, number)", "1 2 +", "", "(A:, amps)"}) {
        double f = 42;
        EXPECT_EQ(p.execute_calculator_code(code, &f, nullptr, nullptr), FALSE) << code;
        EXPECT_EQ(f, 42) << code;
    }
    double f = 42;
    EXPECT_EQ(p.execute_calculator_code(nullptr, &f, nullptr, nullptr), FALSE);
    // A replaced calculator service that refuses makes the call fail even for a set variable, and
    // the result stays as it was.
    h.calculator_service = [](const char*, double*, std::int32_t*, const char**) { return FALSE; };
    h.variables().set_simvar("X", 1);
    EXPECT_EQ(p.execute_calculator_code("(A:X, number)", &f, nullptr, nullptr), FALSE);
    EXPECT_EQ(f, 42);
}

TEST(PanelWindows, KeepAStatePerIdentAndLogEveryCall) {
    ServiceHost sh;
    host::Host& h = sh.h;
    PANELS& p = sh.panels;
    // Toggling an ident that was never opened opens it; a second toggle closes it.
    EXPECT_EQ(p.panel_window_toggle(1007), TRUE);
    EXPECT_TRUE(h.window_open(1007));
    p.panel_window_toggle(1007);
    EXPECT_FALSE(h.window_open(1007));
    // Opening twice leaves the window open; open does not toggle.
    p.panel_window_open_ident(25);
    p.panel_window_open_ident(25);
    EXPECT_TRUE(h.window_open(25));
    p.panel_window_close_ident(25);
    EXPECT_FALSE(h.window_open(25));
    // From here on the replaced service refuses every window call.
    h.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(p.panel_window_open_ident(25), FALSE);
    EXPECT_FALSE(h.window_open(25));  // a refused call changes nothing
    const auto calls = h.take_events().window_calls;
    // Six calls are logged, the refused one among them: two toggles, two opens, the close and the
    // refused open.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].call, host::WindowCallKind::Toggle);
    EXPECT_EQ(calls[4].call, host::WindowCallKind::Close);
    EXPECT_EQ(calls[5].result, FALSE);
}

// With no CallScope, the services table answers FALSE or -1 and records nothing on any host.
TEST(Services, OutsideAnyHostCallAnswerZeroAndTouchNoHost) {
    host::Host h;
    PANELS& p = *host::Host::services();
    EXPECT_EQ(p.panel_window_toggle(1007), FALSE);
    EXPECT_FALSE(h.window_open(1007));
    p.trigger_key_event(0x10000, 1);
    EXPECT_EQ(p.check_named_variable("var"), -1);
    EXPECT_TRUE(h.take_events().key_events.empty());
}

}  // namespace
