// "RadioDME" of RadioTarvic, driven through the substitute host.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// Tokens written through set(); the element table reads 31 and 35 in the distance field and 32 and
// 36 in the speed field, and the selector picks one of each pair.
constexpr std::uint32_t TOKEN_NAV1_DISTANCE = 31, TOKEN_NAV1_SPEED = 32, TOKEN_NAV2_DISTANCE = 35,
                        TOKEN_NAV2_SPEED = 36;

// Pre-order element indexes.
constexpr std::size_t kPower = 1, kSelector = 2, kDistance = 3, kSpeed = 4;

// Click points: the power switch's halves and the selector key.
constexpr std::pair<int, int> kPowerOff{370, 90}, kPowerOn{420, 90}, kSelect{400, 45};

// Non-finite inputs: every case built from them expects the no-reading mark, "---.- NM" for
// distance and "---- KT" with a value of 0 for speed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each test gets a fresh host with one RadioDME placed, and the helpers read its elements by
// pre-order index.
class Dme : public gauge_test::HostTest {
  protected:
    host::Gauge& dme = place("RadioTarvic", "RadioDME");

    // Reads the text buffer up to its first NUL, so an empty result means the field shows nothing.
    std::string text(std::size_t i) { return element(dme, i).text.data(); }
    // For the power switch 0 is off and 1 on; for the selector 0 is NAV 1 and 1 is NAV 2, as the
    // tests below read it.
    int image(std::size_t i) { return element(dme, i).image_index; }
    host::ClickRecord click(std::pair<int, int> at) {
        return host_.click(dme, at.first, at.second);
    }
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(Dme, ElementTreeMatchesItsTable) {
    // Electrical failures stop the fields from being drawn, which the failure test reads as
    // hidden; the navigation failure has no action, so the fields keep updating under it.
    const gauge_test::FailureList fields = {ELECTRICAL_PANELS / NO_DRAW,
                                            ELECTRICAL_AVIONICS / NO_DRAW, GAUGE_NAVIGATION / NONE};
    // Only the box and the width differ: eight characters fit "999.9 NM" and seven fit " 649 KT".
    const auto field = [](PIXPOINT box, std::uint32_t chars) {
        return String{.box = box,
                      .chars = chars,
                      .colours = {RGB(208, 96, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
                      .weight = FW_NORMAL};
    };
    const Icon two = {.images = 2};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 312, {0, 0},    {0, 0}, T,         none,   {},             NO_CB, {}},
        {1, ICON,   316, {365, 77}, {0, 0}, T,         none,   {},             CB,    two},
        {1, ICON,   314, {376, 33}, {0, 0}, T,         none,   {},             CB,    two},
        {2, STRING, -1,  {150, 25}, {0, 0}, T | E | B, fields, {31, 35, 355},  CB,    field({144, 35}, 8)},
        {3, STRING, -1,  {20, 25},  {0, 0}, T | E | B, fields, {32, 36, 355},  CB,    field({126, 35}, 7)},
    };
    // clang-format on
    gauge_test::expect_element_tree(dme, rows);
    // The 200 mm width matches RadioDME's entry in the module's Linkage.
    EXPECT_EQ(dme.header().size_x_mm, 200u);
    EXPECT_EQ(dme.header().gauge_callback, nullptr);
}

// The power halves are adjacent 29-pixel areas at x 367 and 397, so kPowerOff (370) hits the down
// half and kPowerOn (420) the up half; kSelect (400, 45) lands at (24, 12) inside the selector
// group.
TEST_F(Dme, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},      NO_CURSOR, 0,          0xA704, {}},
        {1, AREA,  {367, 77, 29, 30}, DOWN,      LEFT_CLICK, 0,      CB},
        {1, AREA,  {397, 77, 29, 30}, UP,        LEFT_CLICK, 0,      CB},
        {1, GROUP, {376, 33, 60, 30}, NO_CURSOR, 0,          0xA708, {}},
        {2, AREA,  {0, 0, 59, 29},    HAND,      LEFT_CLICK, 0,      CB},
        {1, END_GROUP},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(dme.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Distance

struct DistanceCase {
    const char* name;
    double distance;
    const char* text;
};

class DmeDistance : public Dme, public testing::WithParamInterface<DistanceCase> {};

// NAV 1 is the default source; the element value must carry the raw distance unchanged, and NaN
// needs isnan because it never equals itself.
TEST_P(DmeDistance, ShowsWholeMilesAndATruncatedTenth) {
    const DistanceCase& c = GetParam();
    set(TOKEN_NAV1_DISTANCE, c.distance);
    host_.update();
    EXPECT_EQ(text(kDistance), c.text);
    const double value = element(dme, kDistance).value;
    EXPECT_TRUE(value == c.distance || (std::isnan(value) && std::isnan(c.distance)));
}

// Tenths are cut, not rounded: 12.97 reads 12.9. Only exactly -1.0 gives the no-distance mark;
// every other negative except -0.0 gives the overflow mark. 4294967301 is 2^32 + 5, which would
// read 5.0 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    All, DmeDistance,
    testing::Values(
        DistanceCase{"truncated_tenth", 12.97, " 12.9 NM"}, DistanceCase{"zero", 0.0, "  0.0 NM"},
        DistanceCase{"negative_zero", -0.0, "  0.0 NM"},
        // Held in binary just below their decimal value, and read as written.
        DistanceCase{"one_point_two", 1.2, "  1.2 NM"},
        DistanceCase{"four_point_one", 4.1, "  4.1 NM"},
        DistanceCase{"largest", 999.99, "999.9 NM"}, DistanceCase{"no_distance", -1.0, "---.- NM"},
        DistanceCase{"nan", kNaN, "---.- NM"}, DistanceCase{"infinite", kInf, "---.- NM"},
        DistanceCase{"minus_infinite", -kInf, "---.- NM"},
        // No room in eight characters: the overflow mark.
        DistanceCase{"thousand", 1000.0, "--------"}, DistanceCase{"huge", 1e300, "--------"},
        DistanceCase{"wraps_in_32_bits", 4294967301.0, "--------"},
        DistanceCase{"small_negative", -0.05, "--------"},
        DistanceCase{"negative", -2.5, "--------"},
        DistanceCase{"just_below_no_distance", -1.0000000000000002, "--------"}),
    [](const auto& info) { return std::string(info.param.name); });

