/*
 * Audio knob icon callback: returns the element's variable unchanged, as the image index.
 */
#include "radio_common.h"

double FSAPI audio_knob(ELEMENT_ICON* element) {
    return var_float64(element->source_var.var_value);
}
