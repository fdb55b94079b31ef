// The PANELS table handed to every module, and the services behind it. Each entry acts on the host
// whose call into a module is in progress; a service called outside any host call is reported
// and answers 0.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "conversions.h"
#include "host.h"
#include "json.h"

namespace host {

namespace {

constexpr char kQuery[] = "element_list_query";
constexpr char kInstall[] = "element_list_install";
constexpr char kInitialize[] = "element_list_initialize";
constexpr char kUpdate[] = "element_list_update";
constexpr char kGenerate[] = "element_list_generate";
constexpr char kPlot[] = "element_list_plot";
constexpr char kErase[] = "element_list_erase";
constexpr char kKill[] = "element_list_kill";

// The NAME of an expression "(A:NAME, UNITS)", blanks around each part allowed; nothing for any
// other expression.
std::optional<std::string_view> simvar_name(std::string_view code) {
    const auto trim = [](std::string_view t) {
        const auto first = t.find_first_not_of(" \t");
        if (first == std::string_view::npos) return std::string_view();
        return t.substr(first, t.find_last_not_of(" \t") - first + 1);
    };
    code = trim(code);
    if (code.size() < 2 || code.front() != '(' || code.back() != ')') return std::nullopt;
    code = trim(code.substr(1, code.size() - 2));
    if (code.empty() || code.front() != 'A') return std::nullopt;
    code = trim(code.substr(1));
    if (code.empty() || code.front() != ':') return std::nullopt;
    const auto comma = code.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim(code.substr(1, comma - 1));
    const std::string_view units = trim(code.substr(comma + 1));
    const auto nested = [](std::string_view t) { return t.find_first_of("(),") != t.npos; };
    if (name.empty() || units.empty() || nested(name) || nested(units)) return std::nullopt;
    return name;
}

// A number's decimal digits, written without allocating.
class Decimal {
  public:
    explicit Decimal(std::int32_t n)
        : end_(std::to_chars(digits_, digits_ + sizeof digits_, n).ptr) {}
    std::string_view view() const { return {digits_, static_cast<std::size_t>(end_ - digits_)}; }

  private:
    char digits_[12];
    char* end_;
};

// A service as the table holds it: F, with the thread's call record marking it as inside the
// service Name while it runs (call_site.h).
template <const char* Name, auto F>
struct Marked;
template <const char* Name, class R, class... Args, R(FSAPI* F)(Args...)>
struct Marked<Name, F> {
    static R FSAPI call(Args... args) {
        const ServiceMark mark(Name);
        return F(args...);
    }
};

constexpr char kLookupVar[] = "lookup_var";
constexpr char kTriggerKeyEvent[] = "trigger_key_event";
constexpr char kWindowToggle[] = "panel_window_toggle";
constexpr char kWindowOpen[] = "panel_window_open_ident";
constexpr char kWindowClose[] = "panel_window_close_ident";
constexpr char kCheckNamed[] = "check_named_variable";
constexpr char kGetNamed[] = "get_named_variable_typed_value";
constexpr char kSetNamed[] = "set_named_variable_value";
constexpr char kUnitsEnum[] = "get_units_enum";
constexpr char kCalculator[] = "execute_calculator_code";

}  // namespace

struct Host::Services {
    static PANELS table;

    static Host* current(const char* service) {
        Host* h = Host::active();
        if (h == nullptr)
            std::fprintf(stderr, "panel host: %s called outside a host call\n", service);
        return h;
    }

    // The element-list services only record their call: each gauge's own work is done by the
    // host from that gauge's element list, so a call with another gauge's root (which the
    // default gauge routines make) changes nothing.
    static BOOL element_list(const char* service, ELEMENT_HEADER* root) {
        Host* h = current(service);
        if (h == nullptr) return FALSE;
        h->state_.record_element_list_call(service, root);
        return TRUE;
    }
    template <const char* Name>
    static BOOL FSAPI element_list(ELEMENT_HEADER* root) {
        return element_list(Name, root);
    }
    static BOOL FSAPI element_list_install(ELEMENT_HEADER* root, void*) {
        return element_list(kInstall, root);
    }
    static BOOL FSAPI element_list_generate(ELEMENT_HEADER* root, std::uint32_t) {
        return element_list(kGenerate, root);
    }

    static void FSAPI lookup_var(MODULE_VAR* var) {
        Host* h = current("lookup_var");
        if (h != nullptr && var != nullptr) h->state_.resolve(*var, false);
    }

    static void FSAPI trigger_key_event(std::uint32_t id, std::uint32_t value) {
        if (Host* h = current("trigger_key_event")) h->state_.key_event(id, value);
    }