// stod gives the nearest double, often just below the written tenth, such as 1.2 held as
// 1.1999...; plain truncation of that would lose a tenth, which this sweep catches.
TEST_F(Dme, EveryOneDecimalDistanceReadsAsWritten) {
    int wrong = 0;
    // Covers 0.0 through 999.9, every value the eight-character field can show.
    for (int tenths = 0; tenths < 10000; ++tenths) {
        char written[16];
        std::snprintf(written, sizeof written, "%d.%d", tenths / 10, tenths % 10);
        set(TOKEN_NAV1_DISTANCE, std::stod(written));
        host_.update();
        char expected[16];
        std::snprintf(expected, sizeof expected, "%3d.%d NM", tenths / 10, tenths % 10);
        // Every mismatch is counted, but the short circuit reports only the first five.
        if (text(kDistance) != expected && ++wrong <= 5)
            ADD_FAILURE() << written << " reads \"" << text(kDistance) << "\"";
    }
    EXPECT_EQ(wrong, 0);
}

// ---------------------------------------------------------------------------------------------
// Speed

struct SpeedCase {
    const char* name;
    double speed;
    const char* text;
    double value;  // the low sixteen bits of the truncated speed
};

class DmeSpeed : public Dme, public testing::WithParamInterface<SpeedCase> {};

// Speed is cut to whole knots and kept as its low sixteen bits, which also drive the text: 65636
// keeps 100 and shows it, and -5 becomes 65531. Only 1..649 is shown, and NaN and infinities give
// 0.
TEST_P(DmeSpeed, ShowsWholeKnotsFromOneTo649) {
    const SpeedCase& c = GetParam();
    set(TOKEN_NAV1_SPEED, c.speed);
    host_.update();
    EXPECT_EQ(text(kSpeed), c.text);
    EXPECT_EQ(element(dme, kSpeed).value, c.value);
}

