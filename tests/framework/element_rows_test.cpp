// Row builders: a row's columns land in the host record's fields, and a variant changes only
// what it names.
#include "element_rows.h"

#include <gtest/gtest.h>

namespace {
using namespace gauge_table;

double FSAPI no_op(ELEMENT_NEEDLE*) {
    return 0;
}

constexpr NONLINEARITY table[] = {{{0, 0}, 0, 0}, {{1, 0}, 10, 0}};
constexpr NeedleRow base = {257, {155, 151}, {50, 8}, T | E, failures<ENGINE / ZERO>,
                            65,  no_op,      table,   6};
constexpr NeedleRow variant = changed(base, [](NeedleRow& r) { r.pivot = {62, 10}; });

TEST(ElementRows, ColumnsLandInTheRecordAndVariantsChangeOnlyWhatTheyName) {
    ELEMENT_HEADER* const children[] = {nullptr};
    const ELEMENT_NEEDLE n = needle(variant, children);
    EXPECT_EQ(n.header.type, ELEMENT_TYPE_NEEDLE);
    EXPECT_EQ(n.header.image_id, 257);
    EXPECT_EQ(n.header.position.x, 155);
    EXPECT_EQ(n.header.offset.x, 62);
    EXPECT_EQ(n.header.offset.y, 10);
    EXPECT_EQ(n.header.image_flags, T | E);
    EXPECT_EQ(n.header.next_element, children);
    EXPECT_EQ(n.header.failure[0].key, FAIL_SYSTEM_ENGINE);
    EXPECT_EQ(n.header.failure[0].action, FAIL_ACTION_ZERO);
    EXPECT_EQ(n.header.failure[1].key, FAIL_NONE);
    EXPECT_EQ(n.source_var.id, 65u);
    EXPECT_EQ(n.update_cb, no_op);
    EXPECT_EQ(n.nonlinearity, table);
    EXPECT_EQ(n.nonlinearity_count, 2u);
    EXPECT_EQ(n.max_degrees_per_tick, 6);
    EXPECT_EQ(base.pivot.x, 50);

    // Strings: the fixed font, character set and draw flags, the weight defaulting to normal.
    const ELEMENT_STRING s = string(
        {{50, 10}, T | E | B, readout_failures, {45, 46}, nullptr, {90, 50}, 3, yellow_readout});
    EXPECT_EQ(s.header.image_id, -1);
    EXPECT_EQ(s.source_var[1].id, 46u);
    EXPECT_EQ(s.source_var[2].id, 0u);
    EXPECT_EQ(s.fg_color, RGB(255, 255, 0));
    EXPECT_EQ(s.bg_color, RGB(100, 100, 100));
    EXPECT_STREQ(s.font_name, "Quartz");
    EXPECT_EQ(s.font_weight, FW_NORMAL);
    EXPECT_EQ(s.draw_text_flags, 0x25u);
    EXPECT_EQ(s.font_charset, DEFAULT_CHARSET);

    // One list object per distinct list, so the elements that name a list share it.
    EXPECT_EQ(readout_failures,
              (failures<ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW>));
    EXPECT_EQ(radio_failures<GAUGE_ADF>[2].key, FAIL_GAUGE_ADF);
    EXPECT_EQ(radio_failures<GAUGE_ADF>[2].action, FAIL_ACTION_NONE);
}

}  // namespace
