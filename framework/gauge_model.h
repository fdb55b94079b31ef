// The records a module shares with the host: gauge header, linkage, element records, variable
// bindings, scale tables, failure lists, highlight lists and mouse rectangles.
//
// Every record is initialised statically by the module. Fields marked [module] are set in the
// module's data; fields marked [host] start at zero and are written by the host while it runs.
// Fields that hold pointers are pointer-wide; every other field keeps its 32- or 64-bit width.
// The layouts are pinned by static_asserts at the end of this file, so the host and the modules
// cannot drift apart silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform.h"

struct PANELS;  // the host's services table (host_services.h)

struct PIXPOINT {
    std::int32_t x;
    std::int32_t y;
};

// 24-bit colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

// ---------------------------------------------------------------------------------------------
// Variable binding
// ---------------------------------------------------------------------------------------------

// The eight-byte value field of a variable binding. The host fills it with a 64-bit float, or for
// the tokens it delivers as integers with a 32-bit integer in the first four bytes (the other
// four are then zero). It is read through the functions below, which copy bytes, so reading one
// form where the host wrote the other is always defined.
struct alignas(8) VarValue {
    unsigned char bytes[8];
};

inline double var_float64(const VarValue& value) {
    double out;
    std::memcpy(&out, value.bytes, sizeof out);
    return out;
}
inline std::int32_t var_int32(const VarValue& value) {
    std::int32_t out;
    std::memcpy(&out, value.bytes, sizeof out);
    return out;
}
// The same four bytes as an unsigned number, for the enumerated tokens (a negative integer reads
// as a large number).
inline std::uint32_t var_uint32(const VarValue& value) {
    std::uint32_t out;
    std::memcpy(&out, value.bytes, sizeof out);
    return out;
}
inline void set_var_float64(VarValue& value, double v) {
    std::memcpy(value.bytes, &v, sizeof v);
}
inline void set_var_int32(VarValue& value, std::int32_t v) {
    std::memset(value.bytes, 0, sizeof value.bytes);
    std::memcpy(value.bytes, &v, sizeof v);
}

// One binding of an element (or a module static) to a host variable. The module sets `id`; the
// host resolves it and fills the rest before every call of the element's callback, or when the
// record is passed to lookup_var.
struct MODULE_VAR {
    std::uint32_t id;        // token, eg: 65 (vertical speed); 0 = none          [module]
    void* var_ptr;           // host's own handle                                  [host]
    std::uint32_t var_type;  // host's own type tag                                [host]
    VarValue var_value;      // current value: a double, or an int32 in bytes 0..3 [host]
    VarValue var_old;        // value of the previous resolution                   [host]
};

inline constexpr std::uint32_t TICK18 = 1;  // the host's tick counter, 18 per second

// ---------------------------------------------------------------------------------------------
// Scale tables, failures, highlights
// ---------------------------------------------------------------------------------------------

// One row of a needle's scale table: the needle points at `pt` when its value is `value`.
struct NONLINEARITY {
    PIXPOINT pt;           // in the gauge's bitmap space                         [module]
    double value;          //                                                     [module]
    std::int32_t degrees;  // angle the host computed for this row                [host]
};

enum FAILURE_KEY : std::uint32_t {
    FAIL_NONE = 0,
    FAIL_SYSTEM_ENGINE = 2,
    FAIL_SYSTEM_PITOT_STATIC = 3,
    FAIL_SYSTEM_VACUUM = 4,
    FAIL_GAUGE_ADF = 5,
    FAIL_GAUGE_AIRSPEED = 6,
    FAIL_GAUGE_ALTIMETER = 7,
    FAIL_GAUGE_COMMUNICATIONS = 9,
    FAIL_GAUGE_FUEL_INDICATORS = 10,
    FAIL_GAUGE_GYRO_HEADING = 11,
    FAIL_GAUGE_NAVIGATION = 13,
    FAIL_GAUGE_NAVIGATION_VOR1 = 14,
    FAIL_GAUGE_NAVIGATION_VOR2 = 15,
    FAIL_GAUGE_TRANSPONDER = 17,
    FAIL_GAUGE_TURN_COORDINATOR = 18,
    FAIL_GAUGE_VERTICAL_SPEED = 19,
    FAIL_SYSTEM_ELECTRICAL_PANELS = 20,
    FAIL_SYSTEM_ELECTRICAL_AVIONICS = 21,
};

