// What every module offers the host besides its gauges: the ImportTable through which the host
// hands over its services, module init and deinit, the library entry routine, and the seven
// default gauge routines stored in every gauge header.
//
// The default routines take no gauge argument; each forwards to the host's element-list service
// with the root element of the module's FIRST gauge, whichever header it was reached through.
#pragma once

#include "gauge_model.h"
#include "host_services.h"

// The two exports of every module. ImportTable is defined once by the framework; each module
// file defines its own Linkage.
extern "C" GAUGE_EXPORT GAUGESIMPORT ImportTable;
extern "C" GAUGE_EXPORT GAUGESLINKAGE Linkage;

// The services table the host wrote into ImportTable.
inline PANELS* panels() {
    return ImportTable.PANELSentry.fnptr;
}

void FSAPI module_init();
void FSAPI module_deinit();

// The library entry routine: reports success for every reason and does nothing else.
BOOL FSAPI module_entry(void* instance, std::uint32_t reason, void* reserved);

BOOL FSAPI default_query();
BOOL FSAPI default_install(void* resource_handle);
BOOL FSAPI default_initialize();
BOOL FSAPI default_update();
BOOL FSAPI default_generate(std::uint32_t phase);
BOOL FSAPI default_draw();
BOOL FSAPI default_kill();

// A gauge header with the module's default routines; everything not named is zero.
constexpr GAUGEHDR gauge_header(const char* name, ELEMENT_LIST elements, std::uint32_t size_mm,
                                const MOUSERECT* mouse, GaugeCallback callback = nullptr) {
    return GAUGEHDR{
        .gauge_header_version = GAUGE_HEADER_VERSION,
        .gauge_name = name,
        .elements_list = elements,
        .query_routine = default_query,
        .install_routine = default_install,
        .initialize_routine = default_initialize,
        .update_routine = default_update,
        .generate_routine = default_generate,
        .draw_routine = default_draw,
        .kill_routine = default_kill,
        .size_x_mm = size_mm,
        .mouse_rect = mouse,
        .gauge_callback = callback,
        .flags = 0,
        .user_data = nullptr,
    };
}

// The module's Linkage record for its null-terminated gauge list.
constexpr GAUGESLINKAGE module_linkage(GAUGE_LIST gauges) {
    return GAUGESLINKAGE{
        .module_id = GAUGE_MODULE_ID,
        .module_init = module_init,
        .module_deinit = module_deinit,
        .flags = 0,
        .module_version = 0,
        .link_version = PANEL_LINK_VERSION,
        .gauge_header_ptr = gauges,
    };
}
