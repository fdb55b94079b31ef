// "Altimetro" of Tarvic0, driven through the substitute host.
#include <cmath>
#include <numbers>
#include <string>

#include "gauge_test.h"

namespace {

constexpr std::uint32_t TOKEN_ALTITUDE = 74;
constexpr std::uint32_t TOKEN_PRESSURE = 76;

// Pre-order element indexes.
constexpr std::size_t CARD = 1;
constexpr std::size_t TEN_THOUSANDS = 2;
constexpr std::size_t THOUSANDS = 3;
constexpr std::size_t HUNDREDS = 4;
constexpr std::size_t READOUT = 5;

// Gauge pixels inside each click area.
constexpr int UPPER_X = 150, UPPER_Y = 60;
constexpr int LOWER_X = 150, LOWER_Y = 180;

constexpr int PIVOT_X = 155, PIVOT_Y = 156;

template <typename T>
std::string case_name(const testing::TestParamInfo<T>& info) {
    return info.param.name;
}

class Altimeter : public gauge_test::HostTest {
  protected:
    host::Gauge& alt = place("Tarvic0", "Altimetro");
    const host::ElementState& at(std::size_t i) { return element(alt, i); }
    std::string readout() { return at(READOUT).text.data(); }
    void switch_readout() { ASSERT_TRUE(host_.click(alt, LOWER_X, LOWER_Y).hit); }
};

// ---------------------------------------------------------------------------------------------
// Pointers
// ---------------------------------------------------------------------------------------------

struct PointerCase {
    const char* name;
    double feet;
    double hundreds, thousands, ten_thousands;
};

class AltimeterPointers : public Altimeter, public testing::WithParamInterface<PointerCase> {};

TEST_P(AltimeterPointers, FollowTheAltitude) {
    set(TOKEN_ALTITUDE, GetParam().feet);
    host_.update();
    EXPECT_EQ(at(HUNDREDS).value, GetParam().hundreds);
    EXPECT_EQ(at(THOUSANDS).value, GetParam().thousands);
    EXPECT_EQ(at(TEN_THOUSANDS).value, GetParam().ten_thousands);
}

INSTANTIATE_TEST_SUITE_P(
    All, AltimeterPointers,
    testing::Values(PointerCase{"sea_level", 0, 0, 0, 0},
                    PointerCase{"mid_scale", 12345.6, 345, 234, 123},
                    PointerCase{"below_first_wrap", 999.9, 999, 99, 9},
                    PointerCase{"first_wrap", 1000.0, 0, 100, 10},
                    PointerCase{"high", 35000, 0, 500, 350},
                    PointerCase{"top_of_table", 99999, 999, 999, 999},
                    PointerCase{"negative_truncates_toward_zero", -50.7, -50, -5, 0},
                    PointerCase{"beyond_ten_thousands_table", 100500, 500, 50, 1005},
                    PointerCase{"nan_reads_as_zero", NAN, 0, 0, 0}),
    case_name<PointerCase>);

// The pointer bitmaps point to three o'clock; the drawn angle aims from the pivot at the row's
// point. The table's two points one pixel apart make 0..999 one full clockwise turn.
TEST_F(Altimeter, PointersAimAtEachTableRow) {
    struct Row {
        std::size_t pointer;
        double feet;  // gives the pointer the row's value
        int x, y;
    };
    const Row rows[] = {
        {HUNDREDS, 0, 156, 41},     {HUNDREDS, 999, 155, 41},    {THOUSANDS, 0, 156, 41},
        {THOUSANDS, 9990, 155, 41}, {TEN_THOUSANDS, 0, 156, 41}, {TEN_THOUSANDS, 99900, 155, 41},
    };
    for (const Row& row : rows) {
        set(TOKEN_ALTITUDE, row.feet);
        host_.update();
        const double expected =
            std::atan2(row.y - PIVOT_Y, row.x - PIVOT_X) * 180 / std::numbers::pi;
        const double diff = std::remainder(at(row.pointer).angle - expected, 360.0);
        EXPECT_NEAR(diff, 0, 1e-6) << "pointer " << row.pointer << " at " << row.feet << " ft";
    }
}

TEST_F(Altimeter, HundredsPointerSweepsOneTurnPerThousandFeet) {
    set(TOKEN_ALTITUDE, 0);
    host_.update();
    const double start = at(HUNDREDS).angle;
    set(TOKEN_ALTITUDE, 500);
    host_.update();
    const double turn = 630 - start;  // row 2 lies at 270 degrees, one turn after row 1
    EXPECT_NEAR(at(HUNDREDS).angle - start, turn * 500 / 999, 1e-9);    // clockwise
    EXPECT_NEAR(host::normalize_degrees(at(HUNDREDS).angle), 90, 0.5);  // six o'clock
}

// Without a rate limit the pointer jumps from just short of twelve o'clock to twelve o'clock.
TEST_F(Altimeter, HundredsPointerJumpsAtTheWrap) {
    set(TOKEN_ALTITUDE, 999.9);
    host_.update();
    EXPECT_NEAR(host::normalize_degrees(at(HUNDREDS).angle), 270, 1e-6);
    set(TOKEN_ALTITUDE, 1000);
    host_.update();
    EXPECT_NEAR(host::normalize_degrees(at(HUNDREDS).angle), 270.5, 0.01);
}

// Values outside the table are passed on; the host draws them on the extended scale, so -50 ft
// shows about where 950 does and 100,500 ft's ten-thousands value about where 5 does.
TEST_F(Altimeter, ValuesBeyondTheTableShowOnTheExtendedScale) {
    const auto drawn = [&](std::size_t pointer, double feet) {
        set(TOKEN_ALTITUDE, feet);
        host_.update();
        return host::normalize_degrees(at(pointer).angle);
    };
    EXPECT_NEAR(drawn(HUNDREDS, -50), drawn(HUNDREDS, 950), 0.5);
    EXPECT_NEAR(drawn(TEN_THOUSANDS, 100500), drawn(TEN_THOUSANDS, 500), 0.5);
}

// ---------------------------------------------------------------------------------------------
// Pressure card and readout
// ---------------------------------------------------------------------------------------------

struct PressureCase {
    const char* name;
    double setting;
    double card;
};

class AltimeterCard : public Altimeter, public testing::WithParamInterface<PressureCase> {};

TEST_P(AltimeterCard, TurnsOneDegreePerHundredthClampedToTheCard) {
    set(TOKEN_PRESSURE, GetParam().setting);
    host_.update();
    EXPECT_NEAR(at(CARD).value, GetParam().card, 1e-9);
    EXPECT_NEAR(at(CARD).rotation, GetParam().card, 1e-9);  // scale 1
}

INSTANTIATE_TEST_SUITE_P(All, AltimeterCard,
                         testing::Values(PressureCase{"standard", 29.92, 182},
                                         PressureCase{"card_low_end", 28.1, 0},
                                         PressureCase{"card_high_end", 31.5, 340},
                                         PressureCase{"below_card", 27.5, 0},
                                         PressureCase{"above_card", 32, 340},
                                         PressureCase{"nan_ends_at_low_end", NAN, 0},
                                         PressureCase{"plus_infinity", INFINITY, 340},
                                         PressureCase{"minus_infinity", -INFINITY, 0}),
                         case_name<PressureCase>);

struct ReadoutCase {
    const char* name;
    double setting;
    const char* text;
};

class AltimeterReadout : public Altimeter, public testing::WithParamInterface<ReadoutCase> {};

TEST_P(AltimeterReadout, ShowsTheUnclampedSettingWhenSwitchedOn) {
    switch_readout();
    set(TOKEN_PRESSURE, GetParam().setting);
    host_.update();
    EXPECT_EQ(readout(), GetParam().text);
    EXPECT_EQ(at(READOUT).value, GetParam().setting);
}

// Texts longer than the five-character field are replaced by dashes.
INSTANTIATE_TEST_SUITE_P(All, AltimeterReadout,
                         testing::Values(ReadoutCase{"standard", 29.92, "29.92"},
                                         ReadoutCase{"below_card", 27.50, "27.50"},
                                         ReadoutCase{"above_card", 32.00, "32.00"},
                                         ReadoutCase{"padded", 5, " 5.00"},
                                         ReadoutCase{"widest_positive", 99.994, "99.99"},
                                         ReadoutCase{"too_wide_positive", 99.996, "-----"},
                                         ReadoutCase{"widest_negative", -9.99, "-9.99"},
                                         ReadoutCase{"too_wide_negative", -9.996, "-----"}),
                         case_name<ReadoutCase>);

TEST_F(Altimeter, ReadoutIsBlankUntilSwitchedOnAndReturnsTheSetting) {
    set(TOKEN_PRESSURE, 29.92);
    host_.update();
    EXPECT_EQ(readout(), "");
    EXPECT_EQ(at(READOUT).value, 29.92);
}

TEST_F(Altimeter, LowerDialClicksFlipTheReadoutAndReturnZero) {
    set(TOKEN_PRESSURE, 29.92);
    const auto on = host_.click(alt, LOWER_X, LOWER_Y);
    host_.update();
    EXPECT_EQ(on.result, 0);
    EXPECT_EQ(readout(), "29.92");
    const auto off = host_.click(alt, 0, 229);
    host_.update();
    EXPECT_EQ(off.result, 0);
    EXPECT_EQ(readout(), "");
    EXPECT_TRUE(host_.take_events().window_calls.empty());
}

TEST_F(Altimeter, UpperDialTogglesWindow1003AndLeavesTheReadoutAlone) {
    set(TOKEN_PRESSURE, 29.92);
    EXPECT_EQ(host_.click(alt, UPPER_X, UPPER_Y).result, TRUE);
    EXPECT_TRUE(host_.window_open(1003));
    host_.window_service = [](host::WindowCallKind, std::uint32_t) { return FALSE; };
    EXPECT_EQ(host_.click(alt, 299, 119).result, FALSE);
    host_.update();
    EXPECT_EQ(readout(), "");
    const auto log = host_.take_events();
    ASSERT_EQ(log.window_calls.size(), 2u);
    for (const auto& call : log.window_calls) {
        EXPECT_EQ(call.ident, 1003u);
        EXPECT_EQ(call.call, host::WindowCallKind::Toggle);
    }
}

// Every instance of the module's altimeter shares one switch; another copy of the module keeps
// its own.
TEST_F(Altimeter, ReadoutSwitchIsSharedWithinAModuleOnly) {
    host::Gauge& same_module = host_.place(alt.module(), "Altimetro", "second");
    host::Gauge& other_module = host_.place(load("Tarvic0"), "Altimetro", "other");
    set(TOKEN_PRESSURE, 30.01);
    switch_readout();
    host_.update();
    EXPECT_EQ(readout(), "30.01");
    EXPECT_STREQ(element(same_module, READOUT).text.data(), "30.01");
    EXPECT_STREQ(element(other_module, READOUT).text.data(), "");
}

// ---------------------------------------------------------------------------------------------
// Mouse tree
// ---------------------------------------------------------------------------------------------

TEST_F(Altimeter, StripBetweenTheDialAreasAnswersNoClick) {
    for (auto [x, y] : {std::pair{150, 120}, {150, 129}, {0, 125}, {300, 60}, {150, 230}}) {
        EXPECT_FALSE(host_.click(alt, x, y).hit) << x << "," << y;
    }
    EXPECT_TRUE(host_.take_events().window_calls.empty());
    EXPECT_EQ(host_.help_at(alt, 150, 125)->help_id, 0xAB07u);
    EXPECT_EQ(host_.help_at(alt, 40, 270)->help_id, 0xAB08u);
}

class AltimeterKnob : public Altimeter, public testing::WithParamInterface<gauge_test::KeyArea> {};

TEST_P(AltimeterKnob, RepeatsItsKeyEventWhileHeld) {
    gauge_test::expect_key_area(host_, alt, GetParam());
}

// The knob group sits at (6, 241), 64 x 64; its halves meet at x = 38.
constexpr std::uint32_t KNOB_HELP = 0xAB08;
INSTANTIATE_TEST_SUITE_P(All, AltimeterKnob,
                         testing::Values(gauge_test::KeyArea{"left_half_decreases", 6, 241, 0x1015C,
                                                             CURSOR_DOWNARROW, true, KNOB_HELP},
                                         gauge_test::KeyArea{"left_half_edge", 37, 304, 0x1015C,
                                                             CURSOR_DOWNARROW, true, KNOB_HELP},
                                         gauge_test::KeyArea{"right_half_increases", 38, 241,
                                                             0x1015B, CURSOR_UPARROW, true,
                                                             KNOB_HELP},
                                         gauge_test::KeyArea{"right_half_edge", 69, 304, 0x1015B,
                                                             CURSOR_UPARROW, true, KNOB_HELP}),
                         case_name<gauge_test::KeyArea>);

// ---------------------------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------------------------

class AltimeterFreeze : public Altimeter, public testing::WithParamInterface<FAILURE_KEY> {};

TEST_P(AltimeterFreeze, CardAndPointersKeepTheirPicture) {
    set(TOKEN_ALTITUDE, 12345.6);
    set(TOKEN_PRESSURE, 29.92);
    host_.update();
    host_.set_failed(GetParam(), true);
    set(TOKEN_ALTITUDE, 35000);
    set(TOKEN_PRESSURE, 30.5);
    host_.update();
    for (std::size_t i : {CARD, TEN_THOUSANDS, THOUSANDS, HUNDREDS})
        EXPECT_EQ(at(i).failure, FAIL_ACTION_FREEZE) << i;
    EXPECT_NEAR(at(CARD).value, 182, 1e-9);
    EXPECT_EQ(at(HUNDREDS).value, 345);
    EXPECT_EQ(at(THOUSANDS).value, 234);
    EXPECT_EQ(at(TEN_THOUSANDS).value, 123);
    EXPECT_FALSE(at(READOUT).hidden());
}

INSTANTIATE_TEST_SUITE_P(All, AltimeterFreeze,
                         testing::Values(FAIL_GAUGE_ALTIMETER, FAIL_SYSTEM_PITOT_STATIC));

class AltimeterNoDraw : public Altimeter, public testing::WithParamInterface<FAILURE_KEY> {};

TEST_P(AltimeterNoDraw, ReadoutIsNotDrawnEvenWhenSwitchedOn) {
    switch_readout();
    host_.set_failed(GetParam(), true);
    host_.update();
    EXPECT_TRUE(at(READOUT).hidden());
    for (std::size_t i : {CARD, TEN_THOUSANDS, THOUSANDS, HUNDREDS})
        EXPECT_EQ(at(i).failure, FAIL_ACTION_NONE) << i;
}

INSTANTIATE_TEST_SUITE_P(All, AltimeterNoDraw,
                         testing::Values(FAIL_SYSTEM_ELECTRICAL_PANELS,
                                         FAIL_SYSTEM_ELECTRICAL_AVIONICS));

}  // namespace