enum FAILURE_ACTION : std::uint32_t {
    FAIL_ACTION_NONE = 0,
    FAIL_ACTION_FREEZE = 1,   // the element keeps its last picture
    FAIL_ACTION_ZERO = 2,     // the element shows its zero value
    FAIL_ACTION_NO_DRAW = 3,  // the element is not drawn
};

// A failure list ends with a record whose key and action are both 0.
struct FAILURE_RECORD {
    FAILURE_KEY key;
    FAILURE_ACTION action;
    std::uint32_t reserved;  // 0
};

// Characters first..last (from 0, inclusive) of a string element are drawn in the highlight
// colour while the host's keyboard selection is `id`. A list ends with a record of zeros.
struct HIGHLIGHT_RECORD {
    std::int32_t id;
    std::int32_t first;
    std::int32_t last;
};

// ---------------------------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------------------------

enum ELEMENT_TYPE : std::uint32_t {
    ELEMENT_TYPE_STATIC_IMAGE = 0,
    ELEMENT_TYPE_NEEDLE = 1,
    ELEMENT_TYPE_STRING = 2,
    ELEMENT_TYPE_SLIDER = 3,
    ELEMENT_TYPE_ICON = 4,
    ELEMENT_TYPE_MOVING_IMAGE = 5,
    ELEMENT_TYPE_SPRITE = 6,
};

// Image flags.
inline constexpr std::uint32_t IMAGE_USE_TRANSPARENCY = 0x1;  // black is the key colour
inline constexpr std::uint32_t IMAGE_USE_ERASE = 0x2;         // background restored first
inline constexpr std::uint32_t IMAGE_USE_BRIGHT = 0x4;        // full brightness when dimmed
inline constexpr std::uint32_t IMAGE_BILINEAR_COLOR = 0x80;   // filtered scaling and rotation
inline constexpr std::uint32_t IMAGE_USE_LUMINOUS = 0x4000;   // lit image
// Set and cleared at run time by a callback on its own element; never in the module's data.
inline constexpr std::uint32_t IMAGE_HIDDEN = 0x40000000;

// Special-instrumentation flags (two autopilot strings).
inline constexpr std::uint32_t ASI_ALT_MANUALLY_TUNABLE = 1;
inline constexpr std::uint32_t ASI_HEADING_MANUALLY_TUNABLE = 2;

struct ELEMENT_HEADER;
using ELEMENT_LIST = ELEMENT_HEADER* const*;  // null-terminated

// The fields every element starts with.
struct ELEMENT_HEADER {
    ELEMENT_TYPE type;              //                                            [module]
    std::int32_t image_id;          // bitmap resource id; -1 for strings         [module]
    PIXPOINT position;              // top-left; a needle's pivot point           [module]
    PIXPOINT offset;                // needle pivot in its bitmap; sprite centre  [module]
    ELEMENT_LIST next_element;      // children drawn over this element, or null  [module]
    const FAILURE_RECORD* failure;  // failure list, or null                      [module]
    std::uint32_t image_flags;      // IMAGE_*; IMAGE_HIDDEN changed by callbacks [module]
    std::uint32_t aircraft_special_instrumentation;  // ASI_*                      [module]
};

struct ELEMENT_STATIC_IMAGE {
    ELEMENT_HEADER header;
};

struct ELEMENT_NEEDLE;
using NeedleCallback = double(FSAPI*)(ELEMENT_NEEDLE*);
struct ELEMENT_NEEDLE {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    NeedleCallback update_cb;          // value to look up in the table, or degrees  [module]
    const NONLINEARITY* nonlinearity;  // scale table, or null for degrees         [module]
    std::uint32_t nonlinearity_count;  //                                          [module]
    double max_degrees_per_tick;       // rotation rate limit; 0 = none              [module]
};

