// Three-pointer altimeter: the callbacks every module's "Altimetro" shares.
//
// Shows:   indicated altitude on three pointers over one pivot (one turn per 1,000, 10,000 and
//          100,000 ft), the pressure setting on a card turning behind a window at three o'clock,
//          and the setting as a five-character "%5.2f" readout that a click switches on and off.
// Reads:   token 74, indicated altitude in feet; token 76, pressure setting in inches of mercury.
// Clicks:  the upper dial toggles panel window 1003; the lower dial flips the readout switch.
// State:   the readout switch (8-bit, 0 = readout blank), shared by every instance of the gauge
//          in the module, never reset.
#include "altimeter.h"

#include "conversions.h"
#include "module_contract.h"
#include "text_output.h"

namespace {

constexpr std::uint32_t WINDOW_ALTIMETER = 1003;

// The card's scale: 28.1 inHg at the window, 31.5 after 340 degrees.
constexpr double CARD_LOWEST_SETTING = 28.1;
constexpr double CARD_HIGHEST_SETTING = 31.5;
constexpr double CARD_DEGREES_PER_INHG = 100;

std::int8_t readout_switch = 0;  // 1 while the pressure readout is shown
constexpr char empty_text[] = "";

}  // namespace

double FSAPI altimeter_hundreds_pointer(ELEMENT_NEEDLE* element) {
    const std::int32_t feet = truncate_to_i32(var_float64(element->source_var.var_value));
    return feet % 1000;
}

double FSAPI altimeter_thousands_pointer(ELEMENT_NEEDLE* element) {
    const std::int32_t feet = truncate_to_i32(var_float64(element->source_var.var_value));
    return feet % 10000 / 10;
}

double FSAPI altimeter_ten_thousands_pointer(ELEMENT_NEEDLE* element) {
    const std::int32_t feet = truncate_to_i32(var_float64(element->source_var.var_value));
    return feet / 100;
}

double FSAPI altimeter_pressure_card(ELEMENT_SPRITE* element) {
    const double setting = clamp_value(var_float64(element->source_var_0.var_value),
                                       CARD_LOWEST_SETTING, CARD_HIGHEST_SETTING);
    return (setting - CARD_LOWEST_SETTING) * CARD_DEGREES_PER_INHG;
}

double FSAPI altimeter_pressure_readout(ELEMENT_STRING* element) {
    const double setting = var_float64(element->source_var[0].var_value);
    if (readout_switch == 1) {
        write_text(element->string, element->char_count, "%5.2f", setting);
    } else {
        write_text(element->string, element->char_count, "%s", empty_text);
    }
    return setting;
}

BOOL FSAPI altimeter_window_toggle(PIXPOINT*, std::uint32_t) {
    return panels()->panel_window_toggle(WINDOW_ALTIMETER);
}

BOOL FSAPI altimeter_readout_switch_click(PIXPOINT*, std::uint32_t) {
    readout_switch = wrap_to_i8(1 - readout_switch);
    return 0;
}
