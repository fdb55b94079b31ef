// Gauges built from family rows, driven through the substitute host: the records a row makes and
// what a click on them does.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

// Each test gets its own host with the FamilyFixture module loaded. module_ is declared after
// host_, so host_ is constructed before load is called on it, and the two must stay in that order.
class GaugeFamilies : public testing::Test {
  protected:
    host::Host host_;
    host::Module& module_ = host_.load(gauge_test::fixture_path("FamilyFixture"));

    // The gauge name is passed as both name arguments of place.
    host::Gauge& place(const std::string& name) { return host_.place(module_, name, name); }

    // The window calls a click at (x, y) makes, as "toggle 45" and so on, and its result.
    std::vector<std::string> calls_of_click(host::Gauge& gauge, int x, int y,
                                            std::optional<BOOL>* result = nullptr) {
        const host::ClickRecord click = host_.click(gauge, x, y);
        if (result != nullptr) *result = click.result;
        std::vector<std::string> out;
        // A later click in the same test must not see earlier calls, so these expectations rely on
        // take_events returning only the calls since the last take.
        for (const host::WindowCall& call : host_.take_events().window_calls)
            out.push_back(std::string(host::to_string(call.call)) + " " +
                          std::to_string(call.ident));
        return out;
    }
};

// The switch has a 30 mm header, no gauge callback, and two elements: frame image 337, and icon
// 374 one level deep that reads variable 14 and has two images.
TEST_F(GaugeFamilies, PlainSwitchShowsItsTokenAndSendsItsKeyEvent) {
    host::Gauge& sw = place("SWland");
    EXPECT_EQ(sw.header().size_x_mm, 30u);
    EXPECT_EQ(sw.header().gauge_callback, nullptr);
    ASSERT_EQ(sw.elements().size(), 2u);
    const ELEMENT_HEADER& frame = *sw.elements()[0].element;
    EXPECT_EQ(frame.image_id, 337);
    EXPECT_EQ(frame.image_flags, IMAGE_USE_TRANSPARENCY);
    const auto& icon = reinterpret_cast<const ELEMENT_ICON&>(*sw.elements()[1].element);
    EXPECT_EQ(sw.elements()[1].depth, 1);
    EXPECT_EQ(icon.header.image_id, 374);
    EXPECT_EQ(icon.header.image_flags, IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE);
    EXPECT_EQ(icon.source_var.id, 14u);
    EXPECT_EQ(icon.update_cb, nullptr);
    EXPECT_EQ(icon.num_icons, 2u);

    host_.update();
    EXPECT_EQ(sw.elements()[1].image_index, 0);
    // The icon index follows variable 14 only after an update: it was 0 and becomes 1 here.
    host_.variables().set(14, 1);
    host_.update();
    EXPECT_EQ(sw.elements()[1].image_index, 1);

    // One key event per click, anywhere on the switch, and nothing changes by itself.
    gauge_test::expect_key_area(host_, sw,
                                {"switch", 114, 291, 0x100D7, CURSOR_HAND, false, 0xAB3E});
    // The point at x 115, y 0 is outside the switch's key area.
    EXPECT_FALSE(host_.hit_test(sw, 115, 0));
    // The click sent only a key event, so the next update still shows image 1.
    host_.update();
    EXPECT_EQ(sw.elements()[1].image_index, 1);
}

// Clicks at (0, 0) and (48, 48) both hit, but x 49 does not, so the area spans x 0 to 48.
TEST_F(GaugeFamilies, SingleToggleTogglesItsWindowOnEveryClick) {
    host::Gauge& toggle = place("Toggle1011");
    ASSERT_EQ(toggle.elements().size(), 1u);
    EXPECT_EQ(toggle.elements()[0].element->image_id, 352);
    EXPECT_EQ(toggle.elements()[0].element->next_element, nullptr);
    std::optional<BOOL> result;
    EXPECT_EQ(calls_of_click(toggle, 0, 0, &result), std::vector<std::string>{"toggle 1011"});
    EXPECT_EQ(result, TRUE);  // opened
    EXPECT_EQ(calls_of_click(toggle, 48, 48, &result), std::vector<std::string>{"toggle 1011"});
    EXPECT_EQ(result, TRUE);
    // Two toggles open and then close window 1011, which leaves it shut.
    EXPECT_FALSE(host_.window_open(1011));
    EXPECT_TRUE(calls_of_click(toggle, 49, 10).empty());
    const auto help = host_.help_at(toggle, 10, 10);
    // Passes when there is no help record, or when the record has no help id and no tooltip.
    EXPECT_FALSE(help && (help->help_id != 0 || !help->tooltip.empty()));
}

TEST_F(GaugeFamilies, IconButtonsKeepTheirAreasInOrderWithGapsBetween) {
    host::Gauge& icons = place("ToggleIcon");
    EXPECT_EQ(icons.header().size_x_mm, 18u);
    struct Case {
        int y;
        std::vector<std::string> calls;
    };
    // Each area is 16 rows high: y 0 to 15 sends 200, 18 to 33 sends 45, and 37 to 52 sends 65.
    // The gaps between them are 2 rows, then 3.
    const Case cases[] = {{0, {"toggle 200"}}, {15, {"toggle 200"}}, {16, {}}, {17, {}},
                          {18, {"toggle 45"}}, {33, {"toggle 45"}},  {34, {}}, {36, {}},
                          {37, {"toggle 65"}}, {52, {"toggle 65"}}};
    for (const Case& c : cases) EXPECT_EQ(calls_of_click(icons, 5, c.y), c.calls) << "y " << c.y;
}

// One click always makes the same three calls in the same order; only window_service decides their
// results.
TEST_F(GaugeFamilies, SwitcherMakesItsCallsInOrderAndReturnsTheLastResult) {
    host::Gauge& switcher = place("ToggleClose");
    const std::vector<std::string> expected = {"close 25", "open 65", "open 0"};
    std::optional<BOOL> result;
    // Every service refuses but the last call's: the click returns what the last call returned.
    host_.window_service = [](host::WindowCallKind kind, std::uint32_t ident) {
        return kind == host::WindowCallKind::Open && ident == 0 ? TRUE : FALSE;
    };
    EXPECT_EQ(calls_of_click(switcher, 20, 20, &result), expected);
    EXPECT_EQ(result, TRUE);
    // Here the close succeeds but both opens fail, so the click returns FALSE.
    host_.window_service = [](host::WindowCallKind kind, std::uint32_t) {
        return kind == host::WindowCallKind::Close ? TRUE : FALSE;
    };
    EXPECT_EQ(calls_of_click(switcher, 20, 20, &result), expected);
    EXPECT_EQ(result, FALSE);
}

}  // namespace
