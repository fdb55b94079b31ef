// WindowsDiffers: a module whose one callback answers differently when built for Windows. It
// exists to show that the comparison of the Windows and Linux runs (scripts/windows.sh) reports
// a difference: the comparison must fail on differs.panel.
//
// Gauge "Differs": a face and a needle whose callback returns 1 on Linux and 2 on Windows.
#include "module_contract.h"

namespace {

double FSAPI platform_value(ELEMENT_NEEDLE*) {
#ifdef _WIN32
    return 2;
#else
    return 1;
#endif
}

ELEMENT_NEEDLE needle = {
    .header = {.type = ELEMENT_TYPE_NEEDLE, .image_id = 2, .position = {10, 10}},
    .update_cb = platform_value,
};
ELEMENT_HEADER* const face_children[] = {&needle.header, nullptr};
ELEMENT_STATIC_IMAGE face = {
    .header = {.type = ELEMENT_TYPE_STATIC_IMAGE, .image_id = 1, .next_element = face_children},
};
ELEMENT_HEADER* const elements[] = {&face.header, nullptr};

GAUGEHDR differs = gauge_header("Differs", elements, 50, nullptr);
GAUGEHDR* const gauges[] = {&differs, nullptr};

}  // namespace

GAUGESLINKAGE Linkage = module_linkage(gauges);
