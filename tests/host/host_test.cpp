// The substitute host against the HostFixture, SharedA and SharedB test modules.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "element_update.h"
#include "gauge_test.h"
#include "tree_walk.h"

namespace {

using gauge_test::fixture_path;

// Pre-order indexes of the "Kinds" elements.
enum KindsElement : std::size_t {
    // Pre-order indexes into kinds.elements(), so the root face is 0 at depth 0 and kCard, the
    // tenth and last, sits at depth 1; reordering these breaks every at() lookup in the fixture
    // tests.
    kFace,
    kTableNeedle,
    kTurnNeedle,
    kDescendingNeedle,
    kReadout,
    kSlider,
    kIcon,
    kHidingIcon,
    kStrip,
    kCard
};

// Each test gets its own host with the HostFixture module loaded and its "Kinds" gauge placed
// under the alias "Kinds". The members must stay in this order, because fixture is initialised
// from host_ and kinds from fixture.
class HostFixture : public testing::Test {
  protected:
    host::Host host_;
    host::Module& fixture = host_.load(fixture_path("HostFixture"));
    host::Gauge& kinds = host_.place(fixture, "Kinds", "Kinds");
    // Uses at(), so an index past the placed elements throws instead of reading beyond the list.
    const host::ElementState& at(std::size_t i) { return kinds.elements().at(i); }
    // Only writes the variable; the elements see it after the next host_.update(), which is why
    // every set below is followed by one.
    void set(std::uint32_t token, double value) { host_.variables().set(token, value); }
};

// --- Loading ---------------------------------------------------------------------------------

TEST(ModuleLoading, ListsTheGaugesInLinkageOrder) {
    host::Host h;
    host::Module& m = h.load(fixture_path("HostFixture"));
    std::vector<std::string> names;
    for (GAUGEHDR* g : m.gauges()) names.push_back(g->gauge_name);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Kinds", "Third"}));
    EXPECT_EQ(m.linkage().module_id, 0x13u);
    EXPECT_EQ(m.linkage().link_version, 0x900u);
    // Loading fills the module's import table, so its PANELS entry must point at the host's own
    // services table.
    EXPECT_EQ(m.import_table().PANELSentry.fnid, 0xFu);
    EXPECT_EQ(m.import_table().PANELSentry.fnptr, host::Host::services());
}

TEST(ModuleLoading, ReportsFilesThatAreNotGaugeModules) {
    // A plain text file with the module extension, so that it reaches the loader and is refused as
    // "not a loadable module" rather than as a missing file.
    const std::string not_a_library = testing::TempDir() + "/text.gau";
    std::ofstream(not_a_library) << "not a library";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {fixture_path("Missing"), "no such module file"},
        {not_a_library, "not a loadable module"},
        {fixture_path("OnlyImportTable"), "does not export Linkage"},
    };
    for (const Case& c : cases) {
        host::Host h;
        try {
            h.load(c.path);
            // ADD_FAILURE does not end the test, so the remaining cases still run and the
            // temporary file is still removed.
            ADD_FAILURE() << c.path << " loaded";
        } catch (const host::ModuleError& e) {
            // Each message must name both the offending path and the reason.
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(not_a_library);
}

// Every load is a fresh copy; two modules built from one source keep separate statics.
TEST(ModuleLoading, EachLoadAndEachModuleKeepsItsOwnStatics) {
    host::Host h;
    // Worked numbers: a1 and b each count 3 updates and then 1, giving 4; a2 comes from a fresh
    // load after the first three and counts only 1. Shared statics would give a2 a count starting
    // from 3.
    auto& a1 = h.place(h.load(fixture_path("SharedA")), "Counter", "a1");
    auto& b = h.place(h.load(fixture_path("SharedB")), "Counter", "b");
    h.update(3);
    auto& a2 = h.place(h.load(fixture_path("SharedA")), "Counter", "a2");
    h.update(1);
    EXPECT_EQ(a1.elements()[1].value, 4);
    EXPECT_EQ(b.elements()[1].value, 4);
    EXPECT_EQ(a2.elements()[1].value, 1);
}

// --- Gauge lifecycle and default routines ----------------------------------------------------

TEST(GaugeLifecycle, RunsTheSetUpAndUpdateServicesInOrder) {
    host::Host h;
    auto& third = h.place(h.load(fixture_path("HostFixture")), "Third", "Third");
    h.update(2);
    h.service(third, 42);
    std::vector<std::uint32_t> ids;
    // Subtracting 0x40000 leaves the number each service reported: those from placing and the two
    // updates come first, then the direct service call's 42.
    for (const auto& e : h.take_events().key_events) ids.push_back(e.id - 0x40000);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 4, 6, 6, 42}));
}

