// The model attached to the host: a click that sends a key event changes what the gauge reads
// back only while the model is on, the flight profile moves the instruments at every update, and
// the script's `sim` command switches it.
#include "model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "gauge_test.h"
#include "script.h"
#include "script_commands.h"
#include "tokens.h"

namespace {

using namespace sim::token;

class ModelHook : public gauge_test::HostTest {
  protected:
    host::Module& radios_ = load("RadioTarvic");
    host::Gauge& radio_ = host_.place(radios_, "RadioCom1Nav1", "com1");
    sim::Model model_;

    std::string text(std::size_t i) {
        host_.update();
        return element(radio_, i).text.data();
    }
};

// COM1 active and standby strings, and the transfer button's click point.
constexpr std::size_t kCom1Active = 2, kCom1Standby = 3;
constexpr int kTransferX = 90, kTransferY = 85;

TEST_F(ModelHook, TransferClickSwapsTheFrequenciesWithTheModelOn) {
    model_.attach(host_);
    EXPECT_EQ(text(kCom1Active), "122.80");
    EXPECT_EQ(text(kCom1Standby), "118.90");
    host_.click(radio_, kTransferX, kTransferY);
    EXPECT_EQ(text(kCom1Active), "118.90");
    EXPECT_EQ(text(kCom1Standby), "122.80");
    // The key event is still logged as sent.
    EXPECT_EQ(host_.take_events().key_events.at(0).id, 0x10344u);
}

TEST_F(ModelHook, TransferClickChangesNothingWithTheModelOff) {
    model_.attach(host_);
    model_.detach();
    EXPECT_EQ(host_.simulation(), nullptr);
    host_.click(radio_, kTransferX, kTransferY);
    EXPECT_EQ(text(kCom1Active), "122.80");
    EXPECT_EQ(text(kCom1Standby), "118.90");
    EXPECT_EQ(host_.take_events().key_events.at(0).id, 0x10344u);
}

TEST_F(ModelHook, HeldTuningKnobStepsAtEachRepeat) {
    model_.attach(host_);
    // The COM knob's outer UP area (whole MHz) held for three repeat steps: four steps in all.
    host_.click(radio_, 110 + 25, 60 + 10, 3);
    EXPECT_EQ(text(kCom1Standby), "122.90");
}

TEST_F(ModelHook, DestroyedModelDetachesItself) {
    {
        sim::Model model;
        model.attach(host_);
        EXPECT_EQ(host_.simulation(), &model);
    }
    EXPECT_EQ(host_.simulation(), nullptr);
    host_.update();  // nothing left to call
}

// ---------------------------------------------------------------------------------------------
// The flight profile

class Profile : public testing::Test {
  protected:
    host::Host host_;
    sim::Model model_;
    host::Variables& v = host_.variables();
    void SetUp() override { model_.attach(host_); }
    double seconds(double s) {
        host_.update(static_cast<int>(s * sim::Model::kTicksPerSecond));
        return s;
    }
};

TEST_F(Profile, ClimbingTurnMovesAltitudeHeadingAndTheTurnIndications) {
    EXPECT_DOUBLE_EQ(v.get(kAltitude), 4500);
    model_.targets() = {.climb_fpm = 600, .turn_dps = 3};
    seconds(60);
    // A minute at 600 ft/min (reached within two seconds) and at 3 degrees a second.
    EXPECT_NEAR(v.get(kAltitude), 4500 + 600 - 10, 15);
    EXPECT_NEAR(v.get(kVerticalSpeed) * 0.769, 600, 1e-6);
    EXPECT_NEAR(v.get(kTurnRate), 546, 1e-6);
    EXPECT_NEAR(v.get(kHeading), 270 + 177 - 360, 1);
    EXPECT_GT(v.get(kBall), 0);
    // The climb costs airspeed.
    EXPECT_LT(v.get(kAirspeed), 95);
}

TEST_F(Profile, ResumedModelFliesOnFromWhereItStopped) {
    model_.targets() = {.climb_fpm = 600, .turn_dps = 0};
    seconds(10);
    model_.detach();
    const double stopped = v.get(kAltitude);
    host_.update(36);  // off: nothing moves
    EXPECT_EQ(v.get(kAltitude), stopped);
    model_.resume(host_);  // not the start state: on from here, with the same targets
    EXPECT_EQ(v.get(kAltitude), stopped);
    seconds(10);
    EXPECT_NEAR(v.get(kAltitude), stopped + 100, 5);
}

TEST_F(Profile, EngineFollowsTheLevers) {
    seconds(5);
    const double rpm = v.get(kRpm), manifold = v.get(kManifold);
    EXPECT_NEAR(rpm, 700 + 1800 * 12000 / 16383. * (0.75 + 0.25 * 14000 / 16383.), 20);
    v.set(kThrottle, 4000);
    seconds(5);
    EXPECT_LT(v.get(kRpm), rpm - 500);
    EXPECT_LT(v.get(kManifold), manifold * 0.7);
    EXPECT_GT(v.get(kEgt), 0);
    // Mixture cut: the engine stops and the gauges fall toward nothing; the starter's START
    // position with the mixture back in starts it again and springs back to BOTH.
    v.set(kMixture, 0);
    seconds(10);
    EXPECT_FALSE(model_.engine_running());
    EXPECT_LT(v.get(kRpm), 10);
    EXPECT_LT(v.get(kOilPressure), 144);
    v.set(kMixture, 16383);
    v.set(kStarter, 4);
    seconds(2);
    EXPECT_TRUE(model_.engine_running());
    EXPECT_EQ(v.get(kStarter), 3);
}

TEST_F(Profile, AltimeterSettingAndSetMoveTheIndicatedAltitude) {
    v.set(kPressure, 30.42);
    seconds(1);
    EXPECT_NEAR(v.get(kAltitude), 5000, 1e-6);
    EXPECT_NEAR(model_.true_altitude(), 4500, 1e-6);
    v.set(kAltitude, 2000);  // a script's `set` puts the aircraft there
    seconds(1);
    EXPECT_NEAR(model_.true_altitude(), 1500, 1e-6);
}

TEST_F(Profile, StationGivesDistanceToFromAndDeviationOnlyWhenTuned) {
    const double start = v.get(kDme1Distance);
    EXPECT_NEAR(start, std::hypot(20, 4500 / 6076.12), 0.01);
    EXPECT_EQ(v.get(kToFrom), 1);
    EXPECT_NEAR(v.get(kLateralDeviation), 0, 1e-6);
    seconds(36);  // about a nautical mile at 100 knots
    EXPECT_NEAR(v.get(kDme1Distance), start - 1, 0.1);
    EXPECT_NEAR(v.get(kDme1Speed), 100, 10);
    // Course 280 to the station: the aircraft, on the 090 radial, is right of it (deviation
    // positive while left of the course), by more than full scale.
    v.set(kCourse, 280);
    seconds(0.1);
    EXPECT_NEAR(v.get(kLateralDeviation), -127, 1e-6);
    EXPECT_NEAR(v.get(kCourseArrow), 280, 1e-6);
    // Outbound on 100: FROM, left of it.
    v.set(kCourse, 100);
    seconds(0.1);
    EXPECT_EQ(v.get(kToFrom), 2);
    EXPECT_NEAR(v.get(kLateralDeviation), 127, 1e-6);
    // Another frequency: no signal.
    v.set(kNav1, 0x1450);
    seconds(0.1);
    EXPECT_EQ(v.get(kToFrom), 0);
    EXPECT_EQ(v.get(kDme1Distance), -1);
}

TEST_F(Profile, LoadAndFuelFollowTheSwitchesAndTheSelector) {
    const auto load = [&] { return v.simvar(sim::Model::kLoadVariable).value(); };
    seconds(0.1);
    const double before = load();
    v.set(kLandingLight, 1);
    seconds(0.1);
    EXPECT_NEAR(load(), before + 8, 1e-9);
    v.set(kMaster, 0);
    seconds(0.1);
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(v.get(kTurnFlag), 1);
    // Ten minutes on the right tank: only it goes down.
    v.set(kFuelSelector, 3);
    const double left = v.get(kFuelLeft);
    seconds(600);
    EXPECT_EQ(v.get(kFuelLeft), left);
    EXPECT_LT(v.get(kFuelRight), 25);
    EXPECT_GT(v.get(kEngineTime), 4444560 + 599);
}

TEST_F(Profile, AutopilotTurnsToTheBugAndLevelsAtTheSelectedAltitude) {
    v.set(kApMaster, 1);
    v.set(kApHeading, 1);
    v.set(kApAltitude, 1);
    v.set(kHeadingBug, 300);
    v.set(kApSelectedAltitude, 4700);
    seconds(90);
    EXPECT_NEAR(v.get(kHeading), 300, 1);
    EXPECT_NEAR(model_.true_altitude(), 4700, 5);
}

// ---------------------------------------------------------------------------------------------
// The script command

class SimCommand : public testing::Test {
  protected:
    host::Host host_;
    sim::Model model_;
    sim::ScriptCommands commands_{host_, model_};
    host::ScriptRunner runner_{host_, {}};
    std::ostringstream out_;
    void SetUp() override { runner_.add_extension(commands_.extension()); }
    void run(const std::string& line) { runner_.run_line(line, out_); }
};

TEST_F(SimCommand, SwitchesTheModelAndSetsTheTargets) {
    run("sim on");
    EXPECT_EQ(host_.simulation(), &model_);
    run("sim climb 500");
    run("sim turn -1.5");
    run("update 180");
    EXPECT_NEAR(model_.true_altitude(), 4500 + 500 * 10 / 60. - 5, 2);
    EXPECT_NEAR(host_.variables().get(kHeading), 270 - 15 + 0.75, 0.5);
    run("sim show");
    EXPECT_NE(out_.str().find("\"sim\":true"), std::string::npos) << out_.str();
    run("sim off");
    const double altitude = host_.variables().get(kAltitude);
    run("update 18");
    EXPECT_EQ(host_.variables().get(kAltitude), altitude);
    run("sim altitude 1000");
    EXPECT_EQ(model_.true_altitude(), 1000);
}

// `sim resume` goes on where `sim off` stopped, as the live page's switch does; `sim on`
// starts afresh in cruise.
TEST_F(SimCommand, ResumesWhereItStoppedAndOnStartsAfresh) {
    run("sim resume");  // never attached: starts as `sim on` does
    EXPECT_EQ(host_.simulation(), &model_);
    run("sim climb 1000");
    run("update 180");
    run("sim off");
    const double altitude = model_.true_altitude();
    EXPECT_GT(altitude, 4500 + 100);
    run("sim resume");
    run("update 1");
    EXPECT_NEAR(model_.true_altitude(), altitude, 20);
    run("sim on");
    EXPECT_NEAR(model_.true_altitude(), 4500, 1);
}

TEST_F(SimCommand, RefusesMalformedLines) {
    for (const char* line : {"sim", "sim on now", "sim climb", "sim climb 5000", "sim turn nan",
                             "sim turn 7", "sim fly", "sim resume now"})
        EXPECT_THROW(run(line), std::invalid_argument) << line;
    EXPECT_EQ(host_.simulation(), nullptr);
}

}  // namespace
