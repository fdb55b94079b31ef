// Element rows: one builder per element kind, so that a gauge's element tree reads like its table.
//
// A row is an aggregate whose fields follow the table's columns in order (image, position,
// pivot, flags, failures, variables, callback, other parameters), so a table row is written as
// one brace list, left to right; every field left out at the end is none or zero. The builder
// takes the row and the element's children, `elements<...>`, and returns the host record. A
// tree is written top down, in table order, after forward declarations of the elements below
// the root:
//
//     extern ELEMENT_NEEDLE pointer;
//     ELEMENT_STATIC_IMAGE face = static_image({256, {0, 0}, T, face_list}, elements<pointer>);
//     ELEMENT_NEEDLE pointer = needle({257, {155, 151}, {50, 8}, T | E, none, 65,
//         vertical_speed_needle, vertical_speed_table, 6});
//
// Element trees are tables: a gauge file keeps them in a clang-format off block, one or two
// lines a row.
//
// The short names the tables use for image flags, failure keys and actions, cursors and mouse
// flags live in `gauge_table`; a record file opens it with `using namespace gauge_table;`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gauge_model.h"
#include "tree_walk.h"

namespace gauge_table {

// Image flags.
inline constexpr std::uint32_t T = IMAGE_USE_TRANSPARENCY;
inline constexpr std::uint32_t E = IMAGE_USE_ERASE;
inline constexpr std::uint32_t B = IMAGE_USE_BRIGHT;
inline constexpr std::uint32_t BL = IMAGE_BILINEAR_COLOR;
inline constexpr std::uint32_t L = IMAGE_USE_LUMINOUS;

// Failure keys and actions without their prefixes; `KEY / ACTION` makes one entry of a list.
inline constexpr FAILURE_KEY ENGINE = FAIL_SYSTEM_ENGINE;
inline constexpr FAILURE_KEY PITOT_STATIC = FAIL_SYSTEM_PITOT_STATIC;
inline constexpr FAILURE_KEY VACUUM = FAIL_SYSTEM_VACUUM;
inline constexpr FAILURE_KEY GAUGE_ADF = FAIL_GAUGE_ADF;
inline constexpr FAILURE_KEY GAUGE_AIRSPEED = FAIL_GAUGE_AIRSPEED;
inline constexpr FAILURE_KEY GAUGE_ALTIMETER = FAIL_GAUGE_ALTIMETER;
inline constexpr FAILURE_KEY GAUGE_COMMUNICATIONS = FAIL_GAUGE_COMMUNICATIONS;
inline constexpr FAILURE_KEY GAUGE_FUEL_INDICATORS = FAIL_GAUGE_FUEL_INDICATORS;
inline constexpr FAILURE_KEY GAUGE_GYRO_HEADING = FAIL_GAUGE_GYRO_HEADING;
inline constexpr FAILURE_KEY GAUGE_NAVIGATION = FAIL_GAUGE_NAVIGATION;
inline constexpr FAILURE_KEY GAUGE_NAVIGATION_VOR1 = FAIL_GAUGE_NAVIGATION_VOR1;
inline constexpr FAILURE_KEY GAUGE_NAVIGATION_VOR2 = FAIL_GAUGE_NAVIGATION_VOR2;
inline constexpr FAILURE_KEY GAUGE_TRANSPONDER = FAIL_GAUGE_TRANSPONDER;
inline constexpr FAILURE_KEY GAUGE_TURN_COORDINATOR = FAIL_GAUGE_TURN_COORDINATOR;
inline constexpr FAILURE_KEY GAUGE_VERTICAL_SPEED = FAIL_GAUGE_VERTICAL_SPEED;
inline constexpr FAILURE_KEY ELECTRICAL_PANELS = FAIL_SYSTEM_ELECTRICAL_PANELS;
inline constexpr FAILURE_KEY ELECTRICAL_AVIONICS = FAIL_SYSTEM_ELECTRICAL_AVIONICS;

// An empty failure list, for the rows that have none but name a later column.
inline constexpr const FAILURE_RECORD* none = nullptr;

inline constexpr FAILURE_ACTION NONE = FAIL_ACTION_NONE;
inline constexpr FAILURE_ACTION FREEZE = FAIL_ACTION_FREEZE;
inline constexpr FAILURE_ACTION ZERO = FAIL_ACTION_ZERO;
inline constexpr FAILURE_ACTION NO_DRAW = FAIL_ACTION_NO_DRAW;

struct Failure {
    FAILURE_KEY key;
    FAILURE_ACTION action;
};
constexpr Failure operator/(FAILURE_KEY key, FAILURE_ACTION action) {
    return {key, action};
}

// A failure list with its end record: failures<GAUGE_ALTIMETER / FREEZE, PITOT_STATIC / FREEZE>.
// Every use of one list in a module is the same object, so elements share it.
template <Failure... Entries>
inline constexpr FAILURE_RECORD failures[] = {{Entries.key, Entries.action, 0}...,
                                              {FAIL_NONE, FAIL_ACTION_NONE, 0}};

// The lists many gauges share: readouts that go dark with the panel or avionics bus, and the
// radio list that adds the radio's own key with no action.
inline constexpr const FAILURE_RECORD* readout_failures =
    failures<ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW>;
template <FAILURE_KEY Radio>
inline constexpr const FAILURE_RECORD* radio_failures =
    failures<ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW, Radio / NONE>;

// Cursors and mouse flags as the mouse tables write them.
inline constexpr CURSOR_TYPE HAND = CURSOR_HAND;
inline constexpr CURSOR_TYPE UP = CURSOR_UPARROW;
inline constexpr CURSOR_TYPE DOWN = CURSOR_DOWNARROW;
inline constexpr std::uint32_t LEFT_CLICK = MOUSE_LEFTSINGLE;
inline constexpr std::uint32_t LEFT_CLICK_REPEAT = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
inline constexpr std::uint32_t LEFT_CLICK_DRAG = MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG;

// Text colours: the radios' orange on black, the instruments' readouts on grey.
struct TextColours {
    COLORREF text;
    COLORREF background;
    COLORREF highlight;
};
inline constexpr TextColours radio_colours = {RGB(208, 96, 0), RGB(0, 0, 0), RGB(255, 255, 255)};
constexpr TextColours readout_colours(COLORREF text) {
    return {text, RGB(100, 100, 100), RGB(92, 92, 92)};
}
inline constexpr TextColours green_readout = readout_colours(RGB(0, 255, 0));
inline constexpr TextColours yellow_readout = readout_colours(RGB(255, 255, 0));

}  // namespace gauge_table

