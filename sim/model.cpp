#include "model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "key_events.h"
#include "tokens.h"

namespace sim {

namespace {

using namespace token;

constexpr double kRankine = 459.67;           // degrees Fahrenheit to Rankine
constexpr double kPsf = 144;                  // pounds per square inch to per square foot
constexpr double kManifoldUnit = 0.014139;    // the manifold token's unit in inHg
constexpr double kVerticalSpeedUnit = 0.769;  // the vertical speed token's unit in ft/min
constexpr double kTurnUnit = 182;             // turn rate token per degree per second
constexpr double kStandardPressure = 29.92;
constexpr double kDeviationPerDegree = 12.7;  // full scale (127) at 10 degrees off course

constexpr StartValue kStart[] = {
    // Flight: cruise at 4,500 ft and 100 knots on heading 270, standard pressure.
    {kAltitude, 4500},
    {kPressure, 29.92},
    {kAirspeed, 100},
    {kHeading, 270},
    {kVerticalSpeed, 0},
    {kTurnRate, 0},
    {kBall, 0},
    {kTurnFlag, 0},
    // Radios: COM1 122.80 / 118.90, NAV1 110.30 (the station) / 114.50, COM2 119.25 with 121.50
    // in memory, NAV2 110.30 with 111.70 in memory, ADF 344.0, transponder 1200.
    {kCom1, 0x2280},
    {kCom1Standby, 0x1890},
    {kNav1, 0x1030},
    {kNav1Standby, 0x1450},
    {kCom2, 0x1925},
    {kCom2Memory, 0x2150},
    {kNav2, 0x1030},
    {kNav2Memory, 0x1170},
    {kAdfWord, 0x344},
    {kAdfExtension, 0},
    {kTransponder, 0x1200},
    {kAudioCom1, 1},
    {kAudioNav1, 1},
    // HSI: course 270 to the station, heading bug 270; no glideslope; the VOR receiver drives it.
    {kCourse, 270},
    {kHeadingBug, 270},
    {kGpsNav, 0},
    {kGlideslope, 0},
    {kVerticalDeviation, 0},
    // Autopilot off, preset to 6,000 ft at 500 ft/min.
    {kApSelectedAltitude, 6000},
    {kApVerticalSpeed, 500},
    // Engine running at about 2,000 rpm and 20 inches, magnetos on BOTH, 1,234.6 hours.
    {kThrottle, 12000},
    {kPropeller, 14000},
    {kMixture, 14000},
    {kStarter, 3},
    {kCowlFlap, 0},
    {kRpm, 1970},
    {kManifold, 20.4 / kManifoldUnit},
    {kSuction, 5},
    {kEngineTime, 4444560},
    {kCylinderHead, 383 + kRankine},
    {kOilTemperature, 179 + kRankine},
    {kEgt, 1375 + kRankine},
    {kOilPressure, 66 * kPsf},
    {kFuelPressure, 5 * kPsf},
    // Fuel from both tanks, 26 gallons each; gear up, flaps up, trims neutral.
    {kFuelLeft, 26},
    {kFuelRight, 26},
    {kFuelSelector, 1},
    {kGear, 0},
    {kFlaps, 0},
    {kElevatorTrim, 0},
    {kRudderTrim, 0},
    // Switches: master, avionics, navigation lights and beacon on.
    {kMaster, 1},
    {kAvionics, 1},
    {kNavLight, 1},
    {kBeaconSwitch, 1},
    {kBeaconLight, 1},
    {kFuelPump, 0},
    {kLandingLight, 0},
    {kStrobe, 0},
    {kPitotHeat, 0},
    {kPanelLight, 0},
};

// Moves `value` toward `target` by at most `rate` times dt.
double approach(double value, double target, double rate, double dt) {
    const double step = rate * dt;
    return value + std::clamp(target - value, -step, step);
}

// First-order lag with time constant `seconds`.
double lag(double value, double target, double seconds, double dt) {
    const double next = value + (target - value) * std::min(1.0, dt / seconds);
    return std::abs(next - target) < 1e-9 ? target : next;  // settles, rather than crawling
}

double wrap360(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double wrap180(double degrees) {
    degrees = wrap360(degrees);
    return degrees > 180 ? degrees - 360 : degrees;
}

bool on(const host::Variables& v, std::uint32_t t) {
    return v.get(t) != 0;
}

double lever(const host::Variables& v, std::uint32_t t) {
    return std::clamp(v.get(t) / detail::kLever, 0.0, 1.0);
}

}  // namespace

std::span<const StartValue> start_state() {
    return kStart;
}

Model::Model(std::span<const Row> table) {
    for (const Row& row : table) rows_[row.event].push_back(&row);
}

Model::Model() : Model(kKeyEventTable) {}

Model::~Model() {
    detach();
}

void Model::attach(host::Host& host) {
    detach();
    host::Variables& v = host.variables();
    for (const StartValue& s : kStart) v.set(s.token, s.value);
    if (v.named_id(kTrimSwitchVariable) < 0) v.set_named(kTrimSwitchVariable, 0);
    altitude_ft_ = v.get(kAltitude);
    written_altitude_ = altitude_ft_;
    east_nm_ = 20;
    north_nm_ = 0;
    running_ = true;
    start_ticks_ = 0;
    dme_[0] = dme_[1] = -1;
    targets_ = {};
    started_ = true;
    host_ = &host;
    host.attach(this);
    tick(v);  // every variable the model writes is consistent from the start
}

void Model::resume(host::Host& host) {
    if (!started_) return attach(host);
    detach();
    host_ = &host;
    host.attach(this);
}

void Model::detach() {
    if (host_ != nullptr && host_->simulation() == this) host_->attach(nullptr);
    host_ = nullptr;
}

void Model::key_event(host::Variables& variables, std::uint32_t id, std::uint32_t value) {
    const auto it = rows_.find(id);
    if (it == rows_.end()) return;
    for (const Row* row : it->second) apply(*row, variables, value);
}

void Model::tick(host::Variables& v) {
    const double dt = 1 / kTicksPerSecond;
    run_engine(v, dt);
    fly(v, dt);
    navigate(v, dt);
}

void Model::run_engine(host::Variables& v, double dt) {
    // The starter key springs back from START to BOTH after a second, and starts the engine when
    // fuel reaches it; the engine stops with the magnetos off, the mixture cut or no fuel.
    const int key = static_cast<int>(v.get(kStarter));
    const int selector = static_cast<int>(v.get(kFuelSelector));
    const double left = v.get(kFuelLeft), right = v.get(kFuelRight);
    const bool fuel = (selector == 1 && left + right > 0) || (selector == 2 && left > 0) ||
                      (selector == 3 && right > 0);
    const double throttle = lever(v, kThrottle), propeller = lever(v, kPropeller);
    const double mixture = lever(v, kMixture);
    if (key == 4) {
        if (++start_ticks_ >= kTicksPerSecond) {
            v.set(kStarter, 3);
            start_ticks_ = 0;
        }
        if (fuel && mixture > 0.1) running_ = true;
    } else {
        start_ticks_ = 0;
    }
    if (key <= 0 || !fuel || mixture <= 0.1) running_ = false;

    const double altitude = altitude_ft_;
    const double ambient_inhg = kStandardPressure - altitude / 1000;
    const double power = running_ ? throttle * (0.6 + 0.4 * std::min(1.0, mixture / 0.8)) : 0;
    power_ = power;

    const double rpm_target =
        running_ ? 700 + 1800 * throttle * (0.75 + 0.25 * propeller) : (key == 4 ? 300 : 0);
    const double rpm = lag(v.get(kRpm), rpm_target, 0.8, dt);
    v.set(kRpm, rpm);
    const double manifold = running_ ? ambient_inhg * (0.35 + 0.62 * throttle) : ambient_inhg;
    v.set(kManifold, lag(v.get(kManifold), manifold / kManifoldUnit, 0.5, dt));
    v.set(kSuction, lag(v.get(kSuction), 5.5 * std::min(1.0, rpm / 2000), 1, dt));
    if (running_) v.set(kEngineTime, v.get(kEngineTime) + dt);

    // Temperatures and pressures settle slowly toward what the power and mixture make of them;
    // an open cowl flap cools the cylinders.
    const double cowl = std::clamp(v.get(kCowlFlap), 0.0, 1.0);
    const double cht = running_ ? 200 + 250 * power - 60 * cowl : 60;
    const double oil_temperature = running_ ? 120 + 80 * power : 60;
    const double egt = running_ ? 900 + 600 * throttle + 250 * (1 - mixture) : 60;
    v.set(kCylinderHead, lag(v.get(kCylinderHead), cht + kRankine, 20, dt));
    v.set(kOilTemperature, lag(v.get(kOilTemperature), oil_temperature + kRankine, 30, dt));
    v.set(kEgt, lag(v.get(kEgt), egt + kRankine, 3, dt));
    const double oil_pressure = running_ ? 25 + 50 * std::min(1.0, rpm / 2400) : 0;
    v.set(kOilPressure, lag(v.get(kOilPressure), oil_pressure * kPsf, 1, dt));
    const double fuel_pressure = fuel ? (running_ ? 4.5 : 0) + (on(v, kFuelPump) ? 2 : 0) : 0;
    v.set(kFuelPressure, lag(v.get(kFuelPressure), fuel_pressure * kPsf, 0.5, dt));

    // Fuel burn in gallons an hour, from the selected tank (both: half from each).
    const double burn = running_ ? (2 + 10 * power) * dt / 3600 : 0;
    if (selector == 2) v.set(kFuelLeft, std::max(0.0, left - burn));
    if (selector == 3) v.set(kFuelRight, std::max(0.0, right - burn));
    if (selector == 1) {
        v.set(kFuelLeft, std::max(0.0, left - burn / 2));
        v.set(kFuelRight, std::max(0.0, right - burn / 2));
    }

    // The electrical load in amperes: what is switched on, with the master on.
    double load = 0;
    if (on(v, kMaster)) {
        load = 3 + 6 * on(v, kAvionics) + 8 * on(v, kLandingLight) + 4 * on(v, kNavLight) +
               3 * on(v, kStrobe) + 2 * on(v, kBeaconLight) + 9 * on(v, kPitotHeat) +
               3 * on(v, kFuelPump) + 1 * on(v, kPanelLight) + (key == 4 ? 40 : 0);
    }
    v.set_simvar(load_variable_, load);
    v.set(kTurnFlag, on(v, kMaster) ? 0 : 1);
}

void Model::fly(host::Variables& v, double dt) {
    // A script's `set` of the indicated altitude puts the aircraft there.
    const double correction = (v.get(kPressure) - kStandardPressure) * 1000;
    if (v.get(kAltitude) != written_altitude_) altitude_ft_ = v.get(kAltitude) - correction;

    // The autopilot, when engaged, chooses the targets: HDG turns toward the bug at up to the
    // standard rate, ALT climbs or descends to the selected altitude at the selected rate.
    double climb = targets_.climb_fpm, turn = targets_.turn_dps;
    const double heading = wrap360(v.get(kHeading));
    if (on(v, kApMaster) && on(v, kApHeading))
        turn = std::clamp(wrap180(v.get(kHeadingBug) - heading) * 0.5, -3.0, 3.0);
    if (on(v, kApMaster) && on(v, kApAltitude)) {
        const double to_go = v.get(kApSelectedAltitude) - altitude_ft_;
        const double rate = std::max(100.0, std::abs(v.get(kApVerticalSpeed)));
        climb = std::clamp(to_go * 5, -rate, rate);
    }

    // The climb the engine can give, less with height; without the engine the aircraft glides.
    climb = std::min(climb,
                     running_ ? 1500 * power_ * std::max(0.0, 1 - altitude_ft_ / 16000) : -500.0);

    // Vertical speed and rate of turn settle at their targets; the climb costs airspeed, flaps
    // and the gear slow the aircraft down.
    const double vs = approach(v.get(kVerticalSpeed) * kVerticalSpeedUnit, climb, 400, dt);
    v.set(kVerticalSpeed, vs / kVerticalSpeedUnit);
    altitude_ft_ = std::max(0.0, altitude_ft_ + vs / 60 * dt);
    written_altitude_ = altitude_ft_ + correction;
    v.set(kAltitude, written_altitude_);

    const double turn_dps = approach(v.get(kTurnRate) / kTurnUnit, turn, 1.5, dt);
    v.set(kTurnRate, turn_dps * kTurnUnit);
    const double new_heading = wrap360(heading + turn_dps * dt);
    v.set(kHeading, new_heading);
    // The ball: out to the side the rudder trim pushes it, and a little skid in a turn.
    const double ball = std::clamp(v.get(kRudderTrim) * 150 + turn_dps * 3, -100.0, 100.0);
    v.set(kBall, lag(v.get(kBall), ball, 0.5, dt));

    const double rpm = v.get(kRpm);
    const double flaps = std::clamp(v.get(kFlaps) / 16384, 0.0, 1.0);
    const double speed = std::max(0.0, 43 + 30 * std::min(1.0, rpm / 2500) +
                                           45 * lever(v, kThrottle) * (rpm > 1000) - vs / 40 -
                                           20 * flaps - 8 * on(v, kGear));
    const double airspeed = lag(v.get(kAirspeed), speed, 4, dt);
    v.set(kAirspeed, airspeed);

    const double radians = new_heading * std::numbers::pi / 180;
    east_nm_ += airspeed / 3600 * dt * std::sin(radians);
    north_nm_ += airspeed / 3600 * dt * std::cos(radians);
}

void Model::navigate(host::Variables& v, double dt) {
    const double ground = std::hypot(east_nm_, north_nm_);
    const double slant = std::hypot(ground, altitude_ft_ / 6076.12);
    const auto tuned = [&](std::uint32_t t) {
        return static_cast<std::uint32_t>(v.get(t)) == station_.frequency_word &&
               ground <= station_.range_nm;
    };
    // DME: slant distance and the rate it changes at, for each receiver tuned to the station.
    const std::uint32_t receivers[2][3] = {{kNav1, kDme1Distance, kDme1Speed},
                                           {kNav2, kDme2Distance, kDme2Speed}};
    for (int i = 0; i < 2; ++i) {
        const auto [nav, distance, speed] = receivers[i];
        if (!tuned(nav)) {
            v.set(distance, -1);
            v.set(speed, 0);
            dme_[i] = -1;
            continue;
        }
        if (dme_[i] >= 0)
            v.set(speed, lag(v.get(speed), std::abs(slant - dme_[i]) / dt * 3600, 2, dt));
        v.set(distance, slant);
        dme_[i] = slant;
    }

    // VOR on NAV1: the radial the aircraft is on; TO when the selected course points at the
    // station, FROM when it points away; deviation positive while left of the course.
    const double course = wrap360(v.get(kCourse));
    v.set(kCourseArrow, course);
    v.set(kRimMarker, wrap360(v.get(kHeadingBug)));
    if (!tuned(kNav1)) {
        v.set(kToFrom, 0);
        v.set(kLateralDeviation, 0);
        return;
    }
    const double radial = wrap360(std::atan2(east_nm_, north_nm_) * 180 / std::numbers::pi);
    const double from_error = wrap180(course - radial);
    const bool to = std::abs(from_error) > 90;
    const double deviation = to ? wrap180(radial + 180 - course) : from_error;
    v.set(kToFrom, to ? 1 : 2);
    v.set(kLateralDeviation, std::clamp(deviation * kDeviationPerDegree, -127.0, 127.0));
}

}  // namespace sim
