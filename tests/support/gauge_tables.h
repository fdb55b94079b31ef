// A gauge's element tree and mouse tree written as rows in the columns of its tables, and one
// check per tree that compares a placed gauge with its rows:
//
//   using namespace gauge_test::table;
//   const gauge_test::FailureList face = {GAUGE_VERTICAL_SPEED / FREEZE, PITOT_STATIC / ZERO};
//   const ElementRow elements[] = {
//       // depth, kind, image, position, pivot, flags, failures, variables, callback, other
//       {0, STATIC, 256, {0, 0},     {0, 0},  T,     face, {},   NO_CB, {}},
//       {1, NEEDLE, 257, {155, 151}, {50, 8}, T | E, none, {65}, CB,    Needle{9, 6}},
//   };
//   gauge_test::expect_element_tree(gauge, elements);
//
//   const MouseRow mouse[] = {
//       // depth, kind, box, cursor, flags, help id, action
//       {0, GROUP,     {0, 0, 0, 0},     NO_CURSOR, 0,                 0xAB76, {}},
//       {1, AREA,      {0, 0, 300, 230}, HAND,      LEFT_CLICK,        0,      CB},
//       {1, AREA,      {0, 240, 32, 32}, UP,        LEFT_CLICK_REPEAT, 0,      key(0x1015B)},
//       {0, END_GROUP},
//       {0, END_OF_LIST},
//   };
//   gauge_test::expect_mouse_tree(gauge.header(), mouse);
//
// A failed check names the gauge, the row (from 1, as the table counts them) and the field. Tables
// are kept in "clang-format off" blocks so that their columns stay aligned.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "element_rows.h"
#include "element_view.h"
#include "host.h"
#include "tree_walk.h"

namespace gauge_test {

// An element's failure list as (key, action) pairs, without its end record. Rows write it as the
// tables do, {ELECTRICAL_PANELS / NO_DRAW, ELECTRICAL_AVIONICS / NO_DRAW}, or none.
class FailureList {
  public:
    FailureList() = default;
    FailureList(std::initializer_list<gauge_table::Failure> entries) {
        for (const gauge_table::Failure& f : entries) entries_.emplace_back(f.key, f.action);
    }
    // A module's list up to its end record; null is none.
    FailureList(const FAILURE_RECORD* list) {
        for (const FAILURE_RECORD* r = list; r != nullptr && (r->key != 0 || r->action != 0); ++r)
            entries_.emplace_back(r->key, r->action);
    }

    bool operator==(const FailureList&) const = default;

    // As the tables write it: [GAUGE_ALTIMETER/FREEZE, PITOT_STATIC/FREEZE].
    friend void PrintTo(const FailureList& list, std::ostream* os);

