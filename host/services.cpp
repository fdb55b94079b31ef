// The PANELS table handed to every module. Each entry forwards to the host whose call into the
// module is in progress; a service called outside any host call is reported and answers 0.
#include <cstdio>

#include "host.h"

namespace host {

namespace {

Host* current(const char* service) {
    Host* h = Host::active();
    if (h == nullptr) std::fprintf(stderr, "panel host: %s called outside a host call\n", service);
    return h;
}

template <const char* Name>
BOOL FSAPI element_list(ELEMENT_HEADER* root) {
    Host* h = current(Name);
    return h ? h->element_list_service(Name, root) : FALSE;
}

constexpr char kQuery[] = "element_list_query";
constexpr char kInstall[] = "element_list_install";
constexpr char kInitialize[] = "element_list_initialize";
constexpr char kUpdate[] = "element_list_update";
constexpr char kGenerate[] = "element_list_generate";
constexpr char kPlot[] = "element_list_plot";
constexpr char kErase[] = "element_list_erase";
constexpr char kKill[] = "element_list_kill";

BOOL FSAPI element_list_install(ELEMENT_HEADER* root, void*) {
    Host* h = current(kInstall);
    return h ? h->element_list_service(kInstall, root) : FALSE;
}
BOOL FSAPI element_list_generate(ELEMENT_HEADER* root, std::uint32_t) {
    Host* h = current(kGenerate);
    return h ? h->element_list_service(kGenerate, root) : FALSE;
}
void FSAPI lookup_var(MODULE_VAR* var) {
    if (Host* h = current("lookup_var")) h->lookup_var(var);
}
void FSAPI trigger_key_event(std::uint32_t id, std::uint32_t value) {
    if (Host* h = current("trigger_key_event")) h->trigger_key_event(id, value);
}
BOOL FSAPI panel_window_toggle(std::uint32_t ident) {
    Host* h = current("panel_window_toggle");
    return h ? h->window_call(WindowCallKind::Toggle, ident) : FALSE;
}
BOOL FSAPI panel_window_open_ident(std::uint32_t ident) {
    Host* h = current("panel_window_open_ident");
    return h ? h->window_call(WindowCallKind::Open, ident) : FALSE;
}
BOOL FSAPI panel_window_close_ident(std::uint32_t ident) {
    Host* h = current("panel_window_close_ident");
    return h ? h->window_call(WindowCallKind::Close, ident) : FALSE;
}
std::int32_t FSAPI check_named_variable(const char* name) {
    Host* h = current("check_named_variable");
    return h ? h->check_named_variable(name) : -1;
}
double FSAPI get_named_variable_typed_value(std::int32_t id, std::int32_t units) {
    Host* h = current("get_named_variable_typed_value");
    return h ? h->get_named_variable(id, units) : 0.0;
}
void FSAPI set_named_variable_value(std::int32_t id, double value) {
    if (Host* h = current("set_named_variable_value")) h->set_named_variable(id, value);
}
std::int32_t FSAPI get_units_enum(const char* units) {
    Host* h = current("get_units_enum");
    return h ? h->get_units_enum(units) : -1;
}
BOOL FSAPI execute_calculator_code(const char* code, double* f, std::int32_t* i, const char** s) {
    Host* h = current("execute_calculator_code");
    return h ? h->execute_calculator_code(code, f, i, s) : FALSE;
}

PANELS table = {
    .element_list_query = element_list<kQuery>,
    .element_list_install = element_list_install,
    .element_list_initialize = element_list<kInitialize>,
    .element_list_update = element_list<kUpdate>,
    .element_list_generate = element_list_generate,
    .element_list_plot = element_list<kPlot>,
    .element_list_erase = element_list<kErase>,
    .element_list_kill = element_list<kKill>,
    .lookup_var = lookup_var,
    .trigger_key_event = trigger_key_event,
    .panel_window_toggle = panel_window_toggle,
    .panel_window_open_ident = panel_window_open_ident,
    .panel_window_close_ident = panel_window_close_ident,
    .check_named_variable = check_named_variable,
    .get_named_variable_typed_value = get_named_variable_typed_value,
    .set_named_variable_value = set_named_variable_value,
    .get_units_enum = get_units_enum,
    .execute_calculator_code = execute_calculator_code,
};

}  // namespace

PANELS* Host::services() {
    return &table;
}

}  // namespace host
