// "hsi": horizontal situation indicator.
//
// Shows:   about the centre (175, 180) a compass card turning with the heading under a fixed
//          lubber mark, a rim marker, the course arrow with its dot plate, TO and FROM arrows, a
//          deviation bar seen through a round window with the aircraft symbol; a glideslope
//          pointer and GS flag at the left edge; a NAV flag turning with the selected course; two
//          knob faces; two three-digit readouts along the top (selected course green, token 107
//          yellow).
// Reads:   tokens 84 (heading), 855 (rim marker), 854 (course), 43 (TO/FROM, an integer),
//          40 (lateral deviation), 850 (vertical deviation), 852, 45 (selected course), 107,
//          and through lookups 44 (glideslope received), 848 (source selector) and 831.
// Clicks:  upper dial toggles panel window 1006; lower dial switches both readouts on or off;
//          the left knob steps the selected course (0x1007E down, 0x1007F up), the right knob
//          token 107 (0x10158 down, 0x10157 up), repeating while held.
// State:   the readout switch (8-bit, 0 = readouts blank), never reset; the hidden flags of the
//          TO arrow, FROM arrow and NAV flag, each kept by its own callback.
#include "hsi.h"

#include "conversions.h"
#include "gauges.h"
#include "tree_walk.h"
#include "text_output.h"

