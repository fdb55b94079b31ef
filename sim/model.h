// A small simulation model of the light aircraft the gauges belong to, for the substitute host.
//
// Attached to a host (Model::attach) it does two things:
// - every key event a gauge sends acts on the host's variables through the key-event table
//   (key_events.h), so a click visibly changes what the gauge reads back;
// - once per host update (18 a second) a simple flight profile moves everything a pilot reads:
//   altitude and vertical speed toward a target climb, heading by a target rate of turn with the
//   ball, airspeed, rpm and manifold pressure from the engine levers, temperatures, pressures,
//   suction, fuel burn from the selected tank, the electrical load the ammeter's calculator
//   expression reads, and a VOR/DME station for the HSI and the DME.
//
// The model reads its state back from the variables every update, so a script's `set` on a token
// the model writes is taken as where the aircraft now is (the altitude through the indicated
// altitude and the altimeter setting). Only the position relative to the station and the targets
// are the model's own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "actions.h"
#include "host.h"

namespace sim {

// One variable of the aircraft's state when the model starts.
struct StartValue {
    std::uint32_t token;
    double value;
};

// The aircraft when the model starts: in cruise at 4,500 ft on heading 270, 20 NM east of the
// VOR/DME, flying to it on the 270 course, the engine running, radios on.
std::span<const StartValue> start_state();

// The VOR/DME station the navigation receivers find, at the origin of the model's map.
struct Station {
    std::uint32_t frequency_word;  // packed, eg: 0x1030 for 110.30
    double range_nm;               // no signal beyond
};

// What a script or the live panel asks the aircraft to do.
struct Targets {
    double climb_fpm = 0;  // vertical speed to settle at
    double turn_dps = 0;   // rate of turn to settle at, degrees per second, right positive
};

class Model final : public host::Simulation {
  public:
    static constexpr double kTicksPerSecond = 18;
    // The calculator variable the ammeter reads.
    static constexpr const char* kLoadVariable = "Electrical total load amps";
    // The named variable of the elevator-trim switch, which another component of the aircraft
    // registers: the model does.
    static constexpr const char* kTrimSwitchVariable = "var_perillatrim";

    explicit Model(std::span<const Row> table);
    Model();  // with kKeyEventTable
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Writes the start state into the host's variables, puts the aircraft at its start position
    // and attaches the model to the host. Attaching again restarts it. The model must outlive the
    // attachment; its destructor detaches it.
    void attach(host::Host& host);
    // Detaches the model from its host, if attached; the variables keep their values.
    void detach();
    // Attaches the model again where it stopped, reading its state back from the variables as
    // at every update; a model never attached starts as attach() starts it.
    void resume(host::Host& host);
    bool attached() const { return host_ != nullptr; }

    Targets& targets() { return targets_; }
    const Targets& targets() const { return targets_; }
    const Station& station() const { return station_; }

    // The aircraft's own state, for tests and the `sim show` command.
    double true_altitude() const { return altitude_ft_; }
    double east_nm() const { return east_nm_; }
    double north_nm() const { return north_nm_; }
    bool engine_running() const { return running_; }
    // Puts the aircraft at a true altitude (the indicated altitude follows at the next update).
    void set_altitude(double feet) { altitude_ft_ = feet; }

    // host::Simulation
    void key_event(host::Variables& variables, std::uint32_t id, std::uint32_t value) override;
    void tick(host::Variables& variables) override;

  private:
    void fly(host::Variables& v, double dt);
    void run_engine(host::Variables& v, double dt);
    void navigate(host::Variables& v, double dt);

    std::unordered_map<std::uint32_t, std::vector<const Row*>> rows_;  // by key event
    host::Host* host_ = nullptr;
    Targets targets_;
    Station station_{.frequency_word = 0x1030, .range_nm = 80};

    double altitude_ft_ = 0;       // true altitude
    double written_altitude_ = 0;  // the indicated altitude the model wrote last
    double east_nm_ = 0, north_nm_ = 0;
    bool running_ = false;
    bool started_ = false;      // attached at least once
    double power_ = 0;          // the engine's power this update, 0 .. 1
    int start_ticks_ = 0;       // updates the starter has been held at START
    double dme_[2] = {-1, -1};  // the distances of the last update, for the DME speed
    std::string load_variable_ = kLoadVariable;  // held, so that an update builds no string
};

}  // namespace sim