INSTANTIATE_TEST_SUITE_P(All, DmeSpeed,
                         testing::Values(SpeedCase{"one", 1.0, "   1 KT", 1},
                                         SpeedCase{"cruise", 120.7, " 120 KT", 120},
                                         SpeedCase{"highest", 649.9, " 649 KT", 649},
                                         SpeedCase{"too_fast", 650.0, "---- KT", 650},
                                         SpeedCase{"truncates_to_zero", 0.4, "---- KT", 0},
                                         SpeedCase{"negative", -5.0, "---- KT", 65531},
                                         SpeedCase{"low_bits_kept", 65636.0, " 100 KT", 100},
                                         SpeedCase{"nan", kNaN, "---- KT", 0},
                                         SpeedCase{"infinite", kInf, "---- KT", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Power and source

TEST_F(Dme, Nav2SelectionShowsTheNav2StationWhileTheValuesStayNav1) {
    set(TOKEN_NAV1_DISTANCE, 12.97);
    set(TOKEN_NAV1_SPEED, 65636.0);
    set(TOKEN_NAV2_DISTANCE, 3.4);
    set(TOKEN_NAV2_SPEED, 95.0);
    host_.update();
    EXPECT_EQ(image(kSelector), 0);
    // The selector's mouse callback returns 0.
    EXPECT_EQ(click(kSelect).result, 0);
    host_.update();
    EXPECT_EQ(image(kSelector), 1);
    EXPECT_EQ(text(kDistance), "  3.4 NM");
    EXPECT_EQ(text(kSpeed), "  95 KT");
    // The element values still follow NAV 1: 12.97, and 100 from the low bits of 65636. Only the
    // text follows the selected source.
    EXPECT_EQ(element(dme, kDistance).value, 12.97);
    EXPECT_EQ(element(dme, kSpeed).value, 100);
    set(TOKEN_NAV2_DISTANCE, -1.0);
    host_.update();
    EXPECT_EQ(text(kDistance), "---.- NM");
    click(kSelect);  // back to NAV 1
    host_.update();
    EXPECT_EQ(image(kSelector), 0);
    EXPECT_EQ(text(kDistance), " 12.9 NM");
}

TEST_F(Dme, PowerOffEmptiesBothFieldsAndTheKeyStillSwitches) {
    set(TOKEN_NAV1_DISTANCE, 12.97);
    set(TOKEN_NAV1_SPEED, 120.0);
    set(TOKEN_NAV2_DISTANCE, 3.4);
    set(TOKEN_NAV2_SPEED, 95.0);
    EXPECT_EQ(click(kPowerOff).result, 0);
    click(kPowerOff);  // a second click on the same half changes nothing
    host_.update();
    EXPECT_EQ(image(kPower), 0);
    EXPECT_EQ(text(kDistance), "");
    EXPECT_EQ(text(kSpeed), "");
    // Values keep updating while the power is off, and only the text is emptied.
    EXPECT_EQ(element(dme, kDistance).value, 12.97);
    EXPECT_EQ(element(dme, kSpeed).value, 120);
    // The selector still toggles without power.
    click(kSelect);
    host_.update();
    EXPECT_EQ(image(kSelector), 1);
    EXPECT_EQ(text(kDistance), "");
    EXPECT_EQ(text(kSpeed), "");
    // Power back on shows NAV 2, because the selection made while off was kept.
    EXPECT_EQ(click(kPowerOn).result, 0);
    host_.update();
    EXPECT_EQ(image(kPower), 1);
    EXPECT_EQ(text(kDistance), "  3.4 NM");
    EXPECT_EQ(text(kSpeed), "  95 KT");
    // The switches only change gauge state: they send no key events and make no window calls.
    const auto events = host_.take_events();
    EXPECT_TRUE(events.key_events.empty());
    EXPECT_TRUE(events.window_calls.empty());
}

// A second instance of the same module mirrors the first, so power and source are held across
// instances rather than per gauge.
TEST_F(Dme, InstancesShareThePowerAndTheSource) {
    host::Gauge& copy = host_.place(dme.module(), "RadioDME", "copy");
    set(TOKEN_NAV1_DISTANCE, 5.0);
    set(TOKEN_NAV2_DISTANCE, 7.0);
    click(kSelect);
    host_.update();
    EXPECT_EQ(std::string(element(copy, kDistance).text.data()), "  7.0 NM");
    host_.click(copy, kPowerOff.first, kPowerOff.second);
    host_.update();
    EXPECT_EQ(text(kDistance), "");
}

// Each electrical failure is set and cleared on its own, and the two switches stay drawn under
// either.
TEST_F(Dme, ElectricalFailureHidesTheFieldsOnly) {
    set(TOKEN_NAV1_DISTANCE, 5.0);
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS}) {
        host_.set_failed(key, true);
        host_.update();
        EXPECT_TRUE(element(dme, kDistance).hidden());
        EXPECT_TRUE(element(dme, kSpeed).hidden());
        EXPECT_FALSE(element(dme, kPower).hidden());
        EXPECT_FALSE(element(dme, kSelector).hidden());
        host_.set_failed(key, false);
    }
    host_.set_failed(FAIL_GAUGE_NAVIGATION, true);
    host_.update();
    EXPECT_FALSE(element(dme, kDistance).hidden());
    EXPECT_EQ(text(kDistance), "  5.0 NM");
}

// Both power halves answer with the root group's help, and the selector answers with its own
// group's help; (100, 40) lies left of every area, which all start at x 367 or beyond.
TEST_F(Dme, AreasShowTheirHelpAndCursors) {
    const std::tuple<std::pair<int, int>, CURSOR_TYPE, std::uint32_t> areas[] = {
        {kPowerOff, CURSOR_DOWNARROW, 0xA704},
        {kPowerOn, CURSOR_UPARROW, 0xA704},
        {kSelect, CURSOR_HAND, 0xA708},
    };
    for (const auto& [at, cursor, help] : areas) {
        const auto hit = host_.hit_test(dme, at.first, at.second);
        ASSERT_TRUE(hit) << at.first << "," << at.second;
        EXPECT_EQ(hit->area->cursor, cursor);
        EXPECT_EQ(host_.help_at(dme, at.first, at.second)->help_id, help);
    }
    EXPECT_FALSE(host_.click(dme, 100, 40).hit);
}

}  // namespace