  private:
    std::vector<std::pair<FAILURE_KEY, FAILURE_ACTION>> entries_;
};

// The failure list of an element; every record's reserved word is 0.
inline FailureList failures_of(const ELEMENT_HEADER& e) {
    for (const FAILURE_RECORD* r = e.failure; r != nullptr && (r->key != 0 || r->action != 0); ++r)
        EXPECT_EQ(r->reserved, 0u) << "reserved word of a failure record";
    return FailureList(e.failure);
}

// Short names as the tables write them. The image flags, failure keys and actions, cursors,
// mouse flags and text colours are the framework's (gauge_table); the kinds, the records of a
// mouse list and the callback column are the tests' own.
namespace table {

using namespace gauge_table;

// Element kinds.
inline constexpr ELEMENT_TYPE STATIC = ELEMENT_TYPE_STATIC_IMAGE;
inline constexpr ELEMENT_TYPE NEEDLE = ELEMENT_TYPE_NEEDLE;
inline constexpr ELEMENT_TYPE STRING = ELEMENT_TYPE_STRING;
inline constexpr ELEMENT_TYPE SLIDER = ELEMENT_TYPE_SLIDER;
inline constexpr ELEMENT_TYPE ICON = ELEMENT_TYPE_ICON;
inline constexpr ELEMENT_TYPE MOVING = ELEMENT_TYPE_MOVING_IMAGE;
inline constexpr ELEMENT_TYPE SPRITE = ELEMENT_TYPE_SPRITE;

// Mouse records, and the cursor of the records that are not areas.
inline constexpr MOUSE_RECT_TYPE GROUP = MOUSE_RECT_PARENT;
inline constexpr MOUSE_RECT_TYPE AREA = MOUSE_RECT_CHILD;
inline constexpr MOUSE_RECT_TYPE TOOLTIP = MOUSE_RECT_USER;
inline constexpr MOUSE_RECT_TYPE END_GROUP = MOUSE_RECT_END_PARENT;
inline constexpr MOUSE_RECT_TYPE END_OF_LIST = MOUSE_RECT_EOL;
inline constexpr CURSOR_TYPE NO_CURSOR = CURSOR_NONE;

// Whether an element or a mouse area has a callback of the module.
enum Callback : bool { NO_CB = false, CB = true };

// ---------------------------------------------------------------------------------------------
// Element rows

// The other parameters of each kind. Every string is in "Quartz", character set 1, font size 0,
// draw-text flags 0x25; every icon has scale 0 and offset 0; those are checked without a column.
struct Needle {
    std::uint32_t rows;  // of the scale table; 0: no table, the value is the angle
    double rate_limit;   // degrees per tick; 0: none
};
struct String {
    PIXPOINT box;
    std::uint32_t chars;
    TextColours colours;
    std::int32_t weight;
    std::vector<HIGHLIGHT_RECORD> highlights = {};  // empty: no highlight list
    std::uint32_t special = 0;                      // special-instrumentation flags
};
struct Slider {
    double x_scale, y_scale;
};
struct Icon {
    std::uint32_t images;
    ICON_SWITCH_TYPE switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON;
};
struct Moving {
    Range y;
    Range x = {0, 0};
};
struct Sprite {
    TextureScale texture;
    double x_scale, y_scale, rotation_scale;
};
using Params = std::variant<std::monostate, Needle, String, Slider, Icon, Moving, Sprite>;

// The tokens of an element's variables, 0 for none, in the record's order: needles and icons
// {token}; strings {first, second, third}; sliders and moving images {x, y}; sprites
// {x, y, rotation}.
using Tokens = std::array<std::uint32_t, 3>;

// One row of an element table. `callback` is the element's one callback: a slider's or moving
// image's y callback, a sprite's rotation callback (their other axes have none).
struct ElementRow {
    int depth;
    ELEMENT_TYPE kind;
    std::int32_t image;  // -1 for strings
    PIXPOINT position;
    PIXPOINT pivot;  // needles: the pivot in the bitmap; sprites: the texture's centre; else (0, 0)
    std::uint32_t flags;
    FailureList failures;
    Tokens variables;
    Callback callback;
    Params other;  // std::monostate for static images
};

// ---------------------------------------------------------------------------------------------
// Mouse rows

struct Box {
    std::int32_t x, y, w, h;
};

// What a mouse record does: nothing, send a key event, call a callback, or show a tooltip text.
struct MouseAction {
    enum class Kind { none, key, callback, text };
    Kind kind = Kind::none;
    std::uint32_t event = 0;
    std::string text;

