// The altimeter's callbacks, compiled into every module that carries "Altimetro".
#include "altimeter.h"

#include "behaviours.h"
#include "conversions.h"
#include "text_output.h"

// Starts at 0, so the readout stays blank until the first click on the lower dial flips it.
std::int8_t altimeter_readout_switch = 0;

namespace {

// The card's scale: 28.1 inHg at the window, 31.5 after 340 degrees.
constexpr double CARD_LOWEST_SETTING = 28.1;
constexpr double CARD_HIGHEST_SETTING = 31.5;
// The card spans (31.5 - 28.1) * 100 = 340 degrees, one degree per 0.01 inHg.
constexpr double CARD_DEGREES_PER_INHG = 100;

constexpr char empty_text[] = "";

}  // namespace

double FSAPI altimeter_hundreds_pointer(ELEMENT_NEEDLE* element) {
    const std::int32_t feet = truncate_to_i32(var_float64(element->source_var.var_value));
    // One turn per 1,000 ft: 12,345 ft gives 345; a negative altitude gives a negative remainder.
    return feet % 1000;
}

double FSAPI altimeter_thousands_pointer(ELEMENT_NEEDLE* element) {
    const std::int32_t feet = truncate_to_i32(var_float64(element->source_var.var_value));
    // Integer division keeps one turn per 10,000 ft on the 0..999 table: 12,345 ft gives 2,345 /
    // 10 = 234.
    return feet % 10000 / 10;
}

double FSAPI altimeter_ten_thousands_pointer(ELEMENT_NEEDLE* element) {
    const std::int32_t feet = truncate_to_i32(var_float64(element->source_var.var_value));
    // 12,345 ft gives 123, so one turn per 100,000 ft.
    return feet / 100;
}

double FSAPI altimeter_pressure_card(ELEMENT_SPRITE* element) {
    const double setting = clamp_value(var_float64(element->source_var_0.var_value),
                                       CARD_LOWEST_SETTING, CARD_HIGHEST_SETTING);
    // A setting of 29.92 inHg gives (29.92 - 28.1) * 100 = 182 degrees.
    return (setting - CARD_LOWEST_SETTING) * CARD_DEGREES_PER_INHG;
}

double FSAPI altimeter_pressure_readout(ELEMENT_STRING* element) {
    const double setting = var_float64(element->source_var[0].var_value);
    if (readout_on(element, altimeter_readout_switch, empty_text))
        write_text(element->string, element->char_count, "%5.2f", setting);
    return setting;
}
