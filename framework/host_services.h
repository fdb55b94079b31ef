// The host's panel services. The host writes a pointer to its PANELS table into the module's
// ImportTable after loading the module; every call a module makes to the host goes through it.
#pragma once

#include <cstdint>

#include "gauge_model.h"

struct PANELS {
    // Element-list services: the default gauge routines forward to these with a root element.
    BOOL(FSAPI* element_list_query)(ELEMENT_HEADER* root);
    BOOL(FSAPI* element_list_install)(ELEMENT_HEADER* root, void* resource_handle);
    BOOL(FSAPI* element_list_initialize)(ELEMENT_HEADER* root);
    BOOL(FSAPI* element_list_update)(ELEMENT_HEADER* root);
    BOOL(FSAPI* element_list_generate)(ELEMENT_HEADER* root, std::uint32_t phase);
    BOOL(FSAPI* element_list_plot)(ELEMENT_HEADER* root);
    BOOL(FSAPI* element_list_erase)(ELEMENT_HEADER* root);
    BOOL(FSAPI* element_list_kill)(ELEMENT_HEADER* root);

    // Fills the record's current value for its token (as a double, or an int32 for the tokens
    // the host delivers as integers).
    void(FSAPI* lookup_var)(MODULE_VAR* var);

    void(FSAPI* trigger_key_event)(std::uint32_t event_id, std::uint32_t value);

    BOOL(FSAPI* panel_window_toggle)(std::uint32_t ident);
    BOOL(FSAPI* panel_window_open_ident)(std::uint32_t ident);
    BOOL(FSAPI* panel_window_close_ident)(std::uint32_t ident);

    // Named variables: the id of an existing variable, or -1.
    std::int32_t(FSAPI* check_named_variable)(const char* name);
    double(FSAPI* get_named_variable_typed_value)(std::int32_t id, std::int32_t units);
    void(FSAPI* set_named_variable_value)(std::int32_t id, double value);
    std::int32_t(FSAPI* get_units_enum)(const char* units_name);

    // Evaluates a calculator expression; writes each non-null result pointer on success.
    BOOL(FSAPI* execute_calculator_code)
    (const char* code, double* float_result, std::int32_t* int_result, const char** string_result);
};

static_assert(sizeof(PANELS) == 18 * sizeof(void*));
