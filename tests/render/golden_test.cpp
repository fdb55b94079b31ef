// The built gauges drawn with the repository's artwork, against the reference pictures committed
// under tests/golden/ (rewritten with UPDATE_GOLDEN=1). Every gauge's artwork is committed in
// resources/; a case missing a bitmap fails and names it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_renderer.h"
#include "gauge_test.h"
#include "panel.h"
#include "render_support.h"
#include "resource_store.h"
#include "script.h"

namespace {

struct GoldenCase {
    const char* name;  // the reference is tests/golden/NAME.png
    const char* module;
    const char* gauge;
    std::vector<std::string> script;  // panel script lines run after placing the gauge as "g"
    render::Light light = render::Light::Day;
};

const GoldenCase kGoldenCases[] = {
    // Pointers at 1, 2 and 3 hundred, thousand and ten thousand: 12,345.6 ft; the card at 29.92
    // in its window, the readout switched on.
    {"altimeter_12345_ft_29_92",
     "Tarvic0",
     "Altimetro",
     {"set 74 12345.6", "set 76 29.92", "click g 150 180", "update"}},
    // Readout off, pressure at the low end of the card.
    {"altimeter_1000_ft_28_10", "Tarvic0", "Altimetro", {"set 74 1000", "set 76 28.1", "update"}},
    // 1,000 ft/min up (token 65 x 0.769), 1,500 ft/min down; the needle needs a few updates.
    {"vsi_climb_1000", "Tarvic0", "Vsi", {"set 65 1300.4", "update 40"}},
    {"vsi_descent_1500", "Tarvic0", "Vsi", {"set 65 -1950.6", "update 60"}},
    // Heading 90, course 120 with TO, deviation to one side, heading bug 120, readouts on.
    {"hsi_to",
     "Tarvic0",
     "hsi",
     {"set 84 90", "set 854 120", "set 855 120", "set 45 120", "set 107 5", "set 43 1", "set 40 20",
      "set 44 1", "click g 150 190", "update"}},
    // Heading 350, course 10 with FROM, a glideslope half a dot down, readouts off.
    {"hsi_from",
     "Tarvic0",
     "hsi",
     {"set 84 350", "set 854 10", "set 855 10", "set 45 10", "set 43 2", "set 40 -30",
      "set 850 0.5", "update"}},
    // No TO/FROM: both arrows hidden, the NAV flag in view.
    {"hsi_no_signal", "Tarvic0", "hsi", {"set 84 0", "set 854 45", "set 45 45", "update"}},
    // 1,800 rpm with the readout on; 4,567.85 hours: wheels 4, 5, 6, 7 and the tenths wheel
    // halfway between its 8 and its 9.
    {"rpm_1800_hours_4567_85",
     "Tarvic0",
     "Rpm",
     {"set 390 1800", "set 607 16444260", "click g 150 180", "update"}},
    // Engine stopped, readout off; 1,238.75 hours: 1, 2, 3, 8 and the tenths halfway from 7 to 8.
    {"rpm_stopped_hours_1238_75", "Tarvic0", "Rpm", {"set 390 0", "set 607 4459500", "update"}},
    // 12,000 rpm does not fit "%4d": the readout shows the overflow mark, the needle stops at
    // 3,500.
    {"rpm_readout_overflow", "Tarvic0", "Rpm", {"set 390 12000", "click g 150 180", "update"}},
    // 24.3 inHg (token 391 x 0.014139) with the readout on: "24".
    {"manifold_24_3", "Tarvic0", "Man", {"set 391 1718.65", "click g 150 180", "update"}},
    // Below the scale with the readout off: the needle rests on 10.
    {"manifold_below_scale", "Tarvic0", "Man", {"set 391 500", "update"}},
    // 5.0 inHg straight up; with the panel bus failed the needle drops to 3.
    {"suction_5_0", "Tarvic0", "Succion", {"set 353 5", "update"}},
    {"suction_panel_failed",
     "Tarvic0",
     "Succion",
     {"set 353 5", "fail ELECTRICAL_PANELS", "update"}},
    // 12.5 A charging; the expression's variable not set (the needle at 0); -80 A held at -60.
    {"ammeter_12_5", "Tarvic0", "Amps", {"simvar \"Electrical total load amps\" 12.5", "update"}},
    {"ammeter_no_value", "Tarvic0", "Amps", {"update"}},
    {"ammeter_discharge_beyond_scale",
     "Tarvic0",
     "Amps",
     {"simvar \"Electrical total load amps\" -80", "update"}},
    // A standard-rate right turn with the ball out to the right; then the panel bus failed, the
    // symbol wings level and the OFF flag in its window.
    {"turn_standard_rate_right", "Tarvic0", "Turn", {"set 70 546", "set 69 48", "update 10"}},
    {"turn_off_flag",
     "Tarvic0",
     "Turn",
     {"set 70 546", "set 69 -16", "set 279 1", "fail ELECTRICAL_PANELS", "update 10"}},
    // Cruise at 118.6 kt with the readout switched on; then 35 kt with the readout off.
    {"asi_cruise_readout", "SolmenVFR", "Asi", {"set 61 118.6", "click g 150 200", "update 40"}},
    {"asi_low_readout_off", "SolmenVFR", "Asi", {"set 61 35", "update 20"}},
    // Engine running: cylinder heads at 380 F, oil at 185 F and 62 psi; then the engine failed,
    // every needle at its zero value (the temperatures at the bottom of their scales).
    {"engine_left_running",
     "SolmenVFR",
     "EngineL",
     {"set 415 839.67", "set 416 644.67", "set 418 8928", "update 60"}},
    {"engine_left_engine_failed",
     "SolmenVFR",
     "EngineL",
     {"set 415 839.67", "set 416 644.67", "set 418 8928", "fail ENGINE", "update 60"}},
    // Left tank full, right a quarter full (host units, full at 33.25), fuel pressure 9 psi; then
    // the fuel indicators failed.
    {"engine_right_fuel",
     "SolmenVFR",
     "EngineR",
     {"set 304 33.25", "set 303 8.25", "set 425 1296", "update 60"}},
    {"engine_right_indicators_failed",
     "SolmenVFR",
     "EngineR",
     {"set 304 33.25", "set 303 8.25", "set 425 1296", "fail GAUGE_FUEL_INDICATORS", "update 60"}},
    // TarvicM: its variants with their own needles and tables, and the directional gyro.
    // Climbing 1,000 ft/min on the long pointer; cruising at 118.6 kt; 12,345.6 ft at 29.92 with
    // no readout; a standard-rate left turn with the ball out to the left.
    {"tarvicm_vsi_climb_1000", "TarvicM", "Vsi", {"set 65 1300.4", "update 40"}},
    {"tarvicm_asi_cruise", "TarvicM", "Asi", {"set 61 118.6", "update 40"}},
    {"tarvicm_altimeter_12345_ft_29_92",
     "TarvicM",
     "Altimetro",
     {"set 74 12345.6", "set 76 29.92", "update"}},
    {"tarvicm_turn_standard_rate_left",
     "TarvicM",
     "Turn",
     {"set 70 -546", "set 69 -48", "update 10"}},
    // Heading 90 (E at the top) with the marker at 120, 30 degrees right of the top; heading 350
    // with the marker at 10, the value -340 drawn 20 degrees right of the top.
    {"gyro_heading_90_marker_120", "TarvicM", "Gyro", {"set 84 90", "set 107 120", "update"}},
    {"gyro_heading_350_marker_10", "TarvicM", "Gyro", {"set 84 350", "set 107 10", "update"}},
    // SolmenVFR's altimeter at 4,500 ft with its readout switched on, drawn near the top of the
    // dial although the panel bus has failed.
    {"solmenvfr_altimeter_readout_panel_failed",
     "SolmenVFR",
     "Altimetro",
     {"set 74 4500", "set 76 29.92", "click g 150 180", "fail ELECTRICAL_PANELS", "update"}},
    // The painted VOR face; AutoClose draws nothing.
    {"vor1_face", "SolmenVFR", "Vor1", {"update"}},
    {"autoclose_draws_nothing", "SolmenVFR", "AutoClose", {"set 356 345218", "update"}},
    // SolmenVFR's suction gauge at 4.5 inHg, at the start of the green arc.
    {"solmenvfr_suction_4_5", "SolmenVFR", "Succion", {"set 353 4.5", "update 20"}},
    // COM1 122.80 / 118.90, NAV1 110.30 / 114.50, the COM1 megahertz selected for the keyboard.
    {"com1nav1_on_selected",
     "RadioTarvic",
     "RadioCom1Nav1",
     {"set 23 0x2280", "set 617 0x1890", "set 24 0x1030", "set 872 0x1450", "select 4",
      "update 6"}},
    // Powered off: the readouts go blank.
    {"com1nav1_off",
     "RadioTarvic",
     "RadioCom1Nav1",
     {"set 23 0x2280", "set 617 0x1890", "set 24 0x1030", "set 872 0x1450", "click g 50 100",
      "update 6"}},
    // COM2 119.25 and NAV2 111.70 on the drums; then powered off, the drums hidden.
    {"com2nav2_on", "RadioTarvic", "RadioCom2Nav2", {"set 870 0x1925", "set 27 0x1170", "update"}},
    {"com2nav2_off",
     "RadioTarvic",
     "RadioCom2Nav2",
     {"set 870 0x1925", "set 27 0x1170", "click g 90 250", "update"}},
    // Squawking 1200 in ALT with the reply lamp lit.
    {"transponder_1200_alt",
     "RadioTarvic",
     "RadioTrans",
     {"set 38 0x1200", "click g 520 90", "click g 520 90", "click g 520 90", "update"}},
    // DME on NAV 1: 12.9 NM at 118 KT; then no station (dashes); then off with the key at NAV 2.
    {"dme_nav1", "RadioTarvic", "RadioDME", {"set 31 12.97", "set 32 118.4", "update"}},
    {"dme_dashes", "RadioTarvic", "RadioDME", {"set 31 -1", "set 32 0", "update"}},
    {"dme_off_nav2",
     "RadioTarvic",
     "RadioDME",
     {"set 31 12.97", "set 32 118.4", "click g 370 90", "click g 400 45", "update"}},
    // Autopilot engaged in heading mode and altitude hold at 3,500 ft, descending at 700 ft/min;
    // then on the approach (APR lit, back course too); then with the avionics failed.
    {"autopilot_hdg_alt",
     "RadioTarvic",
     "RadioAP",
     {"set 103 1", "set 106 1", "set 108 1", "set 109 3500", "set 120 -700", "update"}},
    {"autopilot_apr",
     "RadioTarvic",
     "RadioAP",
     {"set 103 1", "set 112 1", "set 113 1", "set 109 2999.9", "update"}},
    {"autopilot_failed",
     "RadioTarvic",
     "RadioAP",
     {"set 103 1", "set 106 1", "set 109 3500", "fail ELECTRICAL_AVIONICS", "update"}},
    // Over the middle marker with COM1, NAV1 and DME audio on; then with the panel bus failed.
    {"audio_marker_m",
     "RadioTarvic",
     "RadioAudio",
     {"set 354 2", "set 874 1", "set 877 1", "set 879 1", "update"}},
    {"audio_failed",
     "RadioTarvic",
     "RadioAudio",
     {"set 354 2", "set 874 1", "set 877 1", "fail ELECTRICAL_PANELS", "update"}},
    // ADF on 1234.5 kHz with the thousands and hundreds selected; then switched off.
    {"adf_1234_5_selected",
     "RadioTarvic",
     "RadioAdf",
     {"set 16 0x0234", "set 18 0x0105", "select 19", "update"}},
    {"adf_off", "RadioTarvic", "RadioAdf", {"set 16 0x0344", "click g 440 100", "update"}},
    // At night the readouts stay bright and the rest dims.
    {"com1nav1_night",
     "RadioTarvic",
     "RadioCom1Nav1",
     {"set 23 0x2280", "set 617 0x1890", "set 24 0x1030", "set 872 0x1450", "update 6"},
     render::Light::Night},
    {"altimeter_night",
     "Tarvic0",
     "Altimetro",
     {"set 74 4500", "set 76 29.92", "click g 150 180", "update"},
     render::Light::Night},
    {"rpm_night",
     "Tarvic0",
     "Rpm",
     {"set 390 2400", "set 607 4459500", "click g 150 180", "update"},
     render::Light::Night},
    // Solmen2's engine strip in its lighter artwork, at the values of SolmenVFR's cases above.
    {"solmen2_engine_left_running",
     "Solmen2",
     "EngineL",
     {"set 415 839.67", "set 416 644.67", "set 418 8928", "update 60"}},
    {"solmen2_engine_right_fuel",
     "Solmen2",
     "EngineR",
     {"set 304 33.25", "set 303 8.25", "set 425 1296", "update 60"}},
    // The key switch at OFF and at BOTH, after enough updates for the key to have turned there.
    {"starter_off", "Solmen2", "start", {"set 132 0", "update 6"}},
    {"starter_both", "Solmen2", "start", {"set 132 3", "update 6"}},
    // The cowl flap knob pushed in (closed), partly pulled and pulled fully out (open).
    {"cowl_flap_closed", "Solmen2", "CowlFlap", {"set 395 0", "update"}},
    {"cowl_flap_partly_open", "Solmen2", "CowlFlap", {"set 395 0.5", "update"}},
    {"cowl_flap_open", "Solmen2", "CowlFlap", {"set 395 1", "update"}},
    // The beacon rocker off and on.
    {"beacon_off", "Solmen2", "SWbeaconReco", {"set 368 0", "update"}},
    {"beacon_on", "Solmen2", "SWbeaconReco", {"set 368 1", "update"}},
    // The E button over the power button.
    {"toggle_icon", "Solmen2", "ToggleIcon", {"update"}},
    // The fuel selector's handle in its three positions: OFF (0), RIGHT TANK (3) and LEFT TANK
    // (any other value).
    {"fuel_selector_off", "Solmen3", "PanelFuel", {"set 307 0", "update"}},
    {"fuel_selector_right_tank", "Solmen3", "PanelFuel", {"set 307 3", "update"}},
    {"fuel_selector_left_tank", "Solmen3", "PanelFuel", {"set 307 2", "update"}},
    // The gear knob up (token 331 at 0) and down (above 0).
    {"gear_up", "Solmen3", "GearPos", {"set 331 0", "update"}},
    {"gear_down", "Solmen3", "GearPos", {"set 331 1", "update"}},
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

class Golden : public gauge_test::HostTest, public testing::WithParamInterface<GoldenCase> {};

TEST_P(Golden, MatchesItsReference) {
    const GoldenCase& c = GetParam();
    host::Gauge& gauge = host_.place(load(c.module), c.gauge, "g");
    ASSERT_TRUE(render_test::art_present(gauge))
        << "a bitmap of " << c.module << " \"" << c.gauge
        << "\" is missing from resources/ (`cmake --build BUILD --target artwork` draws it)";
    host::ScriptRunner runner(host_, {});
    std::ostringstream out;
    for (const std::string& line : c.script) runner.run_line(line, out);

    render::ResourceStore store(RESOURCES_DIR);
    render::GaugeRenderer renderer(store);
    EXPECT_TRUE(render_test::matches_golden(
        renderer.render(gauge, host_.selection(), c.light).picture, c.name));
}

INSTANTIATE_TEST_SUITE_P(Gauges, Golden, testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo panel of the README: panel placement, scaling and windows over the gauges above.
using GoldenDemo = gauge_test::HostTest;

TEST_F(GoldenDemo, MatchesItsReference) {
    const std::filesystem::path demo = std::filesystem::path(TEST_SOURCE_DIR) / "../examples/demo";
    render::Panel panel(host_, render::read_panel_config(demo / "panel.ini"), {GAUGE_OUTPUT_DIR});
    if (const auto why = render_test::missing_art(host_)) FAIL() << *why;
    host_.update();
    host::ScriptRunner runner(host_, {});
    std::ifstream script(demo / "demo.panel");
    std::ostringstream out;
    runner.run(script, "demo.panel", out);

    render::ResourceStore store(RESOURCES_DIR);
    render::GaugeRenderer renderer(store);
    EXPECT_TRUE(
        render_test::matches_golden(panel.render(renderer, render::Light::Day), "demo_panel"));
}

// Solmen7: the trim wheels at the frames the module lacks or carries past the declared images,
// the indicators, the EGT dial, the fuel dials and the GPS/NAV switch.
const GoldenCase kSolmen7Cases[] = {
    // The elevator trim falling one step after the first update: frame 1, which shows frame 0.
    {"trim_wheel_frame_1", "Solmen7", "TrimVmove", {"update", "set 783 -0.1", "update"}},
    // Rising from the start: frame 5, the bitmap past the five declared images.
    {"trim_wheel_frame_5", "Solmen7", "TrimVmove", {"update", "set 783 0.1", "update"}},
    // The rudder wheel two steps forward: frame 2.
    {"rudder_wheel_frame_2",
     "Solmen7",
     "TrimHmove",
     {"update", "set 787 -0.1", "update", "set 787 -0.2", "update"}},
    // The bar 0.2 nose down (20 pixels up the slot), the marker 0.1 right (8 pixels).
    {"elevator_trim_minus_0_2", "Solmen7", "ElevadorTrim", {"set 783 -0.2", "update"}},
    {"rudder_trim_0_1", "Solmen7", "RudderTrim", {"set 787 0.1", "update"}},
    // 1,500 °F, the reference two steps above the middle.
    {"egt_1500_reference_up",
     "Solmen7",
     "Egt",
     {"set 413 1959.67", "click g 175 215", "click g 175 215", "update 60"}},
    // The panel's electrical system failed: the pointer at its zero (500 °F), the reference
    // at the bottom of its arc.
    {"egt_failed_reference_down",
     "Solmen7",
     "Egt",
     {"set 413 1959.67", "fail ELECTRICAL_PANELS", "click g 140 215 hold 20", "update 60"}},
    {"fuel_left_12_5", "Solmen7", "fuelWL", {"set 304 12.5", "update 60"}},
    // 35 gallons shows the full mark.
    {"fuel_right_beyond_full", "Solmen7", "fuelWR", {"set 303 35", "update 60"}},
    {"gps_nav_switch_nav", "Solmen7", "swgpsnav", {"update"}},
    {"gps_nav_switch_gps", "Solmen7", "swgpsnav", {"set 848 1", "update"}},
    {"egt_night", "Solmen7", "Egt", {"set 413 1659.67", "update 60"}, render::Light::Night},
};

INSTANTIATE_TEST_SUITE_P(Solmen7, Golden, testing::ValuesIn(kSolmen7Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Solmen4: a rocker off and on (the red master on), the knobs pulled out and pushed in, the flap
// lever at its three detents, the flap and trim pointers, the trim rocker and a panel-light button
// flipped by a click.
const GoldenCase kSolmen4Cases[] = {
    {"landing_light_switch_off", "Solmen4", "SWland", {"update"}},
    {"landing_light_switch_on", "Solmen4", "SWland", {"set 14 1", "update"}},
    {"master_switch_on", "Solmen4", "SWmaster", {"set 364 1", "update"}},
    // Tokens 128 to 130 at 0: each knob at its position; at 16383 slid up and to the left.
    {"engine_knobs_pulled_out", "Solmen4", "PanelC", {"update"}},
    {"engine_knobs_pushed_in",
     "Solmen4",
     "PanelC",
     {"set 128 16383", "set 129 16383", "set 130 16383", "update"}},
    {"flap_lever_up", "Solmen4", "Flap", {"set 328 0", "update"}},
    {"flap_lever_halfway", "Solmen4", "Flap", {"set 328 8192", "update"}},
    {"flap_lever_down", "Solmen4", "Flap", {"set 328 16384", "update"}},
    // The flap pointer at the middle detent, the trim pointer 0.1 nose up (27 pixels down).
    {"flap_trim_indicator_flaps_10_trim_0_1",
     "Solmen4",
     "FlapTrimInd",
     {"set 328 8192", "set 783 0.1", "update"}},
    {"trim_switch_on",
     "Solmen4",
     "SWtrim",
     {"named var_perillatrim 0", "update", "click g 57 146", "update"}},
    {"panel_button_0_on", "Solmen4", "SWpanel0", {"click g 50 50", "update"}},
};

INSTANTIATE_TEST_SUITE_P(Solmen4, Golden, testing::ValuesIn(kSolmen4Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
