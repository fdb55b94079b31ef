/*
 * Records which host variables the modules read by putting wrapper functions in place of three
 * entries of the host's services table. The wrappers are static and take no context, so they reach
 * the live recorder's sets and counters through file-level pointers. The constructor sets those
 * pointers, saves the original entries and installs the wrappers. The destructor puts the
 * originals back and clears the pointers. Every wrapper records through note and then calls the
 * saved original with the same arguments.
 */
#include "read_recorder.h"

#include <stdexcept>

#include "host.h"

namespace panelrun {

namespace {

// These are set by the constructor before the wrappers go into the table, and cleared by the
// destructor only after the original entries are back.
ReadRecorder* g_recorder = nullptr;
std::set<std::uint32_t>* g_tokens = nullptr;
ReadRecorder::Names* g_named = nullptr;
ReadRecorder::Names* g_simvars = nullptr;
std::uint64_t* g_changes = nullptr;
std::uint64_t* g_not_kept = nullptr;

// Trims spaces and tabs only, and a text that is all blanks gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Adds the value once, within the cap; a value already there costs a search and nothing else.
template <class Set, class Value>
void note(Set* set, const Value& value) {
    // The duplicate check comes before the cap, so a value already recorded is never counted as
    // not kept.
    if (set == nullptr || set->find(value) != set->end()) return;
    if (set->size() >= ReadRecorder::kMaxEach) {
        ++*g_not_kept;
        return;
    }
    set->emplace(value);
    ++*g_changes;
}

}  // namespace

std::string_view simvar_of(std::string_view code) {
    const std::string_view text = trim(code);
    // For example, " (A: NAME , knots) " trims to "(A: NAME , knots)". That gives an inner text of
    // "A: NAME , knots" and a rest of ": NAME , knots", and the name is cut before the comma as
    // "NAME". "(A:NAME)" has no comma, so it gives an empty view.
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return {};
    const std::string_view inner = trim(text.substr(1, text.size() - 2));
    if (inner.size() < 2 || inner[0] != 'A') return {};
    const std::string_view rest = trim(inner.substr(1));
    if (rest.empty() || rest[0] != ':') return {};
    const auto comma = rest.find(',');
    if (comma == std::string_view::npos) return {};
    return trim(rest.substr(1, comma - 1));
}

struct ReadRecorder::Entries {
    static inline decltype(PANELS::lookup_var) lookup_var = nullptr;
    static inline decltype(PANELS::check_named_variable) check_named_variable = nullptr;
    static inline decltype(PANELS::execute_calculator_code) execute_calculator_code = nullptr;

    static void FSAPI recorded_lookup_var(MODULE_VAR* var) {
        // A token of 0 is passed on but not recorded.
        if (var != nullptr && var->id != 0) note(g_tokens, var->id);
        lookup_var(var);
    }
    static std::int32_t FSAPI recorded_check_named_variable(const char* name) {
        if (name != nullptr) note(g_named, std::string_view(name));
        return check_named_variable(name);
    }
    static BOOL FSAPI recorded_execute_calculator_code(const char* code, double* f, std::int32_t* i,
                                                       const char** s) {
        if (code != nullptr)
            if (const std::string_view name = simvar_of(code); !name.empty()) note(g_simvars, name);
        return execute_calculator_code(code, f, i, s);
    }
};

ReadRecorder::ReadRecorder() {
    // A second recorder throws before it touches the globals or the table.
    if (g_recorder != nullptr) throw std::logic_error("one ReadRecorder at a time");
    g_recorder = this;
    g_tokens = &tokens_;
    g_named = &named_;
    g_simvars = &simvars_;
    g_changes = &changes_;
    g_not_kept = &not_kept_;
    // The originals are saved before being replaced, so each wrapper can forward to them and the
    // destructor can restore them.
    PANELS* table = host::Host::services();
    Entries::lookup_var = table->lookup_var;
    Entries::check_named_variable = table->check_named_variable;
    Entries::execute_calculator_code = table->execute_calculator_code;
    table->lookup_var = Entries::recorded_lookup_var;
    table->check_named_variable = Entries::recorded_check_named_variable;
    table->execute_calculator_code = Entries::recorded_execute_calculator_code;
}

ReadRecorder::~ReadRecorder() {
    PANELS* table = host::Host::services();
    // The original entries are restored first, and the globals are cleared after that.
    table->lookup_var = Entries::lookup_var;
    table->check_named_variable = Entries::check_named_variable;
    table->execute_calculator_code = Entries::execute_calculator_code;
    g_recorder = nullptr;
    g_tokens = nullptr;
    g_named = nullptr;
    g_simvars = nullptr;
    g_changes = nullptr;
    g_not_kept = nullptr;
}

}  // namespace panelrun