TEST(GaugeLifecycle, DefaultRoutinesOfAnyGaugeActOnTheFirstGaugesRoot) {
    host::Host h;
    host::Module& m = h.load(fixture_path("HostFixture"));
    GAUGEHDR* third = m.find_gauge("Third");
    const ELEMENT_HEADER* first_root = m.gauges()[0]->elements_list[0];
    auto& placed = h.place(m, "Third", "Third");
    h.update();
    ASSERT_FALSE(h.element_list_calls().empty());
    // Each element-list call is made with the first gauge's root, even though only "Third" is
    // placed.
    for (const auto& call : h.element_list_calls())
        EXPECT_EQ(call.root, first_root) << call.service;
    // The third gauge's own work is done from its own element list all the same.
    EXPECT_EQ(placed.elements()[0].element, third->elements_list[0]);
    EXPECT_TRUE(placed.elements()[0].drawn_once);
}

TEST(GaugeLifecycle, UnknownGaugeAndAliasAreErrors) {
    host::Host h;
    host::Module& m = h.load(fixture_path("HostFixture"));
    // "Fourth" is not among the module's gauges.
    EXPECT_THROW(h.place(m, "Fourth", "x"), host::HostError);
    h.place(m, "First", "x");
    // The alias "x" is taken by "First", so reusing it for a different gauge also throws.
    EXPECT_THROW(h.place(m, "Kinds", "x"), host::HostError);
    EXPECT_THROW(h.gauge("y"), host::HostError);
}

// --- Trees the host cannot walk ------------------------------------------------------------

struct BadTree {
    const char* gauge;
    const char* message;
};
// Several malformed trees share one message, so each case checks only that its message is
// contained in the error text.
constexpr BadTree kBadTrees[] = {
    {"TooDeep", "element tree deeper than the host draws"},
    {"Looping", "element tree deeper than the host draws"},
    {"TooDeepGroups", "malformed mouse list"},
    {"OpenGroup", "malformed mouse list"},
    {"StrayEnd", "malformed mouse list"},
    {"NoEnd", "malformed mouse list"},
    {"UnknownKind", "element of unknown kind 7"},
    {"EndlessFailures", "failure or highlight list not ended within 64 records"},
    {"EndlessHighlights", "failure or highlight list not ended within 64 records"},
};
class BadTrees : public testing::TestWithParam<BadTree> {};

