/*
 * Turns the `sim` script command into calls on the Model: switching it on, resuming or off,
 * printing its state as one JSON line, or setting its climb and turn targets or its true altitude.
 * A line whose first word is not `sim` returns false, and a malformed `sim` line throws
 * std::invalid_argument carrying a usage string.
 */
#include "script_commands.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "json.h"
#include "numbers.h"
#include "tokens.h"

namespace sim {

namespace {

// A finite number within +-limit.
double parse_bounded(const std::string& text, double limit, const char* usage) {
    const double value = host::parse_value(text);
    // isfinite rejects NaN and infinities before the range test. For example, "3500" with limit
    // 3000 throws "usage: sim climb FPM (-3000..3000)".
    if (!std::isfinite(value) || std::abs(value) > limit)
        throw std::invalid_argument(std::string("usage: ") + usage);
    return value;
}

}  // namespace

// w must hold at least one word, because w[0] is read without a size check.
bool ScriptCommands::run(const std::vector<std::string>& w, std::ostream& out) {
    if (w[0] != "sim") return false;
    // A bare "sim" leaves sub empty, so no branch matches and it ends in the usage throw.
    const std::string sub = w.size() > 1 ? w[1] : "";
    constexpr const char* kUsage =
        "sim on|resume|off|show | sim climb FPM | sim turn DPS | sim altitude FT";
    // Each form also checks the exact word count, so "sim on now" throws usage.
    if (w.size() == 2 && sub == "on") {
        model_.attach(host_);
    } else if (w.size() == 2 && sub == "resume") {
        model_.resume(host_);
    } else if (w.size() == 2 && sub == "off") {
        model_.detach();
    } else if (w.size() == 2 && sub == "show") {
        host::Variables& v = host_.variables();
        // The altitude printed is the model's true altitude, while heading, airspeed and rpm are
        // read from the variables the model writes.
        out << host::json::write({
                   {"sim", model_.attached()},
                   {"altitude", model_.true_altitude()},
                   {"heading", v.get(token::kHeading)},
                   {"airspeed", v.get(token::kAirspeed)},
                   {"rpm", v.get(token::kRpm)},
                   {"east_nm", model_.east_nm()},
                   {"north_nm", model_.north_nm()},
                   {"engine", model_.engine_running()},
                   {"climb", model_.targets().climb_fpm},
                   {"turn", model_.targets().turn_dps},
               })
            << '\n';
    } else if (w.size() == 3 && sub == "climb") {
        // Only sets the target: at each update an engaged ALT autopilot replaces it, and the
        // engine's available climb caps it.
        model_.targets().climb_fpm = parse_bounded(w[2], 3000, "sim climb FPM (-3000..3000)");
    } else if (w.size() == 3 && sub == "turn") {
        model_.targets().turn_dps = parse_bounded(w[2], 6, "sim turn DPS (-6..6)");
    } else if (w.size() == 3 && sub == "altitude") {
        // A negative altitude passes here, but the next update clamps the true altitude to at
        // least 0.
        model_.set_altitude(parse_bounded(w[2], 60000, "sim altitude FT (-60000..60000)"));
    } else {
        throw std::invalid_argument(std::string("usage: ") + kUsage);
    }
    return true;
}

const char* ScriptCommands::help() {
    return R"HELP(Simulation model commands:
  sim on                          attach the aircraft's simulation model: it starts in cruise
                                  (4,500 ft, 100 knots, heading 270, 20 NM east of the VOR/DME on
                                  110.30), acts on every key event the gauges send and moves the
                                  instruments at every update; 'set' moves the aircraft
  sim off                         detach it; the variables keep their values
  sim resume                      attach it again where it stopped, its state read back from
                                  the variables (as the live page's model switch does); one
                                  never attached starts as 'sim on' starts it
  sim climb FPM                   vertical speed to settle at, ft/min (-3000..3000)
  sim turn DPS                    rate of turn to settle at, degrees a second, right positive
                                  (-6..6; 3 is the standard rate)
  sim altitude FT                 put the aircraft at a true altitude
  sim show                        print the model's state as one JSON line
)HELP";
}

}  // namespace sim