// A null-terminated list of elements, for a row's children and a gauge's root list:
// elements<needle> or elements<first, second>.
template <auto&... Elements>
inline ELEMENT_HEADER* const elements[] = {&Elements.header..., nullptr};

// A needle's scale table and its row count, taken from the table's array; `no_table` for a
// needle whose value is its angle in degrees.
struct ScaleTable {
    const NONLINEARITY* rows = nullptr;
    std::uint32_t count = 0;

    constexpr ScaleTable() = default;
    template <std::size_t N>
    constexpr ScaleTable(const NONLINEARITY (&table)[N])
        : rows(table), count(static_cast<std::uint32_t>(N)) {}
};

inline constexpr ScaleTable no_table{};

// True when a scale table's values rise strictly from row to row, for a static_assert beside the
// table.
template <std::size_t N>
constexpr bool ascending_values(const NONLINEARITY (&table)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (!(table[i - 1].value < table[i].value)) return false;
    return true;
}

// A variable and the pixels (or degrees) per unit of it, for slider and sprite axes.
struct ScaledVar {
    std::uint32_t var;
    double scale;
};

// A moving image's position range along one axis.
struct Range {
    double min;
    double max;
};

struct TextureScale {
    float x;
    float y;
};

struct StaticRow {
    std::int32_t image;
    PIXPOINT position;
    std::uint32_t flags;
    const FAILURE_RECORD* failures;
};

struct NeedleRow {
    std::int32_t image;
    PIXPOINT position;  // where the pivot goes
    PIXPOINT pivot;     // in the needle bitmap
    std::uint32_t flags;
    const FAILURE_RECORD* failures;
    std::uint32_t var;
    NeedleCallback callback;
    ScaleTable table;   // none: the value is the angle in degrees
    double rate_limit;  // degrees per tick, 0 for none
};

struct StringRow {
    PIXPOINT position;
    std::uint32_t flags;
    const FAILURE_RECORD* failures;
    std::uint32_t vars[3];
    StringCallback callback;
    PIXPOINT box;
    std::uint32_t chars;
    gauge_table::TextColours colours;
    std::int32_t weight = FW_NORMAL;
    const HIGHLIGHT_RECORD* highlights;
    std::uint32_t special;  // ASI_* flags
};

struct SliderRow {
    std::int32_t image;
    PIXPOINT position;
    std::uint32_t flags;
    const FAILURE_RECORD* failures;
    ScaledVar x;
    ScaledVar y;
    SliderCallback x_callback;
    SliderCallback y_callback;
};

struct IconRow {
    std::int32_t image;  // the first image; the others follow it
    PIXPOINT position;
    std::uint32_t flags;
    const FAILURE_RECORD* failures;
    std::uint32_t var;
    IconCallback callback;
    std::uint32_t images;
    ICON_SWITCH_TYPE switch_type;
};

struct MovingRow {
    std::int32_t image;  // the strip; its window is the next id
    PIXPOINT position;
    std::uint32_t flags;
    const FAILURE_RECORD* failures;
    std::uint32_t x;
    std::uint32_t y;
    MovingCallback x_callback;
    MovingCallback y_callback;
    Range x_range;
    Range y_range;
};

struct SpriteRow {
    std::int32_t image;  // the texture; its window is the next id
    PIXPOINT position;   // the window's top-left corner
    PIXPOINT pivot;      // the gauge point the texture is centred on and turns about
    std::uint32_t flags;
    const FAILURE_RECORD* failures;
    ScaledVar x;
    ScaledVar y;
    ScaledVar rotation;
    SpriteCallback x_callback;
    SpriteCallback y_callback;
    SpriteCallback rotation_callback;
    TextureScale texture_scale;
};

