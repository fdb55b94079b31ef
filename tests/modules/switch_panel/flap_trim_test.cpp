// "Flap", the flap lever; "FlapTrimInd", the flap and elevator-trim pointers; "SWtrim", the
// elevator-trim switch kept in step with the named variable "var_perillatrim".
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gauge_tables.h"
#include "gauge_test.h"

namespace {

using namespace gauge_test::table;

constexpr std::uint32_t TOKEN_FLAP_LEVER = 328;
constexpr std::uint32_t TOKEN_ELEVATOR_TRIM = 783;
constexpr std::size_t LEVER = 1, FLAP_POINTER = 1, TRIM_POINTER = 2, ROCKER = 1;
constexpr char kTrimVariable[] = "var_perillatrim";

// The bitmap an icon shows, -1 for none.
int shown(const host::ElementState& icon, int first_image) {
    return icon.image_index < 0 ? -1 : first_image + icon.image_index;
}

class Flap : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("Solmen4");
    host::Gauge& lever = host_.place(module_, "Flap", "Flap");
};

TEST_F(Flap, Tables) {
    // clang-format off
    const ElementRow lever_elements[] = {
        // depth, kind, image, position, pivot, flags, failures, variables, callback, other
        {0, STATIC, 279, {0, 0}, {0, 0}, T,     none, {},    NO_CB, {}},
        {1, ICON,   290, {0, 0}, {0, 0}, T | E, none, {328}, CB,    Icon{3}},
    };
    const MouseRow lever_mouse[] = {
        // depth, kind, box, cursor, flags, help id, action
        {0, GROUP, {0, 0, 0, 0},     NO_CURSOR, 0,          0xAB7D, {}},
        {1, AREA,  {20, 0, 80, 45},  DOWN,      LEFT_CLICK, 0,      key(0x100DF)},
        {1, AREA,  {20, 55, 80, 45}, UP,        LEFT_CLICK, 0,      key(0x100DE)},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    const ElementRow indicator_elements[] = {
        {0, STATIC, 294, {0, 0},   {0, 0}, T,     none, {},       NO_CB, {}},
        {1, SLIDER, 295, {32, 32}, {0, 0}, T | E, none, {0, 328}, NO_CB, Slider{0, 0.010681152}},
        {1, SLIDER, 295, {2, 116}, {0, 0}, T | E, none, {0, 783}, NO_CB, Slider{0, 272.0588235}},
    };
    const MouseRow indicator_mouse[] = {
        {0, GROUP, {0, 0, 0, 0}, NO_CURSOR, 0, 0, {}},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    const ElementRow switch_elements[] = {
        {0, STATIC, 337, {0, 0}, {0, 0}, T,     none, {},  NO_CB, {}},
        {1, ICON,   390, {0, 0}, {0, 0}, T | E, none, {0}, CB,    Icon{2}},
    };
    const MouseRow switch_mouse[] = {
        {0, GROUP,   {0, 0, 0, 0},     NO_CURSOR, 0,          0, {}},
        {1, TOOLTIP, {},               NO_CURSOR, 0,          0, tooltip("Push on Elev Trim")},
        {1, AREA,    {0, 0, 115, 292}, HAND,      LEFT_CLICK, 0, CB},
        {0, END_GROUP},
        {0, END_OF_LIST},
    };
    // clang-format on
    host::Gauge& indicator = host_.place(module_, "FlapTrimInd", "FlapTrimInd");
    host::Gauge& trim_switch = host_.place(module_, "SWtrim", "SWtrim");
    gauge_test::expect_element_tree(lever, lever_elements);
    gauge_test::expect_mouse_tree(lever.header(), lever_mouse);
    gauge_test::expect_element_tree(indicator, indicator_elements);
    gauge_test::expect_mouse_tree(indicator.header(), indicator_mouse);
    gauge_test::expect_element_tree(trim_switch, switch_elements);
    gauge_test::expect_mouse_tree(trim_switch.header(), switch_mouse);
}

// The lever position truncated toward zero is the image index at the three detents and is
// returned as it is otherwise, so that only 0, 1 and 2 show a picture.
TEST_F(Flap, LeverShowsTheImageOfItsDetent) {
    const struct {
        const char* name;
        double position;
        double index;
        int image;
    } cases[] = {
        {"up", 0, 0, 290},
        {"halfway", 8192, 1, 291},
        {"down", 16384, 2, 292},
        {"between_detents", 4096, 4096, -1},
        {"just_short_of_down", 16383, 16383, -1},
        {"below_up", -8192, -8192, -1},
        {"truncated_to_halfway", 8192.7, 1, 291},
        {"one_is_taken_as_an_index", 1, 1, 291},
        {"nan_is_up", NAN, 0, 290},
        {"low_32_bits_of_a_huge_value", 4294967296.0 + 8192, 1, 291},
        {"beyond_64_bits_is_up", 1e19, 0, 290},
    };
    for (const auto& c : cases) {
        set(TOKEN_FLAP_LEVER, c.position);
        host_.update();
        EXPECT_EQ(element(lever, LEVER).value, c.index) << c.name;
        EXPECT_EQ(shown(element(lever, LEVER), 290), c.image) << c.name;
    }
}

TEST_F(Flap, ZonesSendTheLeverEvents) {
    const gauge_test::KeyArea zones[] = {
        {"upper", 20, 0, 0x100DF, DOWN, false, 0xAB7D},
        {"upper_far_corner", 99, 44, 0x100DF, DOWN, false, 0xAB7D},
        {"lower", 20, 55, 0x100DE, UP, false, 0xAB7D},
        {"lower_far_corner", 99, 99, 0x100DE, UP, false, 0xAB7D},
    };
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.name);
        gauge_test::expect_key_area(host_, lever, zone);
    }
}

