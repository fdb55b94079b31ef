// "OpenPanel": the panel's window set-up, made once at the first PANEL_SERVICE_PRE_INITIALIZE that
// any instance receives while the module is loaded. Five windows are opened and at once closed
// again; windows 0 and 65 are left open.
//
// State:   the set-up pending flag, 1 until the set-up has run, then 0 for as long as the module
//          stays loaded (a second instance or a later initialisation makes no window call).
#include "window_gauges.h"

namespace {

std::int32_t panel_setup_pending = 1;

// clang-format off
constexpr auto panel_setup = call_windows<
    open_window(25), close_window(25), open_window(1100), close_window(1100),
    open_window(1110), close_window(1110), open_window(50), close_window(50),
    open_window(200), close_window(200), open_window(0), open_window(65)>;
// clang-format on

}  // namespace

void FSAPI open_panel_callback(GAUGEHDR* gauge, std::int32_t service_id, void* extra_data) {
    once_at_first_initialize<panel_setup_pending, panel_setup>(gauge, service_id, extra_data);
}
