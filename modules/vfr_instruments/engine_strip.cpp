// The engine strip's needle callbacks, compiled into every module that carries "EngineL" and
// "EngineR".
#include "engine_strip.h"

#include "conversions.h"

namespace {

constexpr double RANKINE_TO_FAHRENHEIT = 459.67;  // subtracted
constexpr double SQUARE_INCHES_PER_SQUARE_FOOT = 144;

// Every callback reads its own element's token through this, so one callback can serve any needle
// whose row names a token in the same units.
double value_of(const ELEMENT_NEEDLE* element) {
    return var_float64(element->source_var.var_value);
}

}  // namespace

double FSAPI cylinder_head_temp_value(ELEMENT_NEEDLE* element) {
    // For example, 839.67 °R minus 459.67 gives 380 °F, inside the 100..500 dial.
    return clamp_value(value_of(element) - RANKINE_TO_FAHRENHEIT, 100, 500);
}

double FSAPI oil_temp_value(ELEMENT_NEEDLE* element) {
    return clamp_value(value_of(element) - RANKINE_TO_FAHRENHEIT, 100, 245);
}

double FSAPI oil_pressure_value(ELEMENT_NEEDLE* element) {
    // Pounds per square foot to pounds per square inch: 7200 / 144 = 50.
    return clamp_value(value_of(element) / SQUARE_INCHES_PER_SQUARE_FOOT, 0, 100);
}

double FSAPI fuel_quantity_value(ELEMENT_NEEDLE* element) {
    // No conversion: 33.25 is the full mark of both fuel tables.
    return clamp_value(value_of(element), 0, 33.25);
}

double FSAPI fuel_pressure_value(ELEMENT_NEEDLE* element) {
    return clamp_value(value_of(element) / SQUARE_INCHES_PER_SQUARE_FOOT, 0, 30);
}