    // The host's own window model answers unless a test replaced it; a refused call changes no
    // state. Every call is logged with its result.
    static BOOL window_call(const char* service, WindowCallKind kind, std::uint32_t ident) {
        Host* h = current(service);
        if (h == nullptr) return FALSE;
        const BOOL result = h->window_service ? h->window_service(kind, ident) : TRUE;
        if (result != FALSE) h->state_.apply(kind, ident);
        h->state_.window_call(kind, ident, result);
        return result;
    }
    static BOOL FSAPI panel_window_toggle(std::uint32_t ident) {
        return window_call("panel_window_toggle", WindowCallKind::Toggle, ident);
    }
    static BOOL FSAPI panel_window_open_ident(std::uint32_t ident) {
        return window_call("panel_window_open_ident", WindowCallKind::Open, ident);
    }
    static BOOL FSAPI panel_window_close_ident(std::uint32_t ident) {
        return window_call("panel_window_close_ident", WindowCallKind::Close, ident);
    }

    static std::int32_t FSAPI check_named_variable(const char* name) {
        Host* h = current("check_named_variable");
        if (h == nullptr || name == nullptr) return -1;
        return h->state_.variables().named_id(name);
    }

    // Values are held as numbers in the units the gauges ask for: the units id selects no
    // conversion.
    static double FSAPI get_named_variable_typed_value(std::int32_t id, std::int32_t) {
        Host* h = current("get_named_variable_typed_value");
        if (h == nullptr) return 0.0;
        const auto value = h->state_.variables().named_value(id);
        if (!value) {
            h->state_.note("get_named_variable_typed_value: no named variable has id ",
                           Decimal(id).view());
            return 0;
        }
        return *value;
    }

    static void FSAPI set_named_variable_value(std::int32_t id, double value) {
        Host* h = current("set_named_variable_value");
        if (h == nullptr) return;
        Variables& variables = h->state_.variables();
        const std::string* name = variables.named_name(id);
        h->state_.named_write(id, name, value);
        if (!variables.set_named(id, value))
            h->state_.note("set_named_variable_value: no named variable has id ",
                           Decimal(id).view(), "; nothing written");
    }

    // Units the host knows, numbered from 1.
    static std::int32_t FSAPI get_units_enum(const char* units) {
        static const char* const known[] = {"number",  "bool", "percent", "feet", "knots",
                                            "degrees", "amps", "volts",   "inHg", "rpm"};
        Host* h = current("get_units_enum");
        if (h == nullptr || units == nullptr) return -1;
        for (std::size_t i = 0; i < std::size(known); ++i)
            if (std::strcmp(units, known[i]) == 0) return static_cast<std::int32_t>(i + 1);
        h->state_.note("get_units_enum: unknown units \"", units, "\"");
        return -1;
    }

    // Evaluates "(A:NAME, UNITS)" from the simulation variables a script set. Anything else, or a
    // variable never set, is not evaluated: the result pointers are left untouched and FALSE
    // returned.
    static BOOL FSAPI execute_calculator_code(const char* code, double* f, std::int32_t* i,
                                              const char** s) {
        Host* h = current("execute_calculator_code");
        if (h == nullptr) return FALSE;
        if (h->calculator_service) return h->calculator_service(code, f, i, s);
        const std::optional<std::string_view> name = code ? simvar_name(code) : std::nullopt;
        if (!name) {
            h->state_.note("execute_calculator_code: cannot evaluate \"", code ? code : "", "\"");
            return FALSE;
        }
        const auto value = h->state_.variables().simvar(*name);
        if (!value) {
            h->state_.note("execute_calculator_code: simulation variable \"", *name,
                           "\" is not set");
            return FALSE;
        }
        if (f) *f = *value;
        if (i) *i = truncate_to_i32(*value);
        if (s) {
            std::string& text = h->state_.calculator_text();
            text = json::number(*value);
            *s = text.c_str();
        }
        return TRUE;
    }
};

PANELS Host::Services::table = {
    .element_list_query = Marked<kQuery, element_list<kQuery>>::call,
    .element_list_install = Marked<kInstall, element_list_install>::call,
    .element_list_initialize = Marked<kInitialize, element_list<kInitialize>>::call,
    .element_list_update = Marked<kUpdate, element_list<kUpdate>>::call,
    .element_list_generate = Marked<kGenerate, element_list_generate>::call,
    .element_list_plot = Marked<kPlot, element_list<kPlot>>::call,
    .element_list_erase = Marked<kErase, element_list<kErase>>::call,
    .element_list_kill = Marked<kKill, element_list<kKill>>::call,
    .lookup_var = Marked<kLookupVar, lookup_var>::call,
    .trigger_key_event = Marked<kTriggerKeyEvent, trigger_key_event>::call,
    .panel_window_toggle = Marked<kWindowToggle, panel_window_toggle>::call,
    .panel_window_open_ident = Marked<kWindowOpen, panel_window_open_ident>::call,
    .panel_window_close_ident = Marked<kWindowClose, panel_window_close_ident>::call,
    .check_named_variable = Marked<kCheckNamed, check_named_variable>::call,
    .get_named_variable_typed_value = Marked<kGetNamed, get_named_variable_typed_value>::call,
    .set_named_variable_value = Marked<kSetNamed, set_named_variable_value>::call,
    .get_units_enum = Marked<kUnitsEnum, get_units_enum>::call,
    .execute_calculator_code = Marked<kCalculator, execute_calculator_code>::call,
};

PANELS* Host::services() {
    return &Services::table;
}

}  // namespace host