struct ELEMENT_STRING;
using StringCallback = double(FSAPI*)(ELEMENT_STRING*);
struct ELEMENT_STRING {
    ELEMENT_HEADER header;
    MODULE_VAR source_var[3];
    PIXPOINT size;                           // text box (w, h)                            [module]
    std::uint32_t char_count;                // the buffer holds char_count + 1 bytes      [module]
    COLORREF fg_color;                       //                                            [module]
    COLORREF bg_color;                       //                                            [module]
    COLORREF hilite_color;                   //                                            [module]
    const char* font_name;                   // "Quartz"                                   [module]
    std::int32_t font_weight;                // FW_NORMAL or FW_BOLD                       [module]
    std::uint32_t font_charset;              // DEFAULT_CHARSET                            [module]
    std::int32_t font_size;                  // 0: the host fits the box                   [module]
    std::uint32_t draw_text_flags;           // DT_*                                       [module]
    const HIGHLIGHT_RECORD* highlight_list;  // or null                            [module]
    StringCallback update_cb;                // writes `string`, returns the value         [module]
    char* string;                            // text buffer for the callback               [host]
};

inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_BOLD = 700;
inline constexpr std::uint32_t DEFAULT_CHARSET = 1;
inline constexpr std::uint32_t DT_CENTER = 0x01;
inline constexpr std::uint32_t DT_VCENTER = 0x04;
inline constexpr std::uint32_t DT_SINGLELINE = 0x20;

struct ELEMENT_SLIDER;
using SliderCallback = double(FSAPI*)(ELEMENT_SLIDER*);
struct ELEMENT_SLIDER {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    double scale_x;              // pixels per unit of the x value             [module]
    SliderCallback update_x_cb;  //                                            [module]
    MODULE_VAR source_var_y;
    double scale_y;              // pixels per unit of the y value             [module]
    SliderCallback update_y_cb;  //                                            [module]
};

enum ICON_SWITCH_TYPE : std::uint32_t {
    ICON_SWITCH_TYPE_SET_CUR_ICON = 0,
    ICON_SWITCH_TYPE_STEP_TO_USING_RANGE = 3,
};

struct ELEMENT_ICON;
using IconCallback = double(FSAPI*)(ELEMENT_ICON*);
struct ELEMENT_ICON {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    IconCallback update_cb;        // image index from 0; -1 shows nothing       [module]
    ICON_SWITCH_TYPE switch_type;  //                                            [module]
    std::uint32_t num_icons;       // images id .. id + num_icons - 1            [module]
    double scale;                  // 0                                          [module]
    double offset;                 // 0                                          [module]
};

struct ELEMENT_MOVING_IMAGE;
using MovingCallback = double(FSAPI*)(ELEMENT_MOVING_IMAGE*);
struct ELEMENT_MOVING_IMAGE {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    MovingCallback update_x_cb;
    double min_x;
    double max_x;
    MODULE_VAR source_var_y;
    MovingCallback update_y_cb;
    double min_y;  // the strip position range                   [module]
    double max_y;
};

struct ELEMENT_SPRITE;
using SpriteCallback = double(FSAPI*)(ELEMENT_SPRITE*);
struct ELEMENT_SPRITE {
    ELEMENT_HEADER header;
    float texture_scale_x;  // texture drawn reduced by this factor       [module]
    float texture_scale_y;
    MODULE_VAR source_var_x;
    double scale_x;  // pixels per unit                            [module]
    MODULE_VAR source_var_y;
    double scale_y;
    MODULE_VAR source_var_0;  // rotation                                   [module]
    double scale_0;           // degrees per unit, counterclockwise         [module]
    SpriteCallback update_x_cb;
    SpriteCallback update_y_cb;
    SpriteCallback update_0_cb;
};

// ---------------------------------------------------------------------------------------------
// Mouse rectangles
// ---------------------------------------------------------------------------------------------