TEST_P(BadTrees, AreRefusedBeforeTheGaugeIsSetUp) {
    host::Host h;
    host::Module& m = h.load(fixture_path("BadTrees"));
    try {
        h.place(m, GetParam().gauge, "g");
        ADD_FAILURE() << "placed";
    } catch (const host::HostError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // A refused tree leaves no gauge behind, and no element-list call has been made, so the checks
    // run before any set-up service.
    EXPECT_TRUE(h.gauges().empty());
    EXPECT_TRUE(h.element_list_calls().empty());  // not even queried
}
INSTANTIATE_TEST_SUITE_P(All, BadTrees, testing::ValuesIn(kBadTrees),
                         [](const auto& info) { return std::string(info.param.gauge); });

TEST(TreeLimits, TreesAtTheLimitsArePlacedAndRouted) {
    host::Host h;
    host::Module& m = h.load(fixture_path("BadTrees"));
    const host::Gauge& chain = h.place(m, "Deepest", "chain");
    // A chain exactly kMaxElementDepth long is accepted, its deepest element at depth
    // kMaxElementDepth - 1.
    ASSERT_EQ(chain.elements().size(), static_cast<std::size_t>(kMaxElementDepth));
    EXPECT_EQ(chain.elements().back().depth, kMaxElementDepth - 1);

    // Each group sits at (1, 1) in the one around it: the innermost area starts at (d, d).
    host::Gauge& groups = h.place(m, "DeepestGroups", "groups");
    // Each nesting adds (1, 1), so with d groups the innermost area's origin is (d, d); it covers
    // d + 9 but not d + 10 in x.
    const int d = kMaxMouseDepth;
    const auto hit = h.hit_test(groups, d + 9, d + 9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->origin.x, d);
    EXPECT_EQ(hit->origin.y, d);
    EXPECT_FALSE(h.hit_test(groups, d + 10, d));
    // At (d, d) every group encloses the point and the innermost one's help id, d, wins; at (1, 1)
    // only the outermost group does, giving 1.
    EXPECT_EQ(h.help_at(groups, d, d)->help_id, static_cast<std::uint32_t>(d));  // innermost
    EXPECT_EQ(h.help_at(groups, 1, 1)->help_id, 1u);                             // outermost only
    h.click(groups, d, d);
    EXPECT_EQ(h.take_events().key_events.size(), 1u);
}

// --- Elements --------------------------------------------------------------------------------

TEST_F(HostFixture, ListsElementsInTreePreOrder) {
    ASSERT_EQ(kinds.elements().size(), 10u);
    EXPECT_EQ(at(kFace).depth, 0);
    EXPECT_EQ(at(kCard).depth, 1);
    // The readout shows four characters, and its buffer also holds the terminating zero.
    EXPECT_EQ(at(kReadout).text.size(), 5u);  // four characters and the terminating zero
}

TEST_F(HostFixture, TableNeedlesInterpolateClockwiseAndExtrapolate) {
    struct Case {
        std::size_t element;
        std::uint32_t token;
        double value, angle;
    };
    // The turn needle (token 510) maps 0..500 to 270 through 0 to 90 degrees, 0.36 degrees per
    // unit. Past its table it extrapolates: 1005 gives 270 + 361.8, normalized to 271.8, and -50
    // gives 270 - 18 = 252; NaN gives the same 270 as 0. The descending needle (token 511) turns
    // the other way as its value rises.
    const Case cases[] = {
        {kTurnNeedle, 510, 0, 270},        {kTurnNeedle, 510, 250, 0},
        {kTurnNeedle, 510, 500, 90},       {kTurnNeedle, 510, 1005, 271.8},
        {kTurnNeedle, 510, -50, 252},      {kTurnNeedle, 510, NAN, 270},
        {kDescendingNeedle, 511, 5, 315},  {kDescendingNeedle, 511, -5, 45},
        {kDescendingNeedle, 511, 10, 270},
    };
    // The cases share one fixture and run in order, each setting its token and updating once
    // before the angle is compared in normalized degrees.
    for (const Case& c : cases) {
        set(c.token, c.value);
        host_.update();
        EXPECT_NEAR(host::normalize_degrees(at(c.element).angle), c.angle, 1e-9)
            << "element " << c.element << " value " << c.value;
    }
}

TEST_F(HostFixture, RateLimitTurnsTheNeedleAtMostItsLimitPerUpdate) {
    set(501, 0);
    host_.update();
    set(501, 20);  // 180 degrees further on
    std::vector<double> angles;
    for (int i = 0; i < 3; ++i) {
        host_.update();
        angles.push_back(at(kTableNeedle).angle);
    }
    // The needle gains 6 degrees per update: 276 after the first, 288 after the third. Forty more
    // would reach 528, so it stops at the target 450, normalized to 90.
    EXPECT_DOUBLE_EQ(angles[0], 276);
    EXPECT_DOUBLE_EQ(angles[2], 288);
    host_.update(40);
    EXPECT_DOUBLE_EQ(host::normalize_degrees(at(kTableNeedle).angle), 90);
}

TEST_F(HostFixture, NoTableNeedleTurnsByDegrees) {
    auto& first = host_.place(fixture, "First", "First");
    set(500, 450);
    host_.update();
    // With no table, the value is taken directly as degrees: 450 is kept as the value and
    // normalizes to 90.
    EXPECT_DOUBLE_EQ(first.elements()[1].value, 450);
    EXPECT_DOUBLE_EQ(host::normalize_degrees(first.elements()[1].angle), 90);
}

TEST_F(HostFixture, SlidersMovingImagesAndSpritesApplyTheirScalesAndRanges) {
    set(503, 5);
    set(504, 2);
    set(506, 12);
    set(507, 30);
    set(508, 10);
    host_.update();
    // Token 503 = 5 at the slider's x scale of 2 gives 10.
    EXPECT_DOUBLE_EQ(at(kSlider).x, 10);
    EXPECT_DOUBLE_EQ(at(kSlider).y, 9);  // callback 2 + 1, times 3
    // Token 506 = 12 lies outside the strip's range, so its y offset is clamped to 9.
    EXPECT_DOUBLE_EQ(at(kStrip).y, 9);   // clamped to its range
    EXPECT_DOUBLE_EQ(at(kCard).rotation, 60);
    // Token 508 = 10 at the sprite's scale of 0.5 gives x = 5.
    EXPECT_DOUBLE_EQ(at(kCard).x, 5);
    set(506, NAN);
    host_.update();
    // A NaN value gives the strip no offset.
    EXPECT_DOUBLE_EQ(at(kStrip).y, 0);
}

// Slider and sprite offsets are finite and bounded whatever the values: a product that is not a
// number gives no offset, infinities and huge products stop at a million pixels, and no huge
// product reaches a drawing.
TEST_F(HostFixture, SliderAndSpriteOffsetsStayFiniteAndBounded) {
    struct Case {
        double value;
        double slider_x;  // scale 2
        double sprite_x;  // scale 0.5
    };
    // Worked numbers: 4e5 times 2 is 8e5, within bounds; 6e5 times 2 is 1.2e6 and stops at 1e6
    // while the sprite's 3e5 stays; -3e6 stops at -1e6 for both scales.
    const Case cases[] = {{NAN, 0, 0},       {INFINITY, 1e6, 1e6}, {-INFINITY, -1e6, -1e6},
                          {1e300, 1e6, 1e6}, {-1e300, -1e6, -1e6}, {4e5, 8e5, 2e5},
                          {6e5, 1e6, 3e5},   {-3e6, -1e6, -1e6}};
    for (const Case& c : cases) {
        set(503, c.value);
        set(504, c.value);  // the slider's y callback adds 1, its scale is 3
        set(508, c.value);
        host_.update();
        // EXPECT_EQ rather than a near match, because the bounded offsets must be exactly these
        // values.
        EXPECT_EQ(at(kSlider).x, c.slider_x) << c.value;
        EXPECT_EQ(at(kCard).x, c.sprite_x) << c.value;
        EXPECT_TRUE(std::isfinite(at(kSlider).y)) << c.value;
        // The y offset passes through the callback's +1 and the scale of 3, so it is only required
        // to be finite and within kMaxPixelOffset.
        EXPECT_LE(std::abs(at(kSlider).y), host::kMaxPixelOffset) << c.value;
    }
    set(504, NAN);
    host_.update();
    EXPECT_EQ(at(kSlider).y, 0);
    // The offset falls back to zero, but the callback's NaN result is still stored as the
    // element's value.
    EXPECT_TRUE(std::isnan(at(kSlider).value));  // the callback's result itself is kept
}

TEST_F(HostFixture, IconsShowNothingForMinusOneNanAndOutOfRangeIndexes) {
    // Indexes truncate toward zero within range (2.9 gives 2). The icon has images 0 to 2, so 3
    // and anything below zero, including -0.5, NaN and the infinities, show nothing (-1).
    const std::pair<double, int> cases[] = {{0, 0},    {2, 2},      {2.9, 2},
                                            {3, -1},   {-1, -1},    {-0.5, -1},
                                            {NAN, -1}, {1e300, -1}, {-INFINITY, -1}};
    for (const auto& [value, index] : cases) {
        set(505, value);
        host_.update();
        EXPECT_EQ(at(kIcon).image_index, index) << value;
    }
}

TEST_F(HostFixture, HiddenElementsAreStillCalledAndCanShowThemselvesAgain) {
    set(509, 1);
    // With token 509 set, the icon's own callback sets IMAGE_HIDDEN in its element's flags.
    host_.update(2);
    EXPECT_TRUE(at(kHidingIcon).hidden());
    EXPECT_EQ(at(kHidingIcon).element->image_flags, IMAGE_USE_TRANSPARENCY | IMAGE_HIDDEN);
    set(509, 0);
    host_.update();
    EXPECT_FALSE(at(kHidingIcon).hidden());
    // Three updates in all, hidden or not, so its callback has been called three times.
    EXPECT_EQ(at(kHidingIcon).value, 3);  // called at every update, hidden or not
    EXPECT_EQ(at(kHidingIcon).element->image_flags, IMAGE_USE_TRANSPARENCY);
}

TEST_F(HostFixture, IntegerTokensArriveAsInt32ThroughElementsAndLookupVar) {
    set(38, 0x2345);
    set(43, 2);
    host_.update();
    // 0x2345 is 9029 in decimal, so the integer token reached the readout as a 32-bit integer.
    EXPECT_EQ(std::string(at(kReadout).text.data()), "9029");
    EXPECT_EQ(at(kReadout).value, 2);  // token 43 through lookup_var
    // The value field holds the integer in its first four bytes and zeros after them.
    auto* readout = reinterpret_cast<ELEMENT_STRING*>(at(kReadout).element);
    // Only the low four bytes carry the integer; bytes 4 to 7 must stay zero.
    EXPECT_EQ(var_int32(readout->source_var[0].var_value), 0x2345);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(readout->source_var[0].var_value.bytes[i], 0);
}

TEST_F(HostFixture, FailureActionsFreezeZeroAndHide) {
    set(501, 10);
    set(505, 2);
    set(510, 500);
    set(38, 12);
    // Thirty updates let the rate-limited table needle reach its value of 10 before the failures
    // are set.
    host_.update(30);
    host_.set_failed(FAIL_GAUGE_VERTICAL_SPEED, true);
    host_.set_failed(FAIL_SYSTEM_PITOT_STATIC, true);
    host_.set_failed(FAIL_SYSTEM_ELECTRICAL_PANELS, true);
    host_.set_failed(FAIL_GAUGE_ALTIMETER, true);  // its record's action is NONE
    set(501, 0);
    host_.update();
    EXPECT_EQ(at(kTableNeedle).failure, FAIL_ACTION_FREEZE);
    // The table needle's failure action is FREEZE, so it keeps 10 although token 501 is now 0.
    EXPECT_DOUBLE_EQ(at(kTableNeedle).value, 10);  // the last picture stays
    EXPECT_DOUBLE_EQ(at(kTurnNeedle).value, 0);    // resolved as zero
    EXPECT_EQ(at(kIcon).image_index, 0);
    EXPECT_TRUE(at(kReadout).hidden());
    // A hidden readout is still updated: its text follows token 38.
    EXPECT_EQ(std::string(at(kReadout).text.data()), "12");  // still updated
    EXPECT_EQ(at(kSlider).failure, FAIL_ACTION_NONE);        // no list: unaffected
    host_.set_failed(FAIL_GAUGE_VERTICAL_SPEED, false);
    host_.set_failed(FAIL_SYSTEM_PITOT_STATIC, false);
    // Clearing only these two failures lets both needles follow their tokens again.
    host_.update();
    EXPECT_DOUBLE_EQ(at(kTableNeedle).value, 0);
    EXPECT_DOUBLE_EQ(at(kTurnNeedle).value, 500);
}

// --- Change counters -------------------------------------------------------------------------

TEST(ChangeCounters, MoveWithWhatIsShownAndTheSelectionAndWindows) {
    host::Host h;
    host::Module& m = h.load(fixture_path("HostFixture"));
    host::Gauge& first = h.place(m, "First", "First");  // its needle shows token 500
    host::Gauge& third = h.place(m, "Third", "Third");
    h.variables().set(500, 30);
    h.update(2);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool gauge_moves, host_moves;
    };
    // The steps run in order on one host, so each relies on the previous one: the repeated
    // selection and the already open window must change nothing.
    const Step steps[] = {
        {"an update that changes nothing", [&] { h.update(3); }, false, false},
        {"the needle turns", [&] { h.variables().set(500, 31), h.update(); }, true, true},
        {"a variable nobody reads", [&] { h.variables().set(501, 7), h.update(); }, false, false},
        {"the selection changes", [&] { h.set_selection(3); }, false, true},
        {"the same selection again", [&] { h.set_selection(3); }, false, false},
        {"a window opens", [&] { h.set_window_open(25, true); }, false, true},
        {"a window already open", [&] { h.set_window_open(25, true); }, false, false},
        // Module code outside the update pass may change any record of its module.
        {"a service call to another gauge of the module", [&] { h.service(third, 42); }, true,
         true},
    };
    for (const Step& step : steps) {
        // Counters are compared only as moved or not moved, since the amount they move by is not
        // specified.
        const std::uint64_t gauge_before = first.changes(), host_before = h.changes();
        step.act();
        EXPECT_EQ(first.changes() != gauge_before, step.gauge_moves) << step.what;
        EXPECT_EQ(h.changes() != host_before, step.host_moves) << step.what;
    }
}