namespace {

constexpr int FACE_WIDTH = 354;
constexpr int FACE_HEIGHT = 353;

constexpr std::uint32_t TOKEN_LATERAL_DEVIATION = 40;
constexpr std::uint32_t TOKEN_TO_FROM = 43;  // integer: 0 none, 1 TO, 2 FROM
constexpr std::uint32_t TOKEN_GLIDESLOPE_RECEIVED = 44;
constexpr std::uint32_t TOKEN_SELECTED_COURSE = 45;
constexpr std::uint32_t TOKEN_HEADING = 84;
constexpr std::uint32_t TOKEN_RIGHT_KNOB = 107;
constexpr std::uint32_t TOKEN_SOURCE_NAV_TEST = 831;  // negative: NAV flag in view (source set)
constexpr std::uint32_t TOKEN_NAV_SOURCE = 848;       // 0: the receiver drives the flags
constexpr std::uint32_t TOKEN_GLIDESLOPE_FLAG = 852;
constexpr std::uint32_t TOKEN_COURSE = 854;
constexpr std::uint32_t TOKEN_RIM_MARKER = 855;
constexpr std::uint32_t TOKEN_VERTICAL_DEVIATION = 850;

constexpr std::int32_t TO_FROM_NONE = 0;
constexpr std::int32_t TO_FROM_TO = 1;
constexpr std::int32_t TO_FROM_FROM = 2;

constexpr std::uint32_t WINDOW_HSI = 1006;

constexpr std::uint32_t KEY_COURSE_DEC = 0x1007E;
constexpr std::uint32_t KEY_COURSE_INC = 0x1007F;
constexpr std::uint32_t KEY_RIGHT_KNOB_DEC = 0x10158;
constexpr std::uint32_t KEY_RIGHT_KNOB_INC = 0x10157;

std::int8_t readout_switch = 0;  // 1 while both readouts are shown
constexpr char course_empty_text[] = "";
constexpr char right_empty_text[] = "";

// Host variables read by lookup_var; each is looked up just before it is read.
MODULE_VAR to_from = {.id = TOKEN_TO_FROM};
MODULE_VAR heading = {.id = TOKEN_HEADING};
MODULE_VAR source_nav_test = {.id = TOKEN_SOURCE_NAV_TEST};
MODULE_VAR glideslope_received = {.id = TOKEN_GLIDESLOPE_RECEIVED};
MODULE_VAR nav_source = {.id = TOKEN_NAV_SOURCE};

double current_heading() {
    panels()->lookup_var(&heading);
    return var_float64(heading.var_value);
}

std::int32_t current_to_from() {
    panels()->lookup_var(&to_from);
    return var_int32(to_from.var_value);
}

void set_hidden(ELEMENT_HEADER& element, bool hidden) {
    if (hidden) {
        element.image_flags |= IMAGE_HIDDEN;
    } else {
        element.image_flags &= ~IMAGE_HIDDEN;
    }
}

void write_readout(ELEMENT_STRING* element, const char* empty_text) {
    const double value = var_float64(element->source_var[0].var_value);
    if (readout_switch == 1) {
        write_text(element->string, element->char_count, "%3d", truncate_to_i32(value));
    } else {
        write_text(element->string, element->char_count, "%s", empty_text);
    }
}

constexpr FAILURE_RECORD heading_failures[] = {
    {.key = FAIL_GAUGE_GYRO_HEADING, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

constexpr FAILURE_RECORD course_failures[] = {
    {.key = FAIL_GAUGE_GYRO_HEADING, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_GAUGE_NAVIGATION_VOR1, .action = FAIL_ACTION_ZERO, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_ZERO, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

constexpr FAILURE_RECORD glideslope_failures[] = {
    {.key = FAIL_GAUGE_NAVIGATION_VOR1, .action = FAIL_ACTION_ZERO, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_ZERO, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

constexpr FAILURE_RECORD readout_failures[] = {
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

constexpr std::uint32_t T = IMAGE_USE_TRANSPARENCY;
constexpr std::uint32_t E = IMAGE_USE_ERASE;
constexpr std::uint32_t B = IMAGE_USE_BRIGHT;
constexpr std::uint32_t BL = IMAGE_BILINEAR_COLOR;

// Leaf first. The two readouts are both children of the NAV flag; every other element is the
// single child of the one after it here, down to the bezel.
ELEMENT_STRING right_readout = {
    .header = {.type = ELEMENT_TYPE_STRING,
               .image_id = -1,
               .position = {220, 10},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = readout_failures,
               .image_flags = T | E | B},
    .source_var = {{.id = TOKEN_RIGHT_KNOB}, {.id = 0}, {.id = 0}},
    .size = {90, 50},
    .char_count = 3,
    .fg_color = RGB(255, 255, 0),
    .bg_color = RGB(100, 100, 100),
    .hilite_color = RGB(92, 92, 92),
    .font_name = "Quartz",
    .font_weight = FW_BOLD,
    .font_charset = DEFAULT_CHARSET,
    .font_size = 0,
    .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
    .highlight_list = nullptr,
    .update_cb = hsi_right_readout,
};

ELEMENT_STRING course_readout = {
    .header = {.type = ELEMENT_TYPE_STRING,
               .image_id = -1,
               .position = {50, 10},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = readout_failures,
               .image_flags = T | E | B},
    .source_var = {{.id = TOKEN_SELECTED_COURSE}, {.id = 0}, {.id = 0}},
    .size = {90, 50},
    .char_count = 3,
    .fg_color = RGB(0, 255, 0),
    .bg_color = RGB(100, 100, 100),
    .hilite_color = RGB(92, 92, 92),
    .font_name = "Quartz",
    .font_weight = FW_BOLD,
    .font_charset = DEFAULT_CHARSET,
    .font_size = 0,
    .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
    .highlight_list = nullptr,
    .update_cb = hsi_course_readout,
};

ELEMENT_HEADER* const nav_flag_children[] = {&course_readout.header, &right_readout.header,
                                             nullptr};

ELEMENT_NEEDLE nav_flag = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x187,
               .position = {175, 180},
               .offset = {-20, 70},
               .next_element = nav_flag_children,
               .failure = nullptr,
               .image_flags = T | E},
    .source_var = {.id = TOKEN_SELECTED_COURSE},
    .update_cb = hsi_nav_flag,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const left_knob_children[] = {&nav_flag.header, nullptr};

ELEMENT_NEEDLE left_knob = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x172,
               .position = {47, 332},
               .offset = {32, 32},
               .next_element = left_knob_children,
               .failure = nullptr,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_SELECTED_COURSE},
    .update_cb = nullptr,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const right_knob_children[] = {&left_knob.header, nullptr};

ELEMENT_NEEDLE right_knob = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x173,
               .position = {310, 333},
               .offset = {32, 32},
               .next_element = right_knob_children,
               .failure = nullptr,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_RIGHT_KNOB},
    .update_cb = nullptr,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const glideslope_flag_children[] = {&right_knob.header, nullptr};

ELEMENT_ICON glideslope_flag = {
    .header = {.type = ELEMENT_TYPE_ICON,
               .image_id = 0x186,
               .position = {20, 129},
               .offset = {0, 0},
               .next_element = glideslope_flag_children,
               .failure = nullptr,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_GLIDESLOPE_FLAG},
    .update_cb = hsi_glideslope_flag,
    .switch_type = ICON_SWITCH_TYPE_SET_CUR_ICON,
    .num_icons = 1,
    .scale = 0,
    .offset = 0,
};

ELEMENT_HEADER* const glideslope_pointer_children[] = {&glideslope_flag.header, nullptr};

ELEMENT_SLIDER glideslope_pointer = {
    .header = {.type = ELEMENT_TYPE_SLIDER,
               .image_id = 0x177,
               .position = {27, 176},
               .offset = {0, 0},
               .next_element = glideslope_pointer_children,
               .failure = glideslope_failures,
               .image_flags = T | E | BL},
    .source_var_x = {.id = 0},
    .scale_x = 1,
    .update_x_cb = nullptr,
    .source_var_y = {.id = TOKEN_VERTICAL_DEVIATION},
    .scale_y = 50,
    .update_y_cb = hsi_glideslope_pointer,
};

ELEMENT_HEADER* const deviation_bar_children[] = {&glideslope_pointer.header, nullptr};

// Texture 0x181 (the bar) turns about (175, 180), seen through window 0x182 at (50, 62).
ELEMENT_SPRITE deviation_bar = {
    .header = {.type = ELEMENT_TYPE_SPRITE,
               .image_id = 0x181,
               .position = {50, 62},
               .offset = {175, 180},
               .next_element = deviation_bar_children,
               .failure = course_failures,
               .image_flags = T | E | BL},
    .texture_scale_x = 1.5f,
    .texture_scale_y = 1.5f,
    .source_var_x = {.id = TOKEN_LATERAL_DEVIATION},
    .scale_x = -0.632813,
    .source_var_y = {.id = 0},
    .scale_y = 0,
    .source_var_0 = {.id = TOKEN_COURSE},
    .scale_0 = -1,
    .update_x_cb = nullptr,
    .update_y_cb = nullptr,
    .update_0_cb = hsi_deviation_bar,
};

ELEMENT_HEADER* const to_arrow_children[] = {&deviation_bar.header, nullptr};

ELEMENT_NEEDLE to_arrow = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x174,
               .position = {175, 180},
               .offset = {-20, 60},
               .next_element = to_arrow_children,
               .failure = course_failures,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_COURSE},
    .update_cb = hsi_to_arrow,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const from_arrow_children[] = {&to_arrow.header, nullptr};

ELEMENT_NEEDLE from_arrow = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x175,
               .position = {175, 180},
               .offset = {-20, 60},
               .next_element = from_arrow_children,
               .failure = course_failures,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_COURSE},
    .update_cb = hsi_from_arrow,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const course_arrow_children[] = {&from_arrow.header, nullptr};

ELEMENT_NEEDLE course_arrow = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x178,
               .position = {175, 180},
               .offset = {87, 109},
               .next_element = course_arrow_children,
               .failure = course_failures,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_COURSE},
    .update_cb = hsi_course_arrow,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const rim_marker_children[] = {&course_arrow.header, nullptr};

ELEMENT_NEEDLE rim_marker = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x176,
               .position = {175, 180},
               .offset = {15, 130},
               .next_element = rim_marker_children,
               .failure = heading_failures,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_RIM_MARKER},
    .update_cb = hsi_rim_marker,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const card_children[] = {&rim_marker.header, nullptr};

ELEMENT_NEEDLE compass_card = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x179,
               .position = {175, 180},
               .offset = {131, 131},
               .next_element = card_children,
               .failure = heading_failures,
               .image_flags = T | E | BL},
    .source_var = {.id = TOKEN_HEADING},
    .update_cb = hsi_compass_card,
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const bezel_children[] = {&compass_card.header, nullptr};