enum MOUSE_RECT_TYPE : std::uint32_t {
    MOUSE_RECT_EOL = 0,
    MOUSE_RECT_PARENT = 1,
    MOUSE_RECT_CHILD = 2,
    MOUSE_RECT_END_PARENT = 3,
    MOUSE_RECT_USER = 4,  // tooltip text for the enclosing group
};

enum CURSOR_TYPE : std::int32_t {
    CURSOR_NONE = -1,
    CURSOR_UPARROW = 1,
    CURSOR_DOWNARROW = 2,
    CURSOR_HAND = 5,
};

inline constexpr std::uint32_t MOUSE_LEFTSINGLE = 0x20000000;
inline constexpr std::uint32_t MOUSE_DOWN_REPEAT = 0x00200000;
inline constexpr std::uint32_t MOUSE_LEFTDRAG = 0x00800000;

// Called with the click point relative to the area's top-left corner and the action's flags.
using MOUSE_FUNCTION = BOOL(FSAPI*)(PIXPOINT* relative_point, std::uint32_t mouse_flags);

// An area's callback, or the text of a tooltip-text record. The record type says which member is
// in use: the host reads `text` only from MOUSE_RECT_USER records and never calls it.
union MOUSE_ACTION {
    MOUSE_FUNCTION callback;
    const char* text;
};

struct MOUSERECT {
    MOUSE_RECT_TYPE rect_type;
    std::int32_t x, y, w, h;  // relative to the enclosing group            [module]
    CURSOR_TYPE cursor;
    std::uint32_t help_id;        // groups only; 0 = none                      [module]
    std::uint32_t mouse_flags;    // areas only                                 [module]
    std::uint32_t event_id;       // key event sent on a click, or 0            [module]
    MOUSE_ACTION mouse_function;  //                                            [module]
    void* api_data;               // null                                       [module]
};

// Mouse tree records, so that a tree reads like its table.
constexpr MOUSERECT mouse_record(MOUSE_RECT_TYPE type, std::int32_t x, std::int32_t y,
                                 std::int32_t w, std::int32_t h, CURSOR_TYPE cursor,
                                 std::uint32_t help_id, std::uint32_t flags, std::uint32_t event_id,
                                 MOUSE_ACTION action) {
    return {.rect_type = type,
            .x = x,
            .y = y,
            .w = w,
            .h = h,
            .cursor = cursor,
            .help_id = help_id,
            .mouse_flags = flags,
            .event_id = event_id,
            .mouse_function = action,
            .api_data = nullptr};
}
constexpr MOUSERECT mouse_group(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                std::uint32_t help_id) {
    return mouse_record(MOUSE_RECT_PARENT, x, y, w, h, CURSOR_NONE, help_id, 0, 0,
                        {.callback = nullptr});
}
constexpr MOUSERECT mouse_area(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               CURSOR_TYPE cursor, std::uint32_t flags, MOUSE_FUNCTION callback) {
    return mouse_record(MOUSE_RECT_CHILD, x, y, w, h, cursor, 0, flags, 0, {.callback = callback});
}
constexpr MOUSERECT mouse_key_area(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                   CURSOR_TYPE cursor, std::uint32_t flags,
                                   std::uint32_t event_id) {
    return mouse_record(MOUSE_RECT_CHILD, x, y, w, h, cursor, 0, flags, event_id,
                        {.callback = nullptr});
}
constexpr MOUSERECT mouse_tooltip(const char* text) {
    return mouse_record(MOUSE_RECT_USER, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, {.text = text});
}
constexpr MOUSERECT mouse_end_group() {
    return mouse_record(MOUSE_RECT_END_PARENT, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0,
                        {.callback = nullptr});
}
constexpr MOUSERECT mouse_end_of_list() {
    return mouse_record(MOUSE_RECT_EOL, 0, 0, 0, 0, CURSOR_NONE, 0, 0, 0, {.callback = nullptr});
}

