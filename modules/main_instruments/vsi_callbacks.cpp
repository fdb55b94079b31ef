// The vertical speed indicator's callback, compiled into every module that carries "Vsi".
#include "conversions.h"
#include "vsi.h"

double FSAPI vertical_speed_needle(ELEMENT_NEEDLE* element) {
    const double feet_per_minute = var_float64(element->source_var.var_value) * 0.769;
    return clamp_value(feet_per_minute, -2000, 2000);
}
