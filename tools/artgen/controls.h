// What a pilot turns, presses and reads on a panel: knobs and their positions, switches, buttons,
// lamps, digit drums and their windows, warning flags, and the plates they are mounted on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paint.h"

namespace art {

// A knurled black knob, lit from the top left, with a white index line at `index` degrees when
// given. `shadow`: a shadow on the panel below and to the right (not for a knob whose picture
// turns, where the shadow would turn with it).
void knob(cairo_t* cr, Point centre, double radius, std::optional<double> index = std::nullopt,
          bool shadow = true);

// The positions of a selector round a knob: a tick at each angle just outside `radius` and the
// position's name beyond it.
struct Position {
    double angle;
    std::string name;
};
void selector_positions(cairo_t* cr, Point centre, double radius,
                        const std::vector<Position>& positions, double text_size,
                        double tick_width = 1.5);

// A power knob's two positions: OFF pointing left, ON pointing up (the radios' knobs).
inline const std::vector<Position> kOffOnPositions = {{kLeft, "OFF"}, {kUp, "ON"}};

// A key switch: a black escutcheon of `radius` with its positions' ticks and names round it, the
// lock's chrome cylinder, and the key in the lock turned to `angle`: a bow across the lock whose
// long end points at the position's name.
void key_switch(cairo_t* cr, Point centre, double radius, const std::vector<Position>& positions,
                double angle, double text_size);

// A push-pull control seen from the front and a little above, so that pulling it out moves the
// knob down the picture: a chrome collar where its shaft leaves the panel, and a round knob at
// the shaft's end.
struct PushPull {
    Point collar;  // where the shaft leaves the panel
    double collar_radius;
    double reach;  // from the collar down to the knob's centre, pushed in
    double knob_radius;
    double shaft_width;
};
// The collar and the stub of shaft the knob covers when pushed in: the panel's part.
void push_pull_collar(cairo_t* cr, const PushPull& control);
// The shaft out of the collar and the knob, `pulled` pixels further down than pushed in; the
// further out, the further its shadow falls.
void push_pull_knob(cairo_t* cr, const PushPull& control, double pulled);

// The power symbol: a ring open at the top with a bar down into it.
void power_symbol(cairo_t* cr, Point centre, double radius, double width, Colour colour);

// A rocker switch filling the box: a dark frame and a rocker pressed in at its top when on, at its
// bottom when off, the pressed end in shadow. Rocking across, it is pressed in at its right end
// when on, at its left end when off.
enum class Rocking { UpDown, Across };
void rocker_switch(cairo_t* cr, const Box& b, bool on, Rocking rocking = Rocking::UpDown);

// A push button filling the box: a dark well and a cap of `cap` grey, lit from above; pressed,
// the cap sinks and darkens.
void push_button(cairo_t* cr, const Box& b, bool pressed, Colour cap = {88, 88, 92});

// A round lamp: a dark bezel and a lens of radius `radius`, glowing in `colour` when lit, dull
// when not.
void lamp(cairo_t* cr, Point centre, double radius, Colour colour, bool lit);

// A key whose legend lights: a black key filling the box, `text` in `colour` when lit, in dim
// grey when not.
void lit_key(cairo_t* cr, const Box& b, const std::string& text, double size, bool lit,
             Colour colour = kAmberLit);

// A push key with its legend on the cap, filling the box: the push button's raised cap and the
// legend centred on it. A lit legend glows in its colour. The key covers the same pixels lit or
// not, so a lit key drawn over the unlit one hides it exactly.
struct KeyLook {
    double text_size = 9;
    Colour legend = {214, 214, 208};
    bool lit = false;
    Colour cap = {64, 64, 67};
};
void legend_key(cairo_t* cr, const Box& b, const std::string& text, const KeyLook& look = {});

// A small indicator bar filling the box: a dark slot when off, a glowing bar of `colour` when on.
// Lit or not it covers the same pixels.
void indicator_bar(cairo_t* cr, const Box& b, Colour colour, bool lit);

// A square annunciator lamp filling the box: a dark bezel and a lens carrying `letter`, glowing
// in `colour` with the letter dark when lit, dull with the letter faint when not. Lit or not it
// covers the same pixels.
void square_lamp(cairo_t* cr, const Box& b, const std::string& letter, Colour colour, bool lit);

// A drum strip: equal cells from the top of the canvas, cell k showing texts[k] in white on a
// dark drum shaded darker towards the cell's edges. Throws unless the height divides into the
// cells. With a `pitch`, each character is centred in its own pitch-wide column, the columns
// flush right (a two-digit drum keeps the spacing of its one-digit neighbours).
void drum_strip(Canvas& canvas, const std::vector<std::string>& texts, double text_size,
                double pitch = 0);
// The texts of a drum from `first` to `last`, each plus `lead` (a drum showing "10" to "19").
std::vector<std::string> drum_numbers(int first, int last, int lead = 0);
// A counter wheel's strip: the digits 0 to 9 from the top in ten equal cells, each a tenth of the
// canvas height. The cells need not be whole pixels (a 227-pixel strip has cells of 22.7): the
// host scrolls a strip by the same fraction of its height per step. Each cell is shaded darker
// towards its edges, as a drum is.
struct WheelColours {
    Colour ink;
    Colour drum;
};
inline constexpr WheelColours kWheelLightOnDark{kWhite, {58, 58, 60}};
inline constexpr WheelColours kWheelDarkOnLight{{18, 18, 18}, {236, 236, 230}};  // inverted
void counter_wheel(Canvas& canvas, double text_size, WheelColours colours);

// A strip or sprite window: the opening over the whole canvas inside a `frame`-pixel dark frame.
void strip_window(Canvas& canvas, int frame);

// A warning flag filling the canvas: red and white stripes with `letters` black on a white
// plate, stacked one a line on a flag at least twice as tall as wide.
void striped_flag(Canvas& canvas, const std::string& letters);

// A black click pad: a dark, slightly raised square where a click lands.
void click_pad(cairo_t* cr, const Box& b);

// A radio's face: a rounded dark grey plate filling the canvas, lit from above, with a screw in
// each corner `screw_inset` in. The corners outside the plate stay key.
void face_plate(Canvas& canvas, double screw_inset);
void screw(cairo_t* cr, Point at, double radius);
// A black window sunk into a face (a readout box, a drum window): its shadow at the top left,
// its lit edge at the bottom right.
void recess(cairo_t* cr, const Box& b);
// An instrument's case: a dark rounded square filling the box.
void instrument_case(cairo_t* cr, const Box& b, double corner);

}  // namespace art