ELEMENT_STATIC_IMAGE bezel = {
    .header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
               .image_id = 0x170,
               .position = {0, 0},
               .offset = {0, 0},
               .next_element = bezel_children,
               .failure = nullptr,
               .image_flags = T | E},
};

ELEMENT_HEADER* const elements[] = {&bezel.header, nullptr};

// The dial areas leave the strip y 130..139 without a click; each knob's halves leave the
// column x = 31 of the knob between them.
constexpr std::uint32_t REPEAT = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB36),
    mouse_area(0, 0, 300, 130, CURSOR_HAND, MOUSE_LEFTSINGLE, hsi_window_toggle),
    mouse_area(0, 140, 300, 100, CURSOR_HAND, MOUSE_LEFTSINGLE, hsi_readout_switch_click),
    mouse_group(8, 280, 64, 64, 0xAB38),  // left knob: selected course
    mouse_key_area(0, 0, 31, 64, CURSOR_DOWNARROW, REPEAT, KEY_COURSE_DEC),
    mouse_key_area(32, 0, 31, 64, CURSOR_UPARROW, REPEAT, KEY_COURSE_INC),
    mouse_end_group(),
    mouse_group(287, 280, 64, 64, 0xAB33),  // right knob: token 107
    mouse_key_area(0, 0, 31, 64, CURSOR_DOWNARROW, REPEAT, KEY_RIGHT_KNOB_DEC),
    mouse_key_area(32, 0, 31, 64, CURSOR_UPARROW, REPEAT, KEY_RIGHT_KNOB_INC),
    mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};

