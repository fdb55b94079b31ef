// The turn coordinator's callbacks, compiled into every module that carries "Turn".
#include "conversions.h"
#include "turn.h"

namespace {

constexpr double TURN_RATE_LIMIT = 900;        // the table's ends
constexpr double BALL_RISE_PER_UNIT = 0.0625;  // a ninth of the sideways 0.5625

}  // namespace

double FSAPI turn_rate_needle(ELEMENT_NEEDLE* element) {
    return clamp_value(var_float64(element->source_var.var_value), -TURN_RATE_LIMIT,
                       TURN_RATE_LIMIT);
}

double FSAPI turn_ball_height(ELEMENT_SLIDER* element) {
    double rise = var_float64(element->source_var_y.var_value) * BALL_RISE_PER_UNIT;
    if (rise > 0) rise = -rise;
    return rise;
}

double FSAPI turn_flag(ELEMENT_ICON* element) {
    return var_int32(element->source_var.var_value);
}
