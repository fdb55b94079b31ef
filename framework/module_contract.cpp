/*
 * Defines the ImportTable the host fills, empty module init and deinit, an entry routine that only
 * reports success, and the seven default gauge routines. Each default routine reaches the host
 * through panels() with the first root element of the module's first gauge, so none may run before
 * the host has written its services table into ImportTable.
 */
#include "module_contract.h"

// The services pointer starts null and stays so until the host writes it after loading the module.
GAUGESIMPORT ImportTable = {
    .PANELSentry = {.fnid = PANELS_IMPORT_ID, .fnptr = nullptr},
    .nullentry = {.fnid = 0, .fnptr = nullptr},
};

void FSAPI module_init() {}
void FSAPI module_deinit() {}

BOOL FSAPI module_entry(void*, std::uint32_t, void*) {
    return TRUE;
}

#if defined(_WIN32)
extern "C" BOOL __stdcall DllMain(void* instance, std::uint32_t reason, void* reserved) {
    return module_entry(instance, reason, reserved);
}
#endif

namespace {

// The root element of the module's first gauge.
ELEMENT_HEADER* first_root() {
    return Linkage.gauge_header_ptr[0]->elements_list[0];
}

}  // namespace

BOOL FSAPI default_query() {
    return panels()->element_list_query(first_root());
}
BOOL FSAPI default_install(void* resource_handle) {
    return panels()->element_list_install(first_root(), resource_handle);
}
BOOL FSAPI default_initialize() {
    return panels()->element_list_initialize(first_root());
}
BOOL FSAPI default_update() {
    return panels()->element_list_update(first_root());
}
BOOL FSAPI default_generate(std::uint32_t phase) {
    return panels()->element_list_generate(first_root(), phase);
}
BOOL FSAPI default_draw() {
    return panels()->element_list_plot(first_root());
}
BOOL FSAPI default_kill() {
    return panels()->element_list_kill(first_root());
}
