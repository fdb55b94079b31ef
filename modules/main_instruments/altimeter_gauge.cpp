// "Altimetro" of Tarvic0: the records of the altimeter whose callbacks live in altimeter.cpp.
//
// Shows:   face, pressure card in its window at three o'clock, ten-thousands, thousands and
//          hundreds pointers on the pivot (155, 156), and the green pressure readout over them.
// Reads:   token 74 (the pointers), token 76 (the card and the readout).
// Clicks:  upper dial (y 0..119) toggles panel window 1003; lower dial (y 130..229) flips the
//          readout switch; the knob at the lower left steps the pressure setting down (left
//          half, key event 0x1015C) or up (right half, 0x1015B) while held.
// State:   the readout switch of altimeter.cpp.
#include <iterator>

#include "altimeter.h"
#include "gauges.h"
#include "tree_walk.h"

namespace {

constexpr int FACE_WIDTH = 307;
constexpr int FACE_HEIGHT = 311;

constexpr std::uint32_t KEY_KOHLSMAN_DEC = 0x1015C;
constexpr std::uint32_t KEY_KOHLSMAN_INC = 0x1015B;

constexpr FAILURE_RECORD altimeter_failures[] = {
    {.key = FAIL_GAUGE_ALTIMETER, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_SYSTEM_PITOT_STATIC, .action = FAIL_ACTION_FREEZE, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

constexpr FAILURE_RECORD readout_failures[] = {
    {.key = FAIL_SYSTEM_ELECTRICAL_PANELS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_SYSTEM_ELECTRICAL_AVIONICS, .action = FAIL_ACTION_NO_DRAW, .reserved = 0},
    {.key = FAIL_NONE, .action = FAIL_ACTION_NONE, .reserved = 0},
};

// Leaf first: readout over the hundreds pointer, over the thousands, over the ten-thousands,
// over the card, over the face.
ELEMENT_STRING pressure_readout = {
    .header = {.type = ELEMENT_TYPE_STRING,
               .image_id = -1,
               .position = {80, 80},
               .offset = {0, 0},
               .next_element = nullptr,
               .failure = readout_failures,
               .image_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_USE_BRIGHT},
    .source_var = {{.id = TOKEN_KOHLSMAN_SETTING}, {.id = 0}, {.id = 0}},
    .size = {150, 50},
    .char_count = 5,
    .fg_color = RGB(0, 255, 0),
    .bg_color = RGB(100, 100, 100),
    .hilite_color = RGB(92, 92, 92),
    .font_name = "Quartz",
    .font_weight = FW_NORMAL,
    .font_charset = DEFAULT_CHARSET,
    .font_size = 0,
    .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
    .highlight_list = nullptr,
    .update_cb = altimeter_pressure_readout,
};

ELEMENT_HEADER* const hundreds_children[] = {&pressure_readout.header, nullptr};

ELEMENT_NEEDLE hundreds_pointer = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x133,
               .position = {155, 156},
               .offset = {50, 7},
               .next_element = hundreds_children,
               .failure = altimeter_failures,
               .image_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE},
    .source_var = {.id = TOKEN_INDICATED_ALTITUDE},
    .update_cb = altimeter_hundreds_pointer,
    .nonlinearity = altitude_pointer_table,
    .nonlinearity_count = std::size(altitude_pointer_table),
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const thousands_children[] = {&hundreds_pointer.header, nullptr};

ELEMENT_NEEDLE thousands_pointer = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x132,
               .position = {155, 156},
               .offset = {34, 13},
               .next_element = thousands_children,
               .failure = altimeter_failures,
               .image_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE},
    .source_var = {.id = TOKEN_INDICATED_ALTITUDE},
    .update_cb = altimeter_thousands_pointer,
    .nonlinearity = altitude_pointer_table,
    .nonlinearity_count = std::size(altitude_pointer_table),
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const ten_thousands_children[] = {&thousands_pointer.header, nullptr};

ELEMENT_NEEDLE ten_thousands_pointer = {
    .header = {.type = ELEMENT_TYPE_NEEDLE,
               .image_id = 0x131,
               .position = {155, 156},
               .offset = {17, 16},
               .next_element = ten_thousands_children,
               .failure = altimeter_failures,
               .image_flags = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE},
    .source_var = {.id = TOKEN_INDICATED_ALTITUDE},
    .update_cb = altimeter_ten_thousands_pointer,
    .nonlinearity = altitude_pointer_table,
    .nonlinearity_count = std::size(altitude_pointer_table),
    .max_degrees_per_tick = 0,
};

ELEMENT_HEADER* const card_children[] = {&ten_thousands_pointer.header, nullptr};

// Texture 0x135 turns about (154, 156), seen through window 0x136 placed at (229, 130).
ELEMENT_SPRITE pressure_card = {
    .header = {.type = ELEMENT_TYPE_SPRITE,
               .image_id = 0x135,
               .position = {229, 130},
               .offset = {154, 156},
               .next_element = card_children,
               .failure = altimeter_failures,
               .image_flags = IMAGE_USE_TRANSPARENCY | IMAGE_BILINEAR_COLOR},
    .texture_scale_x = 1.1f,
    .texture_scale_y = 1.1f,
    .source_var_x = {.id = 0},
    .scale_x = 0,
    .source_var_y = {.id = 0},
    .scale_y = 0,
    .source_var_0 = {.id = TOKEN_KOHLSMAN_SETTING},
    .scale_0 = 1,
    .update_x_cb = nullptr,
    .update_y_cb = nullptr,
    .update_0_cb = altimeter_pressure_card,
};

ELEMENT_HEADER* const face_children[] = {&pressure_card.header, nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.type = ELEMENT_TYPE_STATIC_IMAGE,
               .image_id = 0x130,
               .position = {0, 0},
               .offset = {0, 0},
               .next_element = face_children,
               .failure = nullptr,
               .image_flags = IMAGE_USE_TRANSPARENCY},
};

ELEMENT_HEADER* const elements[] = {&face.header, nullptr};

// The two dial areas leave the strip y 120..129 without a click.
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0xAB07),
    mouse_area(0, 0, 300, 120, CURSOR_HAND, MOUSE_LEFTSINGLE, altimeter_window_toggle),
    mouse_area(0, 130, 300, 100, CURSOR_HAND, MOUSE_LEFTSINGLE, altimeter_readout_switch_click),
    mouse_group(6, 241, 64, 64, 0xAB08),  // pressure-setting knob
    mouse_key_area(0, 0, 32, 64, CURSOR_DOWNARROW, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT,
                   KEY_KOHLSMAN_DEC),
    mouse_key_area(32, 0, 32, 64, CURSOR_UPARROW, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT,
                   KEY_KOHLSMAN_INC),
    mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};

static_assert(mouse_areas_inside(mouse, FACE_WIDTH, FACE_HEIGHT));

}  // namespace

GAUGEHDR gauge_altimeter = gauge_header("Altimetro", elements, 115, mouse);