// The tree of a gauge that takes no click: one group over the whole gauge carrying its help id
// (0 for none) and no areas.
template <std::uint32_t HelpId>
inline constexpr MOUSERECT help_only_mouse[] = {
    mouse_group(0, 0, 0, 0, HelpId),
    mouse_end_group(),
    mouse_end_of_list(),
};

// ---------------------------------------------------------------------------------------------
// Gauge header and module records
// ---------------------------------------------------------------------------------------------

struct GAUGEHDR;
using GaugeCallback = void(FSAPI*)(GAUGEHDR* gauge, std::int32_t service_id, void* extra_data);

// Host service ids passed to gauge callbacks.
inline constexpr std::int32_t PANEL_SERVICE_PRE_INSTALL = 2;
inline constexpr std::int32_t PANEL_SERVICE_PRE_INITIALIZE = 4;
inline constexpr std::int32_t PANEL_SERVICE_PRE_UPDATE = 6;

inline constexpr std::uint32_t GAUGE_HEADER_VERSION = 0x320;

struct GAUGEHDR {
    std::uint32_t gauge_header_version;  // 0x320                                  [module]
    const char* gauge_name;              // the name panel configurations use      [module]
    ELEMENT_LIST elements_list;          // exactly one root element               [module]
    BOOL(FSAPI* query_routine)();
    BOOL(FSAPI* install_routine)(void* resource_handle);
    BOOL(FSAPI* initialize_routine)();
    BOOL(FSAPI* update_routine)();
    BOOL(FSAPI* generate_routine)(std::uint32_t phase);
    BOOL(FSAPI* draw_routine)();
    BOOL(FSAPI* kill_routine)();
    std::uint32_t size_x_mm;       // default width                          [module]
    const MOUSERECT* mouse_rect;   // mouse tree, or null                    [module]
    GaugeCallback gauge_callback;  // or null                                [module]
    std::uint32_t flags;           // 0                                      [module]
    void* user_data;               // null                                   [module]
};

using GAUGE_LIST = GAUGEHDR* const*;  // null-terminated

struct GAUGESLINKAGE {
    std::uint32_t module_id;  // 0x13                                   [module]
    void(FSAPI* module_init)();
    void(FSAPI* module_deinit)();
    std::uint32_t flags;           // 0
    std::uint32_t module_version;  // 0
    std::uint32_t link_version;    // 0x900
    GAUGE_LIST gauge_header_ptr;   // every gauge of the module, in order
};

inline constexpr std::uint32_t GAUGE_MODULE_ID = 0x13;
inline constexpr std::uint32_t PANEL_LINK_VERSION = 0x900;
inline constexpr std::uint32_t PANELS_IMPORT_ID = 0x0000000F;

struct GAUGESIMPORT {
    struct {
        std::uint32_t fnid;  // PANELS_IMPORT_ID                                   [module]
        PANELS* fnptr;       // the host's services table                          [host]
    } PANELSentry;
    struct {
        std::uint32_t fnid;  // 0: end of the import list
        void* fnptr;         // null
    } nullentry;
};

// ---------------------------------------------------------------------------------------------
// Layouts shared by the host and the modules
// ---------------------------------------------------------------------------------------------