// Hides the face of "First" when it is called for the second placement of each update pass,
// once `hiding` is set.
struct SecondPlacementHides {
    // Statics, because the callback is a plain function pointer set into module data and cannot
    // carry state of its own.
    static inline ELEMENT_HEADER* face = nullptr;
    static inline int calls = 0;
    static inline bool hiding = false;
    static double FSAPI needle(ELEMENT_NEEDLE*) {
        // Both placements share the module's elements and a's are updated first, so every second
        // call in a pass is b's; from then on it hides the shared face.
        if (++calls % 2 == 0 && hiding) face->image_flags |= IMAGE_HIDDEN;
        return 0;
    }
};

TEST(ChangeCounters, SeeAnotherPlacementHideASharedElement) {
    host::Host h;
    host::Module& m = h.load(fixture_path("HostFixture"));
    ELEMENT_HEADER* face = m.find_gauge("First")->elements_list[0];
    // The callback is replaced in the module's own element, so every placement of "First" runs it.
    reinterpret_cast<ELEMENT_NEEDLE*>(face->next_element[0])->update_cb =
        SecondPlacementHides::needle;
    SecondPlacementHides::face = face;
    host::Gauge& a = h.place(m, "First", "a");
    h.place(m, "First", "b");
    h.update(2);
    const std::uint64_t shown = a.changes();
    SecondPlacementHides::hiding = true;
    h.update();  // a's elements are updated first, then b's callback hides their shared face
    EXPECT_TRUE(a.elements()[0].hidden());
    // a's counter moves although the face was hidden during b's part of the pass.
    EXPECT_NE(a.changes(), shown);
    const std::uint64_t hidden = a.changes();
    h.update();
    // The face stays hidden and nothing else changes, so a further update leaves the counter
    // alone.
    EXPECT_EQ(a.changes(), hidden);
}