    MouseAction() = default;
    // Implicit, so that a row's action reads CB.
    MouseAction(Callback cb) : kind(cb ? Kind::callback : Kind::none) {}
};
inline MouseAction key(std::uint32_t event) {
    MouseAction a;
    a.kind = MouseAction::Kind::key;
    a.event = event;
    return a;
}
inline MouseAction tooltip(std::string text) {
    MouseAction a;
    a.kind = MouseAction::Kind::text;
    a.text = std::move(text);
    return a;
}

// One row of a mouse table. Depth as the tables write it (walk_mouse_tree's depth): the outermost
// group and its end 0, the records inside it 1, ...; the end of list 0. The box as written,
// relative to the enclosing group.
struct MouseRow {
    int depth;
    MOUSE_RECT_TYPE kind;
    Box box = {0, 0, 0, 0};
    CURSOR_TYPE cursor = NO_CURSOR;
    std::uint32_t flags = 0;
    std::uint32_t help = 0;
    MouseAction action = {};
};

}  // namespace table

namespace table_detail {

inline const char* failure_key_name(FAILURE_KEY key) {
    switch (key) {
        case FAIL_NONE:
            return "NONE";
        case FAIL_SYSTEM_ENGINE:
            return "ENGINE";
        case FAIL_SYSTEM_PITOT_STATIC:
            return "PITOT_STATIC";
        case FAIL_SYSTEM_VACUUM:
            return "VACUUM";
        case FAIL_GAUGE_ADF:
            return "GAUGE_ADF";
        case FAIL_GAUGE_AIRSPEED:
            return "GAUGE_AIRSPEED";
        case FAIL_GAUGE_ALTIMETER:
            return "GAUGE_ALTIMETER";
        case FAIL_GAUGE_COMMUNICATIONS:
            return "GAUGE_COMMUNICATIONS";
        case FAIL_GAUGE_FUEL_INDICATORS:
            return "GAUGE_FUEL_INDICATORS";
        case FAIL_GAUGE_GYRO_HEADING:
            return "GAUGE_GYRO_HEADING";
        case FAIL_GAUGE_NAVIGATION:
            return "GAUGE_NAVIGATION";
        case FAIL_GAUGE_NAVIGATION_VOR1:
            return "GAUGE_NAVIGATION_VOR1";
        case FAIL_GAUGE_NAVIGATION_VOR2:
            return "GAUGE_NAVIGATION_VOR2";
        case FAIL_GAUGE_TRANSPONDER:
            return "GAUGE_TRANSPONDER";
        case FAIL_GAUGE_TURN_COORDINATOR:
            return "GAUGE_TURN_COORDINATOR";
        case FAIL_GAUGE_VERTICAL_SPEED:
            return "GAUGE_VERTICAL_SPEED";
        case FAIL_SYSTEM_ELECTRICAL_PANELS:
            return "ELECTRICAL_PANELS";
        case FAIL_SYSTEM_ELECTRICAL_AVIONICS:
            return "ELECTRICAL_AVIONICS";
    }
    return nullptr;
}

inline const char* failure_action_name(FAILURE_ACTION action) {
    static const char* const names[] = {"NONE", "FREEZE", "ZERO", "NO_DRAW"};
    return action < std::size(names) ? names[action] : nullptr;
}

inline const char* kind_name(ELEMENT_TYPE kind) {
    const char* name = host::element_kind_name(kind);
    return name ? name : "unknown kind";
}

inline const char* mouse_kind_name(MOUSE_RECT_TYPE kind) {
    static const char* const names[] = {"end of list", "group", "area", "end of group", "tooltip"};
    return kind < std::size(names) ? names[kind] : "unknown record";
}

// A highlight list as (id, first, last) triples, without its end record.
using Highlights = std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>>;
inline Highlights highlights_of(const HIGHLIGHT_RECORD* list, std::size_t limit) {
    Highlights out;
    for (const HIGHLIGHT_RECORD* h = list; h != nullptr && out.size() <= limit; ++h) {
        if (h->id == 0 && h->first == 0 && h->last == 0) break;
        out.emplace_back(h->id, h->first, h->last);
    }
    return out;
}
inline Highlights highlights_of(const std::vector<HIGHLIGHT_RECORD>& list) {
    Highlights out;
    for (const HIGHLIGHT_RECORD& h : list) out.emplace_back(h.id, h.first, h.last);
    return out;
}

template <class Record>
const Record& as(const ELEMENT_HEADER& e) {
    return reinterpret_cast<const Record&>(e);
}

inline void expect_needle(const ELEMENT_HEADER& e, const table::ElementRow& row,
                          const table::Needle& p) {
    const auto& n = as<ELEMENT_NEEDLE>(e);
    EXPECT_EQ(n.source_var.id, row.variables[0]) << "variable";
    EXPECT_EQ(row.variables[1] | row.variables[2], 0u) << "a needle has one variable";
    EXPECT_EQ(n.update_cb != nullptr, row.callback) << "callback";
    EXPECT_EQ(n.nonlinearity_count, p.rows) << "scale table rows";
    EXPECT_EQ(n.nonlinearity != nullptr, p.rows != 0) << "scale table";
    EXPECT_EQ(n.max_degrees_per_tick, p.rate_limit) << "rate limit";
}

inline void expect_string(const ELEMENT_HEADER& e, const table::ElementRow& row,
                          const table::String& p) {
    const auto& s = as<ELEMENT_STRING>(e);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.source_var[i].id, row.variables[i]) << "variable " << i + 1;
    EXPECT_EQ(s.update_cb != nullptr, row.callback) << "callback";
    EXPECT_EQ(s.size.x, p.box.x) << "box width";
    EXPECT_EQ(s.size.y, p.box.y) << "box height";
    EXPECT_EQ(s.char_count, p.chars) << "characters";
    EXPECT_EQ(s.fg_color, p.colours.text) << "text colour";
    EXPECT_EQ(s.bg_color, p.colours.background) << "background colour";
    EXPECT_EQ(s.hilite_color, p.colours.highlight) << "highlight colour";
    EXPECT_STREQ(s.font_name, "Quartz");
    EXPECT_EQ(s.font_weight, p.weight) << "weight";
    EXPECT_EQ(s.font_charset, DEFAULT_CHARSET);
    EXPECT_EQ(s.font_size, 0);
    EXPECT_EQ(s.draw_text_flags, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (p.highlights.empty()) {
        EXPECT_EQ(s.highlight_list, nullptr) << "highlight list";
    } else {
        ASSERT_NE(s.highlight_list, nullptr) << "highlight list";
        EXPECT_EQ(highlights_of(s.highlight_list, p.highlights.size()), highlights_of(p.highlights))
            << "highlight list";
    }
    EXPECT_EQ(e.aircraft_special_instrumentation, p.special) << "special flags";
}

inline void expect_slider(const ELEMENT_HEADER& e, const table::ElementRow& row,
                          const table::Slider& p) {
    const auto& s = as<ELEMENT_SLIDER>(e);
    EXPECT_EQ(s.source_var_x.id, row.variables[0]) << "x variable";
    EXPECT_EQ(s.source_var_y.id, row.variables[1]) << "y variable";
    EXPECT_EQ(row.variables[2], 0u) << "a slider has two variables";
    EXPECT_EQ(s.scale_x, p.x_scale) << "x scale";
    EXPECT_EQ(s.scale_y, p.y_scale) << "y scale";
    EXPECT_EQ(s.update_x_cb, nullptr) << "x callback";
    EXPECT_EQ(s.update_y_cb != nullptr, row.callback) << "y callback";
}

inline void expect_icon(const ELEMENT_HEADER& e, const table::ElementRow& row,
                        const table::Icon& p) {
    const auto& i = as<ELEMENT_ICON>(e);
    EXPECT_EQ(i.source_var.id, row.variables[0]) << "variable";
    EXPECT_EQ(row.variables[1] | row.variables[2], 0u) << "an icon has one variable";
    EXPECT_EQ(i.update_cb != nullptr, row.callback) << "callback";
    EXPECT_EQ(i.num_icons, p.images) << "images";
    EXPECT_EQ(i.switch_type, p.switch_type) << "switch type";
    EXPECT_EQ(i.scale, 0) << "scale";
    EXPECT_EQ(i.offset, 0) << "offset";
}

inline void expect_moving(const ELEMENT_HEADER& e, const table::ElementRow& row,
                          const table::Moving& p) {
    const auto& m = as<ELEMENT_MOVING_IMAGE>(e);
    EXPECT_EQ(m.source_var_x.id, row.variables[0]) << "x variable";
    EXPECT_EQ(m.source_var_y.id, row.variables[1]) << "y variable";
    EXPECT_EQ(row.variables[2], 0u) << "a moving image has two variables";
    EXPECT_EQ(m.update_x_cb, nullptr) << "x callback";
    EXPECT_EQ(m.update_y_cb != nullptr, row.callback) << "y callback";
    EXPECT_EQ(m.min_x, p.x.min) << "x range";
    EXPECT_EQ(m.max_x, p.x.max) << "x range";
    EXPECT_EQ(m.min_y, p.y.min) << "y range";
    EXPECT_EQ(m.max_y, p.y.max) << "y range";
}

inline void expect_sprite(const ELEMENT_HEADER& e, const table::ElementRow& row,
                          const table::Sprite& p) {
    const auto& s = as<ELEMENT_SPRITE>(e);
    EXPECT_EQ(s.source_var_x.id, row.variables[0]) << "x variable";
    EXPECT_EQ(s.source_var_y.id, row.variables[1]) << "y variable";
    EXPECT_EQ(s.source_var_0.id, row.variables[2]) << "rotation variable";
    EXPECT_EQ(s.texture_scale_x, p.texture.x) << "texture scale x";
    EXPECT_EQ(s.texture_scale_y, p.texture.y) << "texture scale y";
    EXPECT_EQ(s.scale_x, p.x_scale) << "x scale";
    EXPECT_EQ(s.scale_y, p.y_scale) << "y scale";
    EXPECT_EQ(s.scale_0, p.rotation_scale) << "rotation scale";
    EXPECT_EQ(s.update_x_cb, nullptr) << "x callback";
    EXPECT_EQ(s.update_y_cb, nullptr) << "y callback";
    EXPECT_EQ(s.update_0_cb != nullptr, row.callback) << "rotation callback";
}

// The parameters a row gives must be those of its kind.
template <class P>
const P* params_of(const table::ElementRow& row) {
    const P* p = std::get_if<P>(&row.other);
    if (p == nullptr) {
        ADD_FAILURE() << "other parameters: the row gives another kind's, not a "
                      << kind_name(row.kind) << "'s";
    }
    return p;
}

// False when the element is of another kind than the row: the rows below are then out of step
// with the tree and are not compared.
inline bool expect_element(const host::ElementState& state, const table::ElementRow& row) {
    const ELEMENT_HEADER& e = *state.element;
    EXPECT_EQ(state.depth, row.depth) << "depth";
    if (e.type != row.kind) {
        ADD_FAILURE() << "kind: the element is a " << kind_name(e.type) << ", not a "
                      << kind_name(row.kind) << "; the rows below are not compared";
        return false;
    }
    EXPECT_EQ(e.image_id, row.image) << "image";
    EXPECT_EQ(e.position.x, row.position.x) << "position x";
    EXPECT_EQ(e.position.y, row.position.y) << "position y";
    EXPECT_EQ(e.offset.x, row.pivot.x) << "pivot x";
    EXPECT_EQ(e.offset.y, row.pivot.y) << "pivot y";
    EXPECT_EQ(e.image_flags, row.flags) << "flags";
    EXPECT_EQ(failures_of(e), row.failures) << "failures";
    if (row.kind != ELEMENT_TYPE_STRING) {
        EXPECT_EQ(e.aircraft_special_instrumentation, 0u) << "special flags";
    }
    switch (row.kind) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            EXPECT_TRUE(std::holds_alternative<std::monostate>(row.other))
                << "a static image has no other parameters";
            EXPECT_EQ(row.variables, table::Tokens{}) << "a static image has no variables";
            EXPECT_FALSE(row.callback) << "a static image has no callback";
            break;
        case ELEMENT_TYPE_NEEDLE:
            if (auto* p = params_of<table::Needle>(row)) expect_needle(e, row, *p);
            break;
        case ELEMENT_TYPE_STRING:
            if (auto* p = params_of<table::String>(row)) expect_string(e, row, *p);
            break;
        case ELEMENT_TYPE_SLIDER:
            if (auto* p = params_of<table::Slider>(row)) expect_slider(e, row, *p);
            break;
        case ELEMENT_TYPE_ICON:
            if (auto* p = params_of<table::Icon>(row)) expect_icon(e, row, *p);
            break;
        case ELEMENT_TYPE_MOVING_IMAGE:
            if (auto* p = params_of<table::Moving>(row)) expect_moving(e, row, *p);
            break;
        case ELEMENT_TYPE_SPRITE:
            if (auto* p = params_of<table::Sprite>(row)) expect_sprite(e, row, *p);
            break;
    }
    return true;
}

// Ids as the tables write them: 0x1015C.
inline std::string hex(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", id);
    return text;
}

// False when the record is of another kind than the row, as expect_element.
inline bool expect_mouse_record(const MouseVisit& v, const table::MouseRow& row) {
    const MOUSERECT& r = *v.rect;
    EXPECT_EQ(v.depth, row.depth) << "depth";
    if (r.rect_type != row.kind) {
        ADD_FAILURE() << "kind: the record is a " << mouse_kind_name(r.rect_type) << ", not a "
                      << mouse_kind_name(row.kind) << "; the rows below are not compared";
        return false;
    }
    EXPECT_EQ(r.x, row.box.x) << "box x";
    EXPECT_EQ(r.y, row.box.y) << "box y";
    EXPECT_EQ(r.w, row.box.w) << "box width";
    EXPECT_EQ(r.h, row.box.h) << "box height";
    EXPECT_EQ(r.cursor, row.cursor) << "cursor";
    EXPECT_EQ(r.mouse_flags, row.flags) << "flags";
    EXPECT_EQ(hex(r.help_id), hex(row.help)) << "help id";
    EXPECT_EQ(r.api_data, nullptr) << "extra data";
    using Kind = table::MouseAction::Kind;
    if (r.rect_type == MOUSE_RECT_USER) {
        EXPECT_EQ(row.action.kind, Kind::text) << "action: a tooltip record's is its text";
        EXPECT_EQ(r.event_id, 0u) << "key event";
        const char* text = r.mouse_function.text;
        EXPECT_EQ(text ? std::string(text) : "(null)", row.action.text) << "tooltip text";
        return true;
    }
    EXPECT_NE(row.action.kind, Kind::text) << "action: only a tooltip record has a text";
    EXPECT_EQ(hex(r.event_id), hex(row.action.kind == Kind::key ? row.action.event : 0))
        << "key event";
    EXPECT_EQ(r.mouse_function.callback != nullptr, row.action.kind == Kind::callback)
        << "callback";
    return true;
}

// Streamed rather than added up from string literals: GCC 12 at -O3 warns falsely (-Wrestrict)
// about `"literal" + std::string`.
inline std::string describe(const char* gauge, std::size_t i, const table::ElementRow& row) {
    std::ostringstream out;
    out << '"' << gauge << "\" element row " << i + 1 << ": depth " << row.depth << ' '
        << kind_name(row.kind) << ' ' << row.image << " at (" << row.position.x << ", "
        << row.position.y << ')';
    return out.str();
}

inline std::string describe(const char* gauge, std::size_t i, const table::MouseRow& row) {
    std::ostringstream out;
    out << '"' << gauge << "\" mouse row " << i + 1 << ": depth " << row.depth << ' '
        << mouse_kind_name(row.kind) << " (" << row.box.x << ", " << row.box.y << ", " << row.box.w
        << ", " << row.box.h << ')';
    return out.str();
}

}  // namespace table_detail

