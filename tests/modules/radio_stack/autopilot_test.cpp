// "RadioAP" of RadioTarvic, driven through the substitute host.
#include <limits>
#include <string>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

// These are the variables the key icons and readouts list in the element table.
constexpr std::uint32_t TOKEN_AP = 103, TOKEN_NAV = 105, TOKEN_HDG = 106, TOKEN_ALT_HOLD = 108,
                        TOKEN_ALTITUDE = 109, TOKEN_APR = 112, TOKEN_REV = 113,
                        TOKEN_VERTICAL_SPEED = 120;

// Pre-order element indexes.
constexpr std::size_t kApKey = 1, kHdgKey = 2, kNavKey = 3, kAprKey = 4, kRevKey = 5, kAltKey = 6,
                      kHeading = 7, kLateral = 8, kAltitude = 9, kVerticalSpeed = 10;

// NaN is passed to check that a value which is not a usable index or number gets no picture and
// falls back as the cases below show.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Autopilot : public gauge_test::HostTest {
  protected:
    // This overload places the gauge straight from a module name.
    host::Gauge& ap = place("RadioTarvic", "RadioAP");

    std::string text(std::size_t i) { return element(ap, i).text.data(); }
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(Autopilot, ElementTreeMatchesItsTable) {
    // Every element except the face lists both electrical failures as NO_DRAW.
    const gauge_test::FailureList f = {ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW};
    // Only the box, the character count and the special value differ between the four readouts.
    const auto readout = [](PIXPOINT box, std::uint32_t chars, std::uint32_t special) {
        return String{.box = box,
                      .chars = chars,
                      .colours = {RGB(208, 96, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
                      .weight = FW_NORMAL,
                      .special = special};
    };
    const Icon one = {.images = 1};
    // clang-format off
    const ElementRow rows[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 336, {0, 0},    {0, 0}, T,         none, {},              NO_CB, {}},
        {1, ICON,   338, {20, 95},  {0, 0}, T | E | B, f,    {103},           CB,    one},
        {1, ICON,   340, {88, 95},  {0, 0}, T | E | B, f,    {106},           CB,    one},
        {1, ICON,   341, {164, 95}, {0, 0}, T | E | B, f,    {105},           CB,    one},
        {1, ICON,   339, {234, 95}, {0, 0}, T | E | B, f,    {112},           CB,    one},
        {1, ICON,   342, {310, 95}, {0, 0}, T | E | B, f,    {113},           CB,    one},
        {1, ICON,   337, {388, 95}, {0, 0}, T | E | B, f,    {108},           CB,    one},
        {1, STRING, -1,  {118, 42}, {0, 0}, E | B,     f,    {106},           CB,    readout({60, 36}, 3, 2)},
        {1, STRING, -1,  {118, 10}, {0, 0}, E | B,     f,    {105, 112, 113}, CB,    readout({60, 36}, 3, 0)},
        {1, STRING, -1,  {220, 10}, {0, 0}, E | B,     f,    {109},           CB,    readout({180, 36}, 9, 1)},
        {1, STRING, -1,  {220, 42}, {0, 0}, E | B,     f,    {120},           CB,    readout({180, 36}, 9, 0)},
    };
    // clang-format on
    gauge_test::expect_element_tree(ap, rows);
    EXPECT_EQ(ap.header().size_x_mm, 400u);
    EXPECT_EQ(ap.header().gauge_callback, nullptr);
}

// Each key group offsets a 34×20 area inside its 35×21 box. The two altitude areas split a 100×40
// group at x offsets 0 and 42. The up and down keys sit outside any group.
TEST_F(Autopilot, MouseTreeMatchesItsTable) {
    // clang-format off
    const MouseRow rows[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},       NO_CURSOR, 0,                 0,      {}},
        {1, GROUP, {164, 92, 35, 21},  NO_CURSOR, 0,                 0xAD85, {}},
        {2, AREA,  {0, 0, 34, 20},     HAND,      LEFT_CLICK,        0,      key(0x100C1)},
        {1, END_GROUP},
        {1, GROUP, {234, 92, 35, 21},  NO_CURSOR, 0,                 0xAD83, {}},
        {2, AREA,  {0, 0, 34, 20},     HAND,      LEFT_CLICK,        0,      key(0x100BC)},
        {1, END_GROUP},
        {1, GROUP, {310, 92, 35, 21},  NO_CURSOR, 0,                 0xAD82, {}},
        {2, AREA,  {0, 0, 34, 20},     HAND,      LEFT_CLICK,        0,      key(0x100C0)},
        {1, END_GROUP},
        {1, GROUP, {20, 92, 35, 21},   NO_CURSOR, 0,                 0xAB0E, {}},
        {2, AREA,  {0, 0, 34, 20},     HAND,      LEFT_CLICK,        0,      key(0x1002C)},
        {1, END_GROUP},
        {1, GROUP, {388, 92, 35, 21},  NO_CURSOR, 0,                 0xAD8C, {}},
        {2, AREA,  {0, 0, 34, 20},     HAND,      LEFT_CLICK,        0,      key(0x10107)},
        {1, END_GROUP},
        {1, GROUP, {88, 92, 35, 21},   NO_CURSOR, 0,                 0xAD87, {}},
        {2, AREA,  {0, 0, 34, 20},     HAND,      LEFT_CLICK,        0,      key(0x10106)},
        {1, END_GROUP},
        {1, GROUP, {310, 20, 100, 40}, NO_CURSOR, 0,                 0xAD8D, {}},
        {2, AREA,  {0, 0, 40, 25},     DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10165)},
        {2, AREA,  {42, 0, 40, 25},    UP,        LEFT_CLICK_REPEAT, 0,      key(0x10164)},
        {1, END_GROUP},
        {1, AREA,  {446, 35, 35, 23},  UP,        LEFT_CLICK_REPEAT, 0,      key(0x10166)},
        {1, AREA,  {446, 73, 35, 23},  DOWN,      LEFT_CLICK_REPEAT, 0,      key(0x10167)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    gauge_test::expect_mouse_tree(ap.header(), rows);
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(Autopilot, EachKeyIsLitWhileItsModeIsOn) {
    const std::pair<std::size_t, std::uint32_t> keys[] = {
        {kApKey, TOKEN_AP},   {kHdgKey, TOKEN_HDG}, {kNavKey, TOKEN_NAV},
        {kAprKey, TOKEN_APR}, {kRevKey, TOKEN_REV}, {kAltKey, TOKEN_ALT_HOLD},
    };
    // Each token lights only its own key with image 0, and every other key is expected to show -1.
    for (const auto& [lit, token] : keys) {
        set(token, 1);
        host_.update();
        // `other` is unused here; the loop compares element indexes only.
        for (const auto& [key, other] : keys)
            EXPECT_EQ(element(ap, key).image_index, key == lit ? 0 : -1)
                << "token " << token << " lights element " << key;
        set(token, 0);
    }
    set(TOKEN_HDG, kNaN);  // no picture for a value that is no index
    host_.update();
    EXPECT_EQ(element(ap, kHdgKey).image_index, -1);
}

class AutopilotKeys : public Autopilot, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(AutopilotKeys, SendTheirKeyEvent) {
    gauge_test::expect_key_area(host_, ap, GetParam());
}

// The points are absolute. For example, apr's (267, 111) is the last pixel of the 34×20 area at
// (234, 92). The altitude points fall in the areas at x 310–349 and 352–391.
INSTANTIATE_TEST_SUITE_P(
    All, AutopilotKeys,
    testing::Values(
        gauge_test::KeyArea{"nav", 164, 92, 0x100C1, CURSOR_HAND, false, 0xAD85},
        gauge_test::KeyArea{"apr", 267, 111, 0x100BC, CURSOR_HAND, false, 0xAD83},
        gauge_test::KeyArea{"rev", 320, 100, 0x100C0, CURSOR_HAND, false, 0xAD82},
        gauge_test::KeyArea{"ap", 30, 100, 0x1002C, CURSOR_HAND, false, 0xAB0E},
        gauge_test::KeyArea{"alt", 400, 100, 0x10107, CURSOR_HAND, false, 0xAD8C},
        gauge_test::KeyArea{"hdg", 100, 100, 0x10106, CURSOR_HAND, false, 0xAD87},
        gauge_test::KeyArea{"altitude_down", 320, 30, 0x10165, CURSOR_DOWNARROW, true, 0xAD8D},
        gauge_test::KeyArea{"altitude_up", 380, 30, 0x10164, CURSOR_UPARROW, true, 0xAD8D},
        gauge_test::KeyArea{"up_key", 460, 45, 0x10166, CURSOR_UPARROW, true, 0},
        gauge_test::KeyArea{"dn_key", 460, 85, 0x10167, CURSOR_DOWNARROW, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Annunciations

struct LateralCase {
    const char* name;
    double nav, apr, rev;
    const char* text;
};

class AutopilotLateral : public Autopilot, public testing::WithParamInterface<LateralCase> {};

// NAV wins over APR, and APR wins over BC. A mode counts as on only for positive values: -1 and
// NaN are off.
TEST_P(AutopilotLateral, ShowsTheFirstModeOnOfNavAprAndBackCourse) {
    const LateralCase& c = GetParam();
    set(TOKEN_NAV, c.nav);
    set(TOKEN_APR, c.apr);
    set(TOKEN_REV, c.rev);
    host_.update();
    EXPECT_EQ(text(kLateral), c.text);
    const double value = element(ap, kLateral).value;
    // The field's value is always the NAV token. NaN is matched through self-inequality, because
    // NaN never compares equal to itself.
    EXPECT_TRUE(value == c.nav || (value != value && c.nav != c.nav));
}

INSTANTIATE_TEST_SUITE_P(All, AutopilotLateral,
                         testing::Values(LateralCase{"none", 0, 0, 0, "  "},
                                         LateralCase{"nav_first", 1, 1, 1, "NAV"},
                                         LateralCase{"apr_before_bc", 0, 1, 1, "APR"},
                                         LateralCase{"bc", 0, 0, 1, "BC "},
                                         LateralCase{"negative_is_off", -1, 0, 1, "BC "},
                                         LateralCase{"nan_is_off", kNaN, kNaN, 1, "BC "},
                                         LateralCase{"all_nan", kNaN, kNaN, kNaN, "  "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Autopilot, HeadingFieldReadsHdgWhileHeadingModeIsOn) {
    // Only an on value reads "HDG"; 0 and NaN both leave three spaces.
    const std::pair<double, const char*> cases[] = {{1, "HDG"}, {0, "   "}, {kNaN, "   "}};
    for (const auto& [value, shown] : cases) {
        set(TOKEN_HDG, value);
        host_.update();
        EXPECT_EQ(text(kHeading), shown) << value;
    }
}

// ---------------------------------------------------------------------------------------------
// Readouts

struct ReadoutCase {
    const char* name;
    double value;
    const char* altitude;
    const char* vertical_speed;
};

class AutopilotReadout : public Autopilot, public testing::WithParamInterface<ReadoutCase> {};

// The value is truncated toward zero and shown as five places, with a minus sign taking the first
// place. For example, -700.9 becomes -700 and shows "-0700".
TEST_P(AutopilotReadout, ShowsTheTruncatedValueInFivePlaces) {
    const ReadoutCase& c = GetParam();
    set(TOKEN_ALTITUDE, c.value);
    set(TOKEN_VERTICAL_SPEED, c.value);
    host_.update();
    EXPECT_EQ(text(kAltitude), c.altitude);
    EXPECT_EQ(text(kVerticalSpeed), c.vertical_speed);
    // The value check is skipped for NaN, since an equality test can never pass on it.
    if (c.value == c.value) {
        EXPECT_EQ(element(ap, kAltitude).value, c.value);
        EXPECT_EQ(element(ap, kVerticalSpeed).value, c.value);
    }
}

// 4294967301 is 2^32 + 5. Its expected overflow mark shows the value is not cut to 5 before
// formatting.
INSTANTIATE_TEST_SUITE_P(
    All, AutopilotReadout,
    testing::Values(ReadoutCase{"zero", 0.0, "ALT 00000", "VS  00000"},
                    ReadoutCase{"altitude", 3500.0, "ALT 03500", "VS  03500"},
                    ReadoutCase{"truncated", 2999.9, "ALT 02999", "VS  02999"},
                    ReadoutCase{"descent", -700.0, "ALT -0700", "VS  -0700"},
                    ReadoutCase{"negative_truncated", -700.9, "ALT -0700", "VS  -0700"},
                    ReadoutCase{"highest", 99999.9, "ALT 99999", "VS  99999"},
                    ReadoutCase{"lowest", -9999.9, "ALT -9999", "VS  -9999"},
                    // No five-place form: the overflow mark.
                    ReadoutCase{"too_high", 100000.0, "---------", "---------"},
                    ReadoutCase{"too_low", -10000.0, "---------", "---------"},
                    ReadoutCase{"wraps_in_32_bits", 4294967301.0, "---------", "---------"},
                    ReadoutCase{"nan", kNaN, "---------", "---------"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(Autopilot, ElectricalFailureLeavesTheBareFace) {
    for (std::uint32_t token :
         {TOKEN_AP, TOKEN_HDG, TOKEN_NAV, TOKEN_APR, TOKEN_REV, TOKEN_ALT_HOLD})
        set(token, 1);
    for (FAILURE_KEY key : {FAIL_SYSTEM_ELECTRICAL_PANELS, FAIL_SYSTEM_ELECTRICAL_AVIONICS}) {
        host_.set_failed(key, true);
        host_.update();
        // The face lists no failures, so it stays drawn.
        EXPECT_FALSE(element(ap, 0).hidden());
        for (std::size_t i = kApKey; i <= kVerticalSpeed; ++i)
            EXPECT_TRUE(element(ap, i).hidden()) << i;
        host_.set_failed(key, false);
    }
    host_.update();
    // After the failure is cleared, all ten elements are drawn again.
    for (std::size_t i = kApKey; i <= kVerticalSpeed; ++i) EXPECT_FALSE(element(ap, i).hidden());
}

}  // namespace