// The band y 45 to 54 between the zones, the strips left of x 20 and right of x 99 and the rows
// from y 100 down take no click.
TEST_F(Flap, GapsAroundTheZonesTakeNoClick) {
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 115; ++x) {
            const bool gap = (y >= 45 && y <= 54) || x < 20 || x > 99 || y >= 100;
            EXPECT_EQ(host_.hit_test(lever, x, y).has_value(), !gap) << x << "," << y;
        }
    for (const auto& [x, y] : {std::pair{50, 45}, {50, 54}, {19, 10}, {100, 10}, {50, 100}})
        EXPECT_FALSE(host_.click(lever, x, y).hit) << x << "," << y;
    EXPECT_TRUE(host_.take_events().key_events.empty());
}

// Each pointer's position in the gauge: its record's position plus the host's offset.
TEST_F(Flap, IndicatorPointersFollowTheLeverAndTheTrim) {
    host::Gauge& indicator = host_.place(module_, "FlapTrimInd", "FlapTrimInd");
    const struct {
        const char* name;
        std::uint32_t token;
        double value;
        std::size_t pointer;
        double x, y;
    } cases[] = {
        {"flaps_up", TOKEN_FLAP_LEVER, 0, FLAP_POINTER, 32, 32},
        {"flaps_halfway", TOKEN_FLAP_LEVER, 8192, FLAP_POINTER, 32, 119.5},
        {"flaps_down", TOKEN_FLAP_LEVER, 16384, FLAP_POINTER, 32, 207},
        {"trim_zero", TOKEN_ELEVATOR_TRIM, 0, TRIM_POINTER, 2, 116},
        {"trim_tenth", TOKEN_ELEVATOR_TRIM, 0.1, TRIM_POINTER, 2, 143.2},
        {"positive_trim_down", TOKEN_ELEVATOR_TRIM, 0.34, TRIM_POINTER, 2, 208.5},
        {"negative_trim_up", TOKEN_ELEVATOR_TRIM, -0.34, TRIM_POINTER, 2, 23.5},
    };
    for (const auto& c : cases) {
        set(c.token, c.value);
        host_.update();
        const host::ElementState& pointer = element(indicator, c.pointer);
        EXPECT_NEAR(pointer.element->position.x + pointer.x, c.x, 0.01) << c.name;
        EXPECT_NEAR(pointer.element->position.y + pointer.y, c.y, 0.01) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// "SWtrim"

// A host in which another component of the aircraft registered "var_perillatrim" at 0.
class TrimSwitch : public gauge_test::HostTest {
  protected:
    void SetUp() override { host_.variables().set_named(kTrimVariable, 0); }

    double variable() {
        return *host_.variables().named_value(host_.variables().named_id(kTrimVariable));
    }
    // The values the module wrote to the named variable since the last call.
    std::vector<double> writes() {
        std::vector<double> out;
        for (const host::NamedWrite& w : host_.take_events().named_writes) out.push_back(w.value);
        return out;
    }

    host::Module& module_ = load("Solmen4");
    host::Gauge& rocker = host_.place(module_, "SWtrim", "SWtrim");
};

// What happens between two host updates, and what the next update shows and writes.
enum class Do { update, click, outside };
struct Step {
    Do what;
    double value;                     // update: the state shown; click: the state it had;
                                      // outside: the value another component sets
    std::vector<double> writes = {};  // update: the values written in it
};
Step update(double state, std::vector<double> writes = {}) {
    return {Do::update, state, std::move(writes)};
}
Step click(double before) {
    return {Do::click, before};
}
Step outside(double value) {
    return {Do::outside, value};
}

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    double variable;  // at the end
};

const Scenario kScenarios[] = {
    {"click_writes_at_the_next_update",
     {update(0), click(0), update(1, {1.0}), update(1), click(1), update(0, {0.0})},
     0},
    {"outside_change_turns_on_without_a_write", {update(0), outside(1), update(1), update(1)}, 1},
    {"fraction_shows_off_and_is_kept", {update(0), outside(0.7), update(0), update(0)}, 0.7},
    {"click_wins_over_an_outside_change_in_the_same_interval",
     {update(0), outside(0.7), click(0), update(1, {1.0}), update(1)},
     1},
    {"two_then_a_click_gives_minus_one",
     {outside(2), update(2), click(2), update(-1, {-1.0}), update(-1), click(-1), update(2, {2.0})},
     2},
    {"low_byte_255_is_minus_one", {outside(255), update(-1)}, 255},
    {"low_byte_256_is_zero", {update(0), click(0), update(1, {1.0}), outside(256), update(0)}, 256},
    {"minus_one_wraps_from_the_low_byte", {outside(-257.9), update(-1)}, -257.9},
    {"nan_is_read_again_every_update_and_shows_off",
     {outside(NAN), update(0), update(0), click(0), update(1, {1.0}), update(1)},
     1},
};

class TrimSwitchScenario : public TrimSwitch, public testing::WithParamInterface<Scenario> {};

TEST_P(TrimSwitchScenario, KeepsTheSwitchAndTheVariableInStep) {
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        switch (step.what) {
            case Do::update: {
                host_.update();
                const host::ElementState& icon = element(rocker, ROCKER);
                EXPECT_EQ(icon.value, step.value);
                const int image = step.value == 0 ? 390 : step.value == 1 ? 391 : -1;
                EXPECT_EQ(shown(icon, 390), image);
                EXPECT_EQ(writes(), step.writes);
                break;
            }
            case Do::click: {
                const host::ClickRecord record = host_.click(rocker, 57, 146);
                EXPECT_TRUE(record.hit);
                EXPECT_EQ(record.result, step.value);
                break;
            }
            case Do::outside:
                host_.variables().set_named(kTrimVariable, step.value);
                break;
        }
    }
    EXPECT_EQ(variable(), GetParam().variable);
    EXPECT_TRUE(host_.take_events().notes.empty());
}