// --- Mouse -----------------------------------------------------------------------------------

TEST_F(HostFixture, NestedAreasAreHitThroughEveryEnclosingGroupOffset) {
    struct Case {
        int x, y;
        bool hit;
    };
    // The inner area covers [110, 130) x [55, 65).
    const Case cases[] = {{110, 55, true},  {129, 64, true},  {130, 60, false},
                          {120, 65, false}, {109, 60, false}, {50, 100, false}};
    for (const Case& c : cases) {
        // Each click is tried at once; only the two points inside the area produce key events.
        const auto record = host_.click(kinds, c.x, c.y);
        EXPECT_EQ(record.hit, c.hit) << c.x << "," << c.y;
    }
    const auto log = host_.take_events();
    ASSERT_EQ(log.key_events.size(), 2u);
    // The reported id is 0x20000 plus the relative x and the value is the relative y: (110, 55)
    // gives (0, 0) and (129, 64) gives (19, 9).
    EXPECT_EQ(log.key_events[0].id, 0x20000u);  // relative to the area: (0, 0)
    EXPECT_EQ(log.key_events[0].value, 0u);
    EXPECT_EQ(log.key_events[1].id, 0x20000u + 19);
    EXPECT_EQ(log.key_events[1].value, 9u);
    EXPECT_EQ(log.clicks[0].result, 7);
}

