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

// The rocker's paint: each end shaded from its outer edge to the middle, raised or pressed in.
struct RockerColours {
    Colour raised_outer = {120, 120, 124};
    Colour raised_inner = {70, 70, 74};
    Colour pressed_outer = {34, 34, 36};
    Colour pressed_inner = {52, 52, 55};
};
inline constexpr RockerColours kBlackRocker{};
inline constexpr RockerColours kRedRocker{
    {214, 52, 46}, {150, 26, 24}, {72, 12, 12}, {104, 18, 17}};

// A rocker switch filling the box: a dark frame and a rocker pressed in at its top when on, at its
// bottom when off, the pressed end in shadow. Rocking across, it is pressed in at its right end
// when on, at its left end when off.
enum class Rocking { UpDown, Across };
void rocker_switch(cairo_t* cr, const Box& b, bool on, Rocking rocking = Rocking::UpDown,
                   const RockerColours& colours = kBlackRocker);

// A switch-row plate filling the canvas: a dark plate with a mounting screw centred near its top
// and one near its bottom. Returns the box between the screws where the switch goes.
Box switch_plate(Canvas& canvas);

// A labelled rocker on its switch-row plate, filling the canvas: the rocker rocking up and down
// in a black bezel between the screws, `top` on its upper end (the end pushed to switch on) and
// the switch's name on its lower end, one word a line, all as large as the longest word leaves
// room for. On, the upper end is pressed in; off, the lower end.
struct RockerFace {
    std::string top;
    std::string name;
    RockerColours colours = kBlackRocker;
    Colour ink = kWhite;
};
void labelled_rocker(Canvas& canvas, const RockerFace& face, bool on);

// A round chrome push button about `centre`: a chrome bezel ring of `radius` and a domed chrome
// cap inside it. Pressed in, the cap sinks into the bezel: smaller, darker, a shadow ring round it.
void round_push_button(cairo_t* cr, Point centre, double radius, bool pressed);

// A lever standing out of a nut at `pivot`, seen from the front: its end `reach` pixels above the
// nut (negative) or below it, foreshortened towards 0 as it points at the viewer, carrying a flat
// white handle `handle_width` across (a flap lever's).
void tab_lever(cairo_t* cr, Point pivot, double reach, double handle_width);

// A push-pull knob in a quadrant seen at a slant: the knob's round face of `radius` about
// `face`, its body reaching back `depth` pixels in the direction `back` (degrees, as everywhere)
// towards the panel, and a stub of chrome shaft beyond it darkening into the panel's hole. Ridged:
// a crinkled rim, the propeller's and mixture's; smooth: the throttle's.
struct SlantedKnob {
    Point face;
    double radius;
    double depth;
    double back;
    Colour colour;
    bool ridged = false;
    double shaft_width = 10;
};
void slanted_knob(cairo_t* cr, const SlantedKnob& knob);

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

// A light vertical scale filling the box: a mark across it at each mark's y, from its `edge`
// side; a long mark reaches further in. A label stands at its mark's y, centred in the width the
// mark leaves, in `ink`.
struct ScaleLine {
    double y;
    bool long_mark = false;
    std::string label;  // none: a bare mark
};
enum class Edge { Left, Right };
void vertical_scale(cairo_t* cr, const Box& b, const std::vector<ScaleLine>& lines,
                    double text_size, Edge edge = Edge::Left, Colour face = {226, 224, 214},
                    Colour ink = {20, 20, 20});

// A slider's pointer filling the box: a thin grey frame round a clear middle, with a small notch
// pointing in from each side at mid-height, so the mark and label under it stay readable.
void frame_pointer(cairo_t* cr, const Box& b, Colour colour = {96, 96, 102});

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