INSTANTIATE_TEST_SUITE_P(All, TrimSwitchScenario, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// A click before the first update is written with the id the module holds before any lookup,
// 0: the host refuses it, and the next update takes the variable's 0 back into the switch.
TEST_F(TrimSwitch, AWriteBeforeAnyLookupIsRefusedByTheHost) {
    host_.click(rocker, 0, 0);
    host_.update();
    const host::EventLog log = host_.take_events();
    ASSERT_EQ(log.named_writes.size(), 1u);
    EXPECT_EQ(log.named_writes[0].id, 0);
    EXPECT_EQ(log.named_writes[0].name, "");
    EXPECT_EQ(log.named_writes[0].value, 1.0);
    EXPECT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(variable(), 0);
    EXPECT_EQ(shown(element(rocker, ROCKER), 390), 391);  // nothing read in the update that wrote
    host_.update();
    EXPECT_EQ(shown(element(rocker, ROCKER), 390), 390);
    EXPECT_TRUE(writes().empty());
}

// Without the variable every lookup finds none: reads and writes are refused and noted, a
// click shows for one update, and the next read (0) turns the switch off again.
using TrimSwitchWithoutVariable = gauge_test::HostTest;

TEST_F(TrimSwitchWithoutVariable, ShowsAClickForOneUpdate) {
    host::Gauge& rocker = place("Solmen4", "SWtrim");
    host_.update();
    host_.click(rocker, 0, 0);
    host_.update();
    EXPECT_EQ(shown(element(rocker, ROCKER), 390), 391);
    host_.update();
    EXPECT_EQ(shown(element(rocker, ROCKER), 390), 390);
    const host::EventLog log = host_.take_events();
    ASSERT_EQ(log.named_writes.size(), 1u);
    EXPECT_EQ(log.named_writes[0].id, -1);
    EXPECT_EQ(log.named_writes[0].name, "");
    // The two reads are one note counted twice; the refused write is another.
    ASSERT_EQ(log.notes.size(), 2u);
    EXPECT_EQ(log.notes[0].count, 2u);
    EXPECT_EQ(log.notes[0].gauge, "SWtrim");
    EXPECT_EQ(log.notes[1].count, 1u);
}

// Instances share the switch: the first to update writes a click made on any of them.
TEST_F(TrimSwitch, InstancesShareTheSwitch) {
    host::Gauge& second = host_.place(module_, "SWtrim", "second");
    host_.update();
    host_.click(second, 0, 0);
    host_.update();
    EXPECT_EQ(writes(), std::vector<double>{1.0});
    for (const host::Gauge* g : {&rocker, &second})
        EXPECT_EQ(shown(g->elements().at(ROCKER), 390), 391) << g->alias();
    host_.click(rocker, 0, 0);
    host_.update();
    EXPECT_EQ(writes(), std::vector<double>{0.0});
    for (const host::Gauge* g : {&rocker, &second})
        EXPECT_EQ(shown(g->elements().at(ROCKER), 390), 390) << g->alias();
}

// The synchroniser acts on the pre-update service alone.
TEST_F(TrimSwitch, OnlyThePreUpdateServiceWritesAPendingClick) {
    host_.update();
    host_.click(rocker, 0, 0);
    for (std::int32_t service : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13})
        host_.service(rocker, service);
    EXPECT_TRUE(host_.take_events().named_writes.empty());
    host_.service(rocker, PANEL_SERVICE_PRE_UPDATE);
    EXPECT_EQ(writes(), std::vector<double>{1.0});
}

TEST_F(TrimSwitch, TellsWhatItIs) {
    const auto help = host_.help_at(rocker, 57, 146);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->tooltip, "Push on Elev Trim");
    EXPECT_EQ(help->help_id, 0u);
}

}  // namespace