// A shared row with a variant's differences applied, for the modules that carry a gauge with
// small changes: changed(vsi_rows::pointer, [](NeedleRow& r) { r.pivot = {62, 10}; }).
template <class Row, class Change>
constexpr Row changed(Row row, Change change) {
    change(row);
    return row;
}

constexpr ELEMENT_HEADER element_header(ELEMENT_TYPE type, std::int32_t image, PIXPOINT position,
                                        PIXPOINT pivot, std::uint32_t flags,
                                        const FAILURE_RECORD* failures, ELEMENT_LIST next,
                                        std::uint32_t special = 0) {
    return {.type = type,
            .image_id = image,
            .position = position,
            .offset = pivot,
            .next_element = next,
            .failure = failures,
            .image_flags = flags,
            .aircraft_special_instrumentation = special};
}

constexpr MODULE_VAR module_var(std::uint32_t token) {
    return {.id = token, .var_ptr = nullptr, .var_type = 0, .var_value = {}, .var_old = {}};
}

constexpr ELEMENT_STATIC_IMAGE static_image(const StaticRow& r, ELEMENT_LIST next = nullptr) {
    return {.header = element_header(ELEMENT_TYPE_STATIC_IMAGE, r.image, r.position, {0, 0},
                                     r.flags, r.failures, next)};
}

constexpr ELEMENT_NEEDLE needle(const NeedleRow& r, ELEMENT_LIST next = nullptr) {
    return {.header = element_header(ELEMENT_TYPE_NEEDLE, r.image, r.position, r.pivot, r.flags,
                                     r.failures, next),
            .source_var = module_var(r.var),
            .update_cb = r.callback,
            .nonlinearity = r.table.rows,
            .nonlinearity_count = r.table.count,
            .max_degrees_per_tick = r.rate_limit};
}

// Every string draws in "Quartz", character set 1, fitted to its box, centred on one line.
constexpr ELEMENT_STRING string(const StringRow& r, ELEMENT_LIST next = nullptr) {
    return {.header = element_header(ELEMENT_TYPE_STRING, -1, r.position, {0, 0}, r.flags,
                                     r.failures, next, r.special),
            .source_var = {module_var(r.vars[0]), module_var(r.vars[1]), module_var(r.vars[2])},
            .size = r.box,
            .char_count = r.chars,
            .fg_color = r.colours.text,
            .bg_color = r.colours.background,
            .hilite_color = r.colours.highlight,
            .font_name = "Quartz",
            .font_weight = r.weight,
            .font_charset = DEFAULT_CHARSET,
            .font_size = 0,
            .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
            .highlight_list = r.highlights,
            .update_cb = r.callback,
            .string = nullptr};
}

constexpr ELEMENT_SLIDER slider(const SliderRow& r, ELEMENT_LIST next = nullptr) {
    return {.header = element_header(ELEMENT_TYPE_SLIDER, r.image, r.position, {0, 0}, r.flags,
                                     r.failures, next),
            .source_var_x = module_var(r.x.var),
            .scale_x = r.x.scale,
            .update_x_cb = r.x_callback,
            .source_var_y = module_var(r.y.var),
            .scale_y = r.y.scale,
            .update_y_cb = r.y_callback};
}

constexpr ELEMENT_ICON icon(const IconRow& r, ELEMENT_LIST next = nullptr) {
    return {.header = element_header(ELEMENT_TYPE_ICON, r.image, r.position, {0, 0}, r.flags,
                                     r.failures, next),
            .source_var = module_var(r.var),
            .update_cb = r.callback,
            .switch_type = r.switch_type,
            .num_icons = r.images,
            .scale = 0,
            .offset = 0};
}

constexpr ELEMENT_MOVING_IMAGE moving_image(const MovingRow& r, ELEMENT_LIST next = nullptr) {
    return {.header = element_header(ELEMENT_TYPE_MOVING_IMAGE, r.image, r.position, {0, 0},
                                     r.flags, r.failures, next),
            .source_var_x = module_var(r.x),
            .update_x_cb = r.x_callback,
            .min_x = r.x_range.min,
            .max_x = r.x_range.max,
            .source_var_y = module_var(r.y),
            .update_y_cb = r.y_callback,
            .min_y = r.y_range.min,
            .max_y = r.y_range.max};
}

constexpr ELEMENT_SPRITE sprite(const SpriteRow& r, ELEMENT_LIST next = nullptr) {
    return {.header = element_header(ELEMENT_TYPE_SPRITE, r.image, r.position, r.pivot, r.flags,
                                     r.failures, next),
            .texture_scale_x = r.texture_scale.x,
            .texture_scale_y = r.texture_scale.y,
            .source_var_x = module_var(r.x.var),
            .scale_x = r.x.scale,
            .source_var_y = module_var(r.y.var),
            .scale_y = r.y.scale,
            .source_var_0 = module_var(r.rotation.var),
            .scale_0 = r.rotation.scale,
            .update_x_cb = r.x_callback,
            .update_y_cb = r.y_callback,
            .update_0_cb = r.rotation_callback};
}