TEST_F(HostFixture, HelpComesFromTheInnermostGroupAndTooltipsAreNeverCalled) {
    EXPECT_EQ(host_.help_at(kinds, 115, 60)->tooltip, "INNER GROUP");
    // The inner group has a tooltip text but help id 0, and that id is still the one reported.
    EXPECT_EQ(host_.help_at(kinds, 115, 60)->help_id, 0u);
    EXPECT_EQ(host_.help_at(kinds, 5, 5)->help_id, 0x100u);
    // A group rectangle of all zeros covers the whole gauge, so even a point far outside it gets
    // 0x100.
    EXPECT_EQ(host_.help_at(kinds, 5000, 5000)->help_id, 0x100u);  // (0, 0, 0, 0): whole gauge
}

TEST_F(HostFixture, RepeatAreasActAgainOnEveryHeldStep) {
    // Held for three steps, the repeat area acts four times: on the press, then at each held step.
    host_.click(kinds, 5, 5, 3);
    host_.click(kinds, 115, 60, 3);  // no repeat flag: once
    const auto log = host_.take_events();
    ASSERT_EQ(log.key_events.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.key_events[i].id, 0x10100u);
        EXPECT_EQ(log.key_events[i].value, 0u);
    }
    // Each of the six held steps across both clicks is one update.
    EXPECT_EQ(host_.variables().get(TICK18), 6);  // each held step is an update
}

