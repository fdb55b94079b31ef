// The model's key-event table, row by row through the action kinds: what each event does to the
// variables, with the packed-decimal wraps of the radios, the transponder and the ADF.
#include "key_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "actions.h"
#include "tokens.h"
#include "variables.h"

namespace {

using namespace sim::token;
using Values = std::vector<std::pair<std::uint32_t, double>>;

// One row of the parameterized test. Its name becomes the test's name, the `before` values are set
// first, and the `after` values are expected once the event is applied.
struct Case {
    const char* name;
    std::uint32_t event;
    Values before;
    Values after;
    // 0 unless a case gives it. The transfer, memory and light cases pass 1.
    std::uint32_t value = 0;  // the event's value
};

// Packed words hold one decimal digit per nibble. COM 0x3645 is 136.45, and MHz up gives 0x1845,
// 118.45, keeping the fraction. kHz up on 0x3695 gives 0x3600 with no carry into MHz. The ADF adds
// the extension word: 0x950 with extension 0x005 is 950.5, and hundreds up gives 0x050 with 0x105,
// which is 1050.5. Likewise, 0x799 with 0x109 is 1799.9 and wraps to 0x199 with 0x009, which is
// 199.9.
const Case kCases[] = {
    // Transfer and memory buttons swap two frequencies.
    {"com1_transfer",
     0x10344,
     {{kCom1, 0x2280}, {kCom1Standby, 0x1890}},
     {{kCom1, 0x1890}, {kCom1Standby, 0x2280}},
     1},
    {"nav1_transfer",
     0x10390,
     {{kNav1, 0x1030}, {kNav1Standby, 0x1450}},
     {{kNav1, 0x1450}, {kNav1Standby, 0x1030}},
     1},
    {"com2_memory",
     0x1038C,
     {{kCom2, 0x1925}, {kCom2Memory, 0x2150}},
     {{kCom2, 0x2150}, {kCom2Memory, 0x1925}},
     1},
    // Whole MHz wrap within the band and keep the fraction; fractions wrap without carrying.
    {"com_mhz_up_wraps_136_to_118", 0x10065, {{kCom1Standby, 0x3645}}, {{kCom1Standby, 0x1845}}},
    {"com_mhz_down_wraps_118_to_136", 0x10064, {{kCom1Standby, 0x1800}}, {{kCom1Standby, 0x3600}}},
    {"com_khz_up", 0x10067, {{kCom1Standby, 0x2280}}, {{kCom1Standby, 0x2285}}},
    {"com_khz_up_wraps_without_carry", 0x10067, {{kCom1Standby, 0x3695}}, {{kCom1Standby, 0x3600}}},
    {"com_khz_down_wraps", 0x10066, {{kCom1Standby, 0x1800}}, {{kCom1Standby, 0x1895}}},
    {"com2_khz_up_event_0x10388", 0x10388, {{kCom2, 0x1925}}, {{kCom2, 0x1930}}},
    {"nav_mhz_up_wraps_117_to_108", 0x10069, {{kNav1Standby, 0x1795}}, {{kNav1Standby, 0x0895}}},
    {"nav2_mhz_down_wraps_108_to_117", 0x1006C, {{kNav2, 0x0800}}, {{kNav2, 0x1700}}},
    {"nav2_khz_down", 0x1006E, {{kNav2, 0x1170}}, {{kNav2, 0x1165}}},
    // Transponder digits run 0..7 and wrap; the other digits stay.
    {"transponder_last_digit", 0x10076, {{kTransponder, 0x1200}}, {{kTransponder, 0x1201}}},
    {"transponder_first_digit_wraps", 0x10073, {{kTransponder, 0x7700}}, {{kTransponder, 0x0700}}},
    {"transponder_third_digit_7_to_0", 0x10075, {{kTransponder, 0x1274}}, {{kTransponder, 0x1204}}},
    // ADF: hundreds (with thousands) wrap 17 -> 1, the other digits 9 -> 0, none carries.
    {"adf_hundreds_up",
     0x10070,
     {{kAdfWord, 0x344}, {kAdfExtension, 0}},
     {{kAdfWord, 0x444}, {kAdfExtension, 0}}},
    {"adf_hundreds_up_into_thousands",
     0x10070,
     {{kAdfWord, 0x950}, {kAdfExtension, 0x005}},
     {{kAdfWord, 0x050}, {kAdfExtension, 0x105}}},
    {"adf_hundreds_up_wraps_1799_to_199",
     0x10070,
     {{kAdfWord, 0x799}, {kAdfExtension, 0x109}},
     {{kAdfWord, 0x199}, {kAdfExtension, 0x009}}},
    {"adf_hundreds_down_wraps_100_to_1700",
     0x10082,
     {{kAdfWord, 0x100}, {kAdfExtension, 0}},
     {{kAdfWord, 0x700}, {kAdfExtension, 0x100}}},
    {"adf_tens_down_wraps",
     0x10083,
     {{kAdfWord, 0x304}, {kAdfExtension, 0}},
     {{kAdfWord, 0x394}, {kAdfExtension, 0}}},
    {"adf_units_up_wraps",
     0x10072,
     {{kAdfWord, 0x349}, {kAdfExtension, 0}},
     {{kAdfWord, 0x340}, {kAdfExtension, 0}}},
    {"adf_tenths_up_wraps",
     0x10396,
     {{kAdfWord, 0x344}, {kAdfExtension, 9}},
     {{kAdfWord, 0x344}, {kAdfExtension, 0}}},
    // Limits, wraps, toggles and settings.
    {"altimeter_setting_up", 0x1015B, {{kPressure, 29.92}}, {{kPressure, 29.93}}},
    {"altimeter_setting_held_at_31", 0x1015B, {{kPressure, 31}}, {{kPressure, 31}}},
    {"course_up_wraps_359_to_0", 0x1007F, {{kCourse, 359}}, {{kCourse, 0}}},
    {"heading_bug_down_wraps_0_to_359", 0x10158, {{kHeadingBug, 0}}, {{kHeadingBug, 359}}},
    {"flaps_held_at_full", 0x100DE, {{kFlaps, 16384}}, {{kFlaps, 16384}}},
    {"flaps_up_a_detent", 0x100DF, {{kFlaps, 16384}}, {{kFlaps, 8192}}},
    {"flap_spot_full", 0x10043, {{kFlaps, 0}}, {{kFlaps, 16384}}},
    {"elevator_trim_held_at_limit", 0x10047, {{kElevatorTrim, -0.335}}, {{kElevatorTrim, -0.34}}},
    {"throttle_in", 0x1003E, {{kThrottle, 12000}}, {{kThrottle, 13024}}},
    {"mixture_held_at_full", 0x100EF, {{kMixture, 16000}}, {{kMixture, 16383}}},
    {"starter_held_at_start", 0x10063, {{kStarter, 4}}, {{kStarter, 4}}},
    {"master_on", 0x10346, {{kMaster, 0}}, {{kMaster, 1}}},
    {"beacon_light_off", 0x10349, {{kBeaconLight, 1}}, {{kBeaconLight, 0}}, 1},
    {"gear_down", 0x10220, {{kGear, 0}}, {{kGear, 1}}},
    {"fuel_right_tank", 0x101A6, {{kFuelSelector, 1}}, {{kFuelSelector, 3}}},
};

// Each entry of kCases runs as its own test.
class KeyEvents : public testing::TestWithParam<Case> {};

TEST_P(KeyEvents, ChangeTheVariables) {
    const Case& c = GetParam();
    // Fresh variables for each case, so no case sees another's values.
    host::Variables variables;
    for (const auto& [token, value] : c.before) variables.set(token, value);
    int rows = 0;
    // The whole table is scanned and every matching row is applied. The count then catches an
    // event with no row or with several.
    for (const sim::Row& row : sim::kKeyEventTable)
        if (row.event == c.event) {
            sim::apply(row, variables, c.value);
            ++rows;
        }
    ASSERT_EQ(rows, 1) << "rows for event 0x" << std::hex << c.event;
    for (const auto& [token, value] : c.after)
        EXPECT_NEAR(variables.get(token), value, 1e-9) << "token " << token;
}

// Each test is named after its case. Names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, KeyEvents, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Events must be unique, and every row needs a description and a nonzero token.
TEST(KeyEventTable, HasOneRowPerEventAndNamesEach) {
    std::set<std::uint32_t> events;
    for (const sim::Row& row : sim::kKeyEventTable) {
        EXPECT_TRUE(events.insert(row.event).second) << "0x" << std::hex << row.event;
        EXPECT_NE(row.what, nullptr);
        EXPECT_NE(row.token, 0u);
    }
}

TEST(PackedDecimal, RoundTrips) {
    // Each decimal digit goes into one nibble: 2345 becomes 0x2345, and from_packed undoes it for
    // every value listed.
    for (const int n : {0, 7, 1200, 2345, 9999}) EXPECT_EQ(sim::from_packed(sim::to_packed(n)), n);
    EXPECT_EQ(sim::to_packed(2345), 0x2345u);
    // The word's digits follow a leading 1: 0x2345 gives 12345. word_of_frequency drops that 1
    // again, so 10830 gives 0x0830.
    EXPECT_EQ(sim::frequency_of_word(0x2345), 12345);
    EXPECT_EQ(sim::word_of_frequency(10830), 0x0830u);
    // The thousands digit comes from the extension's 0x100, the word gives 344 and the extension's
    // low digit gives 5, so the result is 13445.
    EXPECT_EQ(sim::adf_tenths(0x344, 0x105), 13445);
}

}  // namespace