static_assert(mouse_areas_inside(mouse, FACE_WIDTH, FACE_HEIGHT));

}  // namespace

double FSAPI hsi_compass_card(ELEMENT_NEEDLE* element) {
    return 360 - var_float64(element->source_var.var_value);
}

double FSAPI hsi_rim_marker(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    return value - current_heading();
}

double FSAPI hsi_course_arrow(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    return value - current_heading();
}

double FSAPI hsi_from_arrow(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    set_hidden(element->header, current_to_from() != TO_FROM_FROM);
    return value - current_heading();
}

double FSAPI hsi_to_arrow(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    set_hidden(element->header, current_to_from() != TO_FROM_TO);
    return value - current_heading();
}

double FSAPI hsi_deviation_bar(ELEMENT_SPRITE* element) {
    const double value = var_float64(element->source_var_0.var_value);
    return value - current_heading();
}

double FSAPI hsi_glideslope_pointer(ELEMENT_SLIDER* element) {
    return clamp_value(var_float64(element->source_var_y.var_value), -1, 1);
}

double FSAPI hsi_glideslope_flag(ELEMENT_ICON*) {
    panels()->lookup_var(&glideslope_received);
    panels()->lookup_var(&nav_source);
    if (var_float64(nav_source.var_value) != 0) return 0;
    return var_float64(glideslope_received.var_value) != 0 ? -1 : 0;
}

double FSAPI hsi_nav_flag(ELEMENT_NEEDLE* element) {
    const double value = var_float64(element->source_var.var_value);
    const std::int32_t indication = current_to_from();
    panels()->lookup_var(&source_nav_test);
    panels()->lookup_var(&nav_source);
    if (var_float64(nav_source.var_value) == 0) {
        // Hidden while the receiver shows TO or FROM, shown while it shows neither.
        if (indication == TO_FROM_TO || indication == TO_FROM_FROM) {
            set_hidden(element->header, true);
        } else if (indication == TO_FROM_NONE) {
            set_hidden(element->header, false);
        }
    } else if (var_float64(source_nav_test.var_value) < 0) {
        set_hidden(element->header, false);
    }
    return value - current_heading();
}

double FSAPI hsi_course_readout(ELEMENT_STRING* element) {
    write_readout(element, course_empty_text);
    return var_float64(element->source_var[0].var_value);
}

double FSAPI hsi_right_readout(ELEMENT_STRING* element) {
    write_readout(element, right_empty_text);
    return var_float64(element->source_var[0].var_value);
}

BOOL FSAPI hsi_window_toggle(PIXPOINT*, std::uint32_t) {
    return panels()->panel_window_toggle(WINDOW_HSI);
}

BOOL FSAPI hsi_readout_switch_click(PIXPOINT*, std::uint32_t) {
    const std::int8_t previous = readout_switch;
    readout_switch = wrap_to_i8(1 - previous);
    return previous;
}

GAUGEHDR gauge_hsi = gauge_header("hsi", elements, 120, mouse);
