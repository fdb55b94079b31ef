// The suction gauge's callback, compiled into every module that carries "Succion".
#include "suction.h"

#include "conversions.h"

double FSAPI suction_needle(ELEMENT_NEEDLE* element) {
    return clamp_value(var_float64(element->source_var.var_value), 3, 7);
}