inline void PrintTo(const FailureList& list, std::ostream* os) {
    *os << "[";
    for (std::size_t i = 0; i < list.entries_.size(); ++i) {
        const auto [key, action] = list.entries_[i];
        const char* k = table_detail::failure_key_name(key);
        const char* a = table_detail::failure_action_name(action);
        *os << (i ? ", " : "");
        if (k != nullptr) {
            *os << k;
        } else {
            *os << "key " << key;
        }
        if (a != nullptr) {
            *os << "/" << a;
        } else {
            *os << "/action " << action;
        }
    }
    *os << "]";
}

// Checks a placed gauge's whole element tree, in the host's pre-order, against its table.
inline void expect_element_tree(const host::Gauge& gauge, std::span<const table::ElementRow> rows) {
    const auto& states = gauge.elements();
    EXPECT_EQ(states.size(), rows.size())
        << "elements of \"" << gauge.header().gauge_name << "\" against the rows of its table";
    for (std::size_t i = 0; i < std::min(states.size(), rows.size()); ++i) {
        SCOPED_TRACE(table_detail::describe(gauge.header().gauge_name, i, rows[i]));
        if (!table_detail::expect_element(states[i], rows[i])) break;
    }
}

// Checks a gauge header's whole mouse list, up to its end of list, against its table.
inline void expect_mouse_tree(const GAUGEHDR& header, std::span<const table::MouseRow> rows) {
    std::vector<MouseVisit> visits;
    EXPECT_TRUE(
        walk_mouse_tree(header.mouse_rect, [&](const MouseVisit& v) { visits.push_back(v); }))
        << "the mouse list of \"" << header.gauge_name << "\" is malformed";
    EXPECT_EQ(visits.size(), rows.size())
        << "mouse records of \"" << header.gauge_name << "\" against the rows of its table";
    for (std::size_t i = 0; i < std::min(visits.size(), rows.size()); ++i) {
        SCOPED_TRACE(table_detail::describe(header.gauge_name, i, rows[i]));
        if (!table_detail::expect_mouse_record(visits[i], rows[i])) break;
    }
}

}  // namespace gauge_test