TEST_F(HostFixture, DragReportsCarryTheDragFlagWithoutTheSingleClickFlag) {
    host_.drag(kinds, 10, 180, 10, 160, 2);
    const auto log = host_.take_events();
    ASSERT_EQ(log.key_events.size(), 3u);
    const std::uint32_t single = MOUSE_LEFTSINGLE >> 20, drag = MOUSE_LEFTDRAG >> 20;
    // The drag area's top is at y 150, so 180 gives relative y 30; the next two steps give 20 and
    // then 10.
    EXPECT_EQ(log.key_events[0].id, 0x30000u + 30);  // press at relative y 30
    EXPECT_EQ(log.key_events[0].value, single);
    EXPECT_EQ(log.key_events[1].id, 0x30000u + 20);
    EXPECT_EQ(log.key_events[1].value, drag);
    EXPECT_EQ(log.key_events[2].id, 0x30000u + 10);
    EXPECT_EQ(log.key_events[2].value, drag);
}

// A drag along a path: one report per further point, each relative to the pressed area, as far as
// the points lie apart; a report outside the area still goes to it.
TEST_F(HostFixture, DragAlongAPathReportsEachPointToThePressedArea) {
    // Relative to y 150 the points give 30, 29, 9, 14 and -10; x 60 lies outside the 0..40 area
    // but is still reported to it.
    const PIXPOINT path[] = {{10, 180}, {10, 179}, {12, 159}, {60, 164}, {10, 140}};
    const auto record = host_.drag(kinds, path);
    EXPECT_TRUE(record.hit);
    const auto log = host_.take_events();
    const std::uint32_t single = MOUSE_LEFTSINGLE >> 20, drag = MOUSE_LEFTDRAG >> 20;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reports;
    for (const auto& e : log.key_events) reports.emplace_back(e.id - 0x30000u, e.value);
    EXPECT_EQ(reports, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                           {30, single},
                           {29, drag},
                           {9, drag},
                           {14, drag},
                           {static_cast<std::uint32_t>(-10), drag}}));
    // Four further points, four updates; the press itself adds none.
    EXPECT_EQ(host_.variables().get(TICK18), 4);  // each report is an update
    // An empty path has no press point, so it is an error.
    EXPECT_THROW(host_.drag(kinds, std::span<const PIXPOINT>{}), host::HostError);
}

}  // namespace

namespace {

TEST(Highlights, FollowTheKeyboardSelection) {
    // Each record pairs a selection with a character range, and the list ends at the zero record;
    // selection 0 therefore matches nothing.
    constexpr HIGHLIGHT_RECORD list[] = {{5, 0, 2}, {6, 3, 9}, {7, 4, 2}, {0, 0, 0}};
    ELEMENT_STRING s{};
    s.char_count = 6;
    s.highlight_list = list;
    using Range = std::optional<std::pair<int, int>>;
    EXPECT_EQ(host::highlighted_characters(s, 5), (Range{{0, 2}}));
    // The range 3..9 is brought down to 5 to fit the six-character field.
    EXPECT_EQ(host::highlighted_characters(s, 6), (Range{{3, 5}}));  // clipped to the field
    // Start 4 after end 2 leaves no characters, so no range is reported.
    EXPECT_EQ(host::highlighted_characters(s, 7), Range{});          // empty range
    EXPECT_EQ(host::highlighted_characters(s, 8), Range{});
    EXPECT_EQ(host::highlighted_characters(s, 0), Range{});
    s.highlight_list = nullptr;
    // Without a highlight list no selection highlights anything.
    EXPECT_EQ(host::highlighted_characters(s, 5), Range{});
}

}  // namespace
