// One element's update, on element records built here: how icons that step toward their value
// move from image to image.
#include "element_update.h"

#include <cmath>
#include <vector>

#include "gauge_test.h"

namespace {

constexpr std::uint32_t kToken = 500;  // delivered as a 64-bit float
constexpr FAILURE_RECORD freeze_on_engine[] = {{FAIL_SYSTEM_ENGINE, FAIL_ACTION_FREEZE, 0},
                                               {FAIL_NONE, FAIL_ACTION_NONE, 0}};

// A five-image icon reading kToken raw, and the host's state of it.
struct IconUnderTest {
    explicit IconUnderTest(ICON_SWITCH_TYPE type)
        : icon{.header = {.type = ELEMENT_TYPE_ICON, .image_id = 30, .failure = freeze_on_engine},
               .source_var = {.id = kToken},
               .switch_type = type,
               .num_icons = 5} {}
    ELEMENT_ICON icon;
    host::ElementState state{.element = &icon.header, .depth = 0};
    host::SimulatedState sim;

    int update(double value) {
        sim.variables().set(kToken, value);
        host::update_element(state, sim);
        return state.image_index;
    }
};

TEST(SteppingIcons, MoveOneImagePerUpdateTowardTheirValue) {
    struct Case {
        const char* name;
        ICON_SWITCH_TYPE type;
        std::vector<double> values;  // one per update
        std::vector<int> shown;      // image index after each update
    };
    constexpr auto kStep = ICON_SWITCH_TYPE_STEP_TO_USING_RANGE;
    const Case cases[] = {
        {"first update shows the value at once", kStep, {3, 3}, {3, 3}},
        {"up from 0 to 4 in four updates", kStep, {0, 4, 4, 4, 4, 4}, {0, 1, 2, 3, 4, 4}},
        {"down from 4 to 0 in four updates", kStep, {4, 0, 0, 0, 0}, {4, 3, 2, 1, 0}},
        {"turns back when the value changes on the way", kStep, {0, 4, 4, 1, 1}, {0, 1, 2, 1, 1}},
        {"fractions name the image they truncate to", kStep, {0, 2.9, 2.9, 2.9}, {0, 1, 2, 2}},
        {"no image at once for a value naming none, then a jump back",
         kStep,
         {3, -1, 1, NAN, 2, 5, 4, 1e300, 0},
         {3, -1, 1, -1, 2, -1, 4, -1, 0}},
        {"switch type 0 jumps", ICON_SWITCH_TYPE_SET_CUR_ICON, {0, 4, 1}, {0, 4, 1}},
    };
    for (const Case& c : cases) {
        IconUnderTest t(c.type);
        std::vector<int> shown;
        for (double v : c.values) {
            shown.push_back(t.update(v));
            // The value stays the element's own, whatever image is on the way.
            EXPECT_TRUE(t.state.value == v || (std::isnan(v) && std::isnan(t.state.value)))
                << c.name;
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(SteppingIcons, AFrozenIconKeepsItsImageAndStepsOnFromItWhenRepaired) {
    IconUnderTest t(ICON_SWITCH_TYPE_STEP_TO_USING_RANGE);
    t.update(0);
    t.update(4);
    t.sim.set_failed(FAIL_SYSTEM_ENGINE, true);
    EXPECT_EQ(t.update(4), 1);
    EXPECT_EQ(t.update(4), 1);
    t.sim.set_failed(FAIL_SYSTEM_ENGINE, false);
    EXPECT_EQ(t.update(4), 2);
}

}  // namespace
