// The airspeed indicator's needle callback, compiled into every module that carries "Asi".
#include "airspeed.h"

#include "conversions.h"

namespace {

constexpr double SCALE_LOWEST_KNOTS = 0;
constexpr double SCALE_HIGHEST_KNOTS = 210;

}  // namespace

double FSAPI airspeed_needle(ELEMENT_NEEDLE* element) {
    return clamp_value(var_float64(element->source_var.var_value), SCALE_LOWEST_KNOTS,
                       SCALE_HIGHEST_KNOTS);
}