constexpr std::size_t kPtr = sizeof(void*);
constexpr std::size_t align_up(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

static_assert(sizeof(VarValue) == 8 && alignof(VarValue) == 8);
static_assert(offsetof(MODULE_VAR, var_ptr) == align_up(4, kPtr));
static_assert(offsetof(MODULE_VAR, var_type) == align_up(4, kPtr) + kPtr);
static_assert(offsetof(MODULE_VAR, var_value) == align_up(align_up(4, kPtr) + kPtr + 4, 8));
static_assert(offsetof(MODULE_VAR, var_old) == offsetof(MODULE_VAR, var_value) + 8);

static_assert(offsetof(NONLINEARITY, value) == 8 && offsetof(NONLINEARITY, degrees) == 16);
static_assert(sizeof(FAILURE_RECORD) == 12 && sizeof(HIGHLIGHT_RECORD) == 12);

static_assert(offsetof(ELEMENT_HEADER, image_id) == 4);
static_assert(offsetof(ELEMENT_HEADER, position) == 8);
static_assert(offsetof(ELEMENT_HEADER, offset) == 16);
static_assert(offsetof(ELEMENT_HEADER, next_element) == 24);
static_assert(offsetof(ELEMENT_HEADER, failure) == 24 + kPtr);
static_assert(offsetof(ELEMENT_HEADER, image_flags) == 24 + 2 * kPtr);
static_assert(offsetof(ELEMENT_HEADER, aircraft_special_instrumentation) == 28 + 2 * kPtr);

// Every element record starts with its header, so the host may treat a pointer to either as the
// other.
static_assert(offsetof(ELEMENT_STATIC_IMAGE, header) == 0 &&
              offsetof(ELEMENT_NEEDLE, header) == 0 && offsetof(ELEMENT_STRING, header) == 0 &&
              offsetof(ELEMENT_SLIDER, header) == 0 && offsetof(ELEMENT_ICON, header) == 0 &&
              offsetof(ELEMENT_MOVING_IMAGE, header) == 0 && offsetof(ELEMENT_SPRITE, header) == 0);
static_assert(offsetof(ELEMENT_NEEDLE, source_var) == align_up(sizeof(ELEMENT_HEADER), 8));
static_assert(offsetof(ELEMENT_NEEDLE, update_cb) ==
              offsetof(ELEMENT_NEEDLE, source_var) + sizeof(MODULE_VAR));
static_assert(offsetof(ELEMENT_STRING, size) ==
              offsetof(ELEMENT_STRING, source_var) + 3 * sizeof(MODULE_VAR));
static_assert(offsetof(ELEMENT_STRING, string) == offsetof(ELEMENT_STRING, update_cb) + kPtr);
static_assert(offsetof(ELEMENT_SPRITE, texture_scale_x) == sizeof(ELEMENT_HEADER));

static_assert(offsetof(MOUSERECT, x) == 4 && offsetof(MOUSERECT, h) == 16);
static_assert(offsetof(MOUSERECT, cursor) == 20 && offsetof(MOUSERECT, help_id) == 24);
static_assert(offsetof(MOUSERECT, mouse_flags) == 28 && offsetof(MOUSERECT, event_id) == 32);
static_assert(offsetof(MOUSERECT, mouse_function) == align_up(36, kPtr));
static_assert(offsetof(MOUSERECT, api_data) == align_up(36, kPtr) + kPtr);
static_assert(sizeof(MOUSE_ACTION) == kPtr);

static_assert(offsetof(GAUGEHDR, gauge_name) == kPtr);
static_assert(offsetof(GAUGEHDR, elements_list) == 2 * kPtr);
static_assert(offsetof(GAUGEHDR, query_routine) == 3 * kPtr);
static_assert(offsetof(GAUGEHDR, kill_routine) == 9 * kPtr);
static_assert(offsetof(GAUGEHDR, size_x_mm) == 10 * kPtr);
static_assert(offsetof(GAUGEHDR, mouse_rect) == 11 * kPtr);
static_assert(offsetof(GAUGEHDR, gauge_callback) == 12 * kPtr);

static_assert(offsetof(GAUGESLINKAGE, module_init) == kPtr);
static_assert(offsetof(GAUGESLINKAGE, module_deinit) == 2 * kPtr);
static_assert(offsetof(GAUGESLINKAGE, flags) == 3 * kPtr);
static_assert(offsetof(GAUGESLINKAGE, link_version) == 3 * kPtr + 8);
static_assert(offsetof(GAUGESLINKAGE, gauge_header_ptr) == align_up(3 * kPtr + 12, kPtr));

static_assert(offsetof(GAUGESIMPORT, PANELSentry.fnptr) == kPtr);
static_assert(offsetof(GAUGESIMPORT, nullentry.fnid) == 2 * kPtr);
static_assert(sizeof(GAUGESIMPORT) == 4 * kPtr);
