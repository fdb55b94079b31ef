/*
 * Draws the panel controls declared in the header onto a cairo context, using gradients, filled
 * circles, rounded rectangles and labels from the paint helpers. Most functions take a cairo_t and
 * a centre or box and paint in place. Those taking a Canvas fill the whole canvas, and
 * switch_plate returns the box left over for labelled_rocker to draw into. Pieces are shared: knob
 * draws push_pull_knob's knob, push_button draws legend_key's cap, selector_positions draws
 * key_switch's ticks, and rocker_face gives rocker_switch and labelled_rocker the same rocker box.
 * Each layer paints over the last, so shadows come first and highlights last.
 */
#include "controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace art {

void knob(cairo_t* cr, Point c, double r, std::optional<double> index, bool shadow) {
    // The shadow is a same-size disc shifted down and right in proportion to the radius. For r =
    // 10 the centre moves 1.6 right and 1.8 down. It is drawn first, so the knob covers all of it
    // but a crescent.
    if (shadow) fill_circle(cr, {c.x + r * 0.08 + 0.8, c.y + r * 0.1 + 0.8}, r, {26, 26, 28});
    // Knurled skirt.
    cairo_pattern_t* skirt = cairo_pattern_create_linear(c.x - r, c.y - r, c.x + r, c.y + r);
    cairo_pattern_add_color_stop_rgb(skirt, 0, 0.34, 0.34, 0.36);
    cairo_pattern_add_color_stop_rgb(skirt, 1, 0.09, 0.09, 0.10);
    fill_circle(cr, c, r, skirt);
    // The ridge count grows with the radius but never drops below 16. r = 10 gives lround(22) = 22
    // ridges; r = 5 gives 11, which is raised to 16. Ticks alternate dark and light to read as
    // knurling.
    const int ridges = std::max(16, static_cast<int>(std::lround(r * 2.2)));
    // The ridges widen with the radius, with a floor of 0.8 px. r = 18 gives 1 px.
    const double ridge_width = std::max(0.8, r / 18.0);
    for (int i = 0; i < ridges; ++i)
        radial_tick(cr, c, 360.0 * i / ridges, r * 0.8, r - 0.5, ridge_width,
                    i % 2 == 0 ? Colour{18, 18, 19} : Colour{78, 78, 82});
    // Smooth cap, lit from the top left.
    const double cap = r * 0.74;
    // The gradient's focus sits up and to the left of centre, which puts the highlight there. Its
    // outer circle is 1.1 times the cap, so the darkest stop falls just beyond the cap's edge.
    cairo_pattern_t* top =
        cairo_pattern_create_radial(c.x - cap * 0.4, c.y - cap * 0.45, 0, c.x, c.y, cap * 1.1);
    cairo_pattern_add_color_stop_rgb(top, 0, 0.40, 0.40, 0.42);
    cairo_pattern_add_color_stop_rgb(top, 1, 0.12, 0.12, 0.13);
    fill_circle(cr, c, cap, top);
    // Without an index the knob ends at its cap. push_pull_knob relies on this.
    if (!index) return;
    // The index line runs from 0.22r to 0.9r along the index angle, so it crosses the cap onto the
    // ridges.
    const Point from = polar(c, r * 0.22, *index), to = polar(c, r * 0.9, *index);
    // save and restore keep the index's colour, width and round cap from reaching later drawing.
    cairo_save(cr);
    set_colour(cr, kWhite);
    // The line width is 12% of the radius, but at least 1.6 px. At r = 10 the 1.2 is raised to
    // 1.6.
    cairo_set_line_width(cr, std::max(1.6, r * 0.12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void selector_positions(cairo_t* cr, Point c, double r, const std::vector<Position>& positions,
                        double text_size, double tick_width) {
    // Tick length follows the text size, at least 3 px. For text size 10 the tick is 4.5 px long,
    // running from r+2 to r+6.5, and the label begins at r+8.5, 2 px past the tick.
    const double tick = std::max(3.0, text_size * 0.45);
    for (const Position& p : positions) {
        radial_tick(cr, c, p.angle, r + 2, r + 2 + tick, tick_width);
        label_beyond(cr, p.name, c, r + 4 + tick, p.angle, text_size);
    }
}

void key_switch(cairo_t* cr, Point c, double radius, const std::vector<Position>& positions,
                double angle, double text_size) {
    // The escutcheon, with a lit rim.
    fill_circle(cr, c, radius, {70, 70, 74});
    cairo_pattern_t* face = cairo_pattern_create_linear(c.x, c.y - radius, c.x, c.y + radius);
    add_stop(face, 0, {40, 40, 43});
    add_stop(face, 1, {16, 16, 17});
    fill_circle(cr, c, radius - 1.5, face);
    // The ticks start 2 px outside the escutcheon's edge.
    selector_positions(cr, c, radius, positions, text_size, 2);

    // The lock: a chrome cylinder with a dark keyway.
    const double lock = radius * 0.5;
    cairo_pattern_t* chrome =
        cairo_pattern_create_linear(c.x - lock, c.y - lock, c.x + lock, c.y + lock);
    add_stop(chrome, 0, {222, 222, 226});
    add_stop(chrome, 0.5, {138, 138, 144});
    add_stop(chrome, 1, {196, 196, 200});
    fill_circle(cr, c, lock, chrome);
    fill_circle(cr, c, lock * 0.78, {92, 92, 96});

    // The key's bow: brass, its long end towards the position, with a hole near the end.
    const double width = radius * 0.36, ahead = radius * 0.95, behind = radius * 0.55;
    cairo_save(cr);
    // Translating to the centre and rotating by the angle lets the bow be laid out along the x
    // axis, with its long end towards +x.
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, radians(angle));
    cairo_new_path(cr);
    // The shadow copy is offset 1.5 and 2 px in the rotated frame, so the shadow turns with the
    // key.
    rounded_rect(cr, {-behind + 1.5, -width / 2 + 2, ahead + behind, width}, width / 2);
    set_colour(cr, {20, 20, 22});
    cairo_fill(cr);
    rounded_rect(cr, {-behind, -width / 2, ahead + behind, width}, width / 2);
    cairo_pattern_t* brass = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
    add_stop(brass, 0, {236, 212, 140});
    add_stop(brass, 0.45, {196, 160, 72});
    add_stop(brass, 1, {120, 92, 36});
    cairo_set_source(cr, brass);
    cairo_fill(cr);
    cairo_pattern_destroy(brass);
    // The hole sits 0.75 of the bow's width back from the long end, with a radius of 0.2 width.
    // For radius 20 it is 13.6 from the centre, with radius 1.44.
    fill_circle(cr, {ahead - width * 0.75, 0}, width * 0.2, {60, 48, 22});
    // Undoes the translation and rotation for the caller.
    cairo_restore(cr);
}

namespace {

// The shaft from the collar down to `bottom`: a chrome rod lit down its middle.
void shaft(cairo_t* cr, const PushPull& k, double bottom) {
    const double half = k.shaft_width / 2;
    // The gradient varies only across the shaft's width, so one highlight runs down its whole
    // length.
    cairo_pattern_t* rod = cairo_pattern_create_linear(k.collar.x - half, 0, k.collar.x + half, 0);
    add_stop(rod, 0, {90, 90, 96});
    add_stop(rod, 0.4, {232, 232, 236});
    add_stop(rod, 1, {80, 80, 86});
    // The rectangle spans from the collar's centre down to `bottom`. The collar's dark hole
    // therefore shows the shaft's top half emerging.
    cairo_rectangle(cr, k.collar.x - half, k.collar.y, k.shaft_width, bottom - k.collar.y);
    cairo_set_source(cr, rod);
    cairo_fill(cr);
    cairo_pattern_destroy(rod);
}

}  // namespace

void push_pull_collar(cairo_t* cr, const PushPull& k) {
    const Point c = k.collar;
    // The shadow disc is offset 1 right and 1.5 down, behind the chrome.
    fill_circle(cr, {c.x + 1, c.y + 1.5}, k.collar_radius, {24, 24, 26});
    cairo_pattern_t* chrome =
        cairo_pattern_create_linear(c.x - k.collar_radius, c.y, c.x + k.collar_radius, c.y);
    add_stop(chrome, 0, {120, 120, 126});
    add_stop(chrome, 0.35, {226, 226, 230});
    add_stop(chrome, 1, {86, 86, 92});
    fill_circle(cr, c, k.collar_radius, chrome);
    // The dark hole has a diameter of 1.5 shaft widths, wider than the shaft drawn into it.
    fill_circle(cr, c, k.shaft_width * 0.75, {30, 30, 32});
    // This stub reaches the pushed-in knob's centre. Whatever knob is drawn later covers its end.
    shaft(cr, k, c.y + k.reach);
}

void push_pull_knob(cairo_t* cr, const PushPull& k, double pulled) {
    // The knob's centre lies `reach` below the collar, plus `pulled`.
    const Point knob_at{k.collar.x, k.collar.y + k.reach + pulled};
    // The shaft is redrawn to the knob's new centre, over the collar's stub. The knob drawn after
    // it hides the end.
    shaft(cr, k, knob_at.y);
    // The knob's shadow falls further from it the further it stands out of the panel.
    const double drop = 2 + pulled * 0.12;
    fill_circle(cr, {knob_at.x + drop * 0.6, knob_at.y + drop}, k.knob_radius, {22, 22, 24});
    // knob's own shadow is turned off, since the pull-dependent one was just drawn.
    knob(cr, knob_at, k.knob_radius, std::nullopt, false);
}

void power_symbol(cairo_t* cr, Point c, double radius, double width, Colour colour) {
    cairo_save(cr);
    set_colour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // cairo strokes from kUp+40 to kUp+320 degrees. That leaves an 80-degree gap centred on kUp.
    cairo_arc(cr, c.x, c.y, radius, radians(kUp + 40), radians(kUp + 320));
    cairo_stroke(cr);
    // The bar starts half a line width beyond the ring's radius and ends 0.1 radius from the
    // centre.
    cairo_move_to(cr, c.x, c.y - radius - width / 2);
    cairo_line_to(cr, c.x, c.y - radius * 0.1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// The rocker inside a rocker switch's frame.
Box rocker_face(const Box& b) {
    // The inset is 12% of the shorter side, with a floor of 1.5. A 20 by 40 box gives 2.4; a 10 by
    // 10 box gives 1.2, raised to 1.5.
    return b.inset(std::max(1.5, std::min(b.w, b.h) * 0.12));
}

}  // namespace

void rocker_switch(cairo_t* cr, const Box& b, bool on, Rocking rocking,
                   const RockerColours& colours) {
    // The dark frame has corners 15% of the shorter side. The rocker is drawn inside it.
    set_colour(cr, {20, 20, 22});
    rounded_rect(cr, b, std::min(b.w, b.h) * 0.15);
    cairo_fill(cr);
    const Box rocker = rocker_face(b);
    const bool across = rocking == Rocking::Across;
    // The rocker's two ends: top and bottom, or left and right. The on end is the top, or the
    // right end of a rocker rocking across.
    const Box first = across ? Box{rocker.x, rocker.y, rocker.w / 2, rocker.h}
                             : Box{rocker.x, rocker.y, rocker.w, rocker.h / 2};
    const Box second = across ? Box{rocker.x + rocker.w / 2, rocker.y, rocker.w / 2, rocker.h}
                              : Box{rocker.x, rocker.y + rocker.h / 2, rocker.w, rocker.h / 2};
    // `first` is the top end rocking up and down, or the left end rocking across. On presses the
    // top end in, or the right end (the second) when across, so across reverses the test.
    const bool first_pressed = across ? !on : on;
    // The end pressed in lies in shadow; the raised end catches the light, most at its outer
    // edge.
    const auto end = [&](const Box& e, bool leading, bool pressed) {
        const Colour outer = pressed ? colours.pressed_outer : colours.raised_outer;
        const Colour inner = pressed ? colours.pressed_inner : colours.raised_inner;
        // Each end's gradient runs along the rocking axis only.
        cairo_pattern_t* shade = across ? cairo_pattern_create_linear(e.x, 0, e.right(), 0)
                                        : cairo_pattern_create_linear(0, e.y, 0, e.bottom());
        add_stop(shade, 0, leading ? outer : inner);
        add_stop(shade, 1, leading ? inner : outer);
        cairo_rectangle(cr, e.x, e.y, e.w, e.h);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
    };
    end(first, true, first_pressed);
    end(second, false, !first_pressed);
    // A 1 px dark seam is stroked where the second end begins.
    set_colour(cr, {14, 14, 15});
    cairo_set_line_width(cr, 1);
    if (across) {
        cairo_move_to(cr, second.x, rocker.y);
        cairo_line_to(cr, second.x, rocker.bottom());
    } else {
        cairo_move_to(cr, rocker.x, second.y);
        cairo_line_to(cr, rocker.right(), second.y);
    }
    cairo_stroke(cr);
}

Box switch_plate(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // The plate is inset 1 px from the canvas. Its corner is w/8, capped at 8.
    const Box plate = canvas.box().inset(1);
    const double corner = std::min(8.0, plate.w / 8);
    // The lit top edge and the shaded bottom edge are the plate drawn twice, offset.
    set_colour(cr, {92, 92, 97});
    // The light plate is 1 px short at the bottom, and the dark one is shifted down by 1 px. Where
    // they overlap the dark one wins, leaving a light top row and a dark bottom row.
    rounded_rect(cr, {plate.x, plate.y, plate.w, plate.h - 1}, corner);
    cairo_fill(cr);
    set_colour(cr, {16, 16, 18});
    rounded_rect(cr, {plate.x, plate.y + 1, plate.w, plate.h - 1}, corner);
    cairo_fill(cr);
    // The face is 1 px in from each side and 3 px shorter. It ends above the dark bottom edge.
    const Box face{plate.x + 1, plate.y + 1, plate.w - 2, plate.h - 3};
    rounded_rect(cr, face, corner - 1);
    fill_vertical(cr, face, {52, 52, 56}, {36, 36, 39});
    // The screw radius is 1/14 of the plate's width, at least 3. For plate.w = 70: r = 5, inset =
    // 13 and clear = 23. The returned box is 7.5 in from each side and 23 in from the top and
    // bottom.
    const double r = std::max(3.0, plate.w / 14);
    const double inset = r * 2.6;
    // The screws are centred on the canvas's width, which is also the plate's, since the inset is
    // equal on both sides.
    screw(cr, {canvas.width() / 2.0, plate.y + inset}, r);
    screw(cr, {canvas.width() / 2.0, plate.bottom() - inset}, r);
    const double clear = inset + r * 2;
    return {plate.x + r * 1.5, plate.y + clear, plate.w - r * 3, plate.h - 2 * clear};
}

namespace {

// Splits on single spaces. The `end > from` test drops the empty pieces that runs of spaces leave,
// so "a  b" gives two words. Empty or all-space text gives none.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t space = text.find(' ', from);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        if (end > from) out.push_back(text.substr(from, end - from));
        // When the last word ends the text, `from` passes the size and the loop stops.
        from = end + 1;
    }
    return out;
}

// Lines of text stacked about `centre`, one under the other.
void stacked(cairo_t* cr, const std::vector<std::string>& lines, Point centre, double size,
             Colour ink) {
    const double pitch = size * 1.25;
    // The block of lines is centred on `centre.y`. Three lines at size 10 (pitch 12.5) sit at
    // y-12.5, y and y+12.5.
    double y = centre.y - pitch * (static_cast<double>(lines.size()) - 1) / 2;
    for (const std::string& line : lines) {
        label(cr, line, {centre.x, y}, size, {.colour = ink});
        y += pitch;
    }
}

}  // namespace

void labelled_rocker(Canvas& canvas, const RockerFace& face, bool on) {
    cairo_t* cr = canvas.cr();
    // The plate is drawn first, and the legends and bezel go inside the box it returns.
    const Box room = switch_plate(canvas);
    // The bezel, and the rocker inside it: its pressed end lies back in the bezel's shadow.
    const Box bezel = room.inset(2);
    set_colour(cr, {8, 8, 9});
    rounded_rect(cr, bezel, 6);
    cairo_fill(cr);
    // The frame lies 7 px inside the plate's box: 2 for the bezel and 5 more.
    const Box frame = bezel.inset(5);
    rocker_switch(cr, frame, on, Rocking::UpDown, face.colours);
    // This recomputes the same rocker box rocker_switch drew, so the shadow and legends line up
    // with it.
    const Box rocker = rocker_face(frame);
    const Box upper{rocker.x, rocker.y, rocker.w, rocker.h / 2};
    const Box lower{rocker.x, rocker.centre().y, rocker.w, rocker.h / 2};
    // Matches rocker_switch rocking up and down: on presses the upper end in.
    const Box pressed = on ? upper : lower;
    const double wall = rocker.h * 0.06;
    // The bezel's wall shades the outer edge of the pressed end.
    cairo_pattern_t* wall_shadow =
        on ? cairo_pattern_create_linear(0, pressed.y, 0, pressed.y + wall)
           : cairo_pattern_create_linear(0, pressed.bottom(), 0, pressed.bottom() - wall);
    cairo_pattern_add_color_stop_rgba(wall_shadow, 0, 0, 0, 0, 0.85);
    cairo_pattern_add_color_stop_rgba(wall_shadow, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, pressed.x, on ? pressed.y : pressed.bottom() - wall, pressed.w, wall);
    cairo_set_source(cr, wall_shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(wall_shadow);
    // The legends, the pressed end's a little dimmer, each as large as the rocker's width
    // leaves room for.
    const std::vector<std::string> top_lines = words(face.top), name_lines = words(face.name);
    // The start size of 13 is cut so the widest word fits 82% of the rocker's width. This assumes
    // width scales with size. A 40 px word at size 13 on a 30 px rocker gives 13*24.6/40 = 8.0.
    // The smallest result over all words is used for both legends.
    double size = 13;
    for (const auto* lines : {&top_lines, &name_lines})
        for (const std::string& line : *lines)
            size = std::min(size, 13 * rocker.w * 0.82 / label_extent(cr, line, 13).x);
    // The pressed end's legend is dimmed by a shade of 0.7. That is the top legend when on, the
    // name when off.
    const Colour top_ink = on ? shade(face.ink, 0.7) : face.ink;
    const Colour name_ink = on ? face.ink : shade(face.ink, 0.7);
    // The top legend is centred 42% down the upper half. The name sits at the lower half's middle.
    stacked(cr, top_lines, {upper.centre().x, upper.y + upper.h * 0.42}, size, top_ink);
    stacked(cr, name_lines, {lower.centre().x, lower.y + lower.h * 0.5}, size, name_ink);
}

void round_push_button(cairo_t* cr, Point c, double radius, bool pressed) {
    // The shadow disc is offset by 5% of the radius right and 7% down.
    fill_circle(cr, {c.x + radius * 0.05, c.y + radius * 0.07}, radius, {20, 20, 22});
    // The bezel ring, chrome lit from the top left.
    cairo_pattern_t* ring =
        cairo_pattern_create_linear(c.x - radius, c.y - radius, c.x + radius, c.y + radius);
    add_stop(ring, 0, {236, 236, 240});
    add_stop(ring, 0.5, {150, 150, 156});
    add_stop(ring, 1, {70, 70, 76});
    fill_circle(cr, c, radius, ring);
    const double well = radius * 0.8;
    fill_circle(cr, c, well, {18, 18, 20});
    // The cap: domed chrome, a highlight to the top left; pressed in, it sits deeper and darker
    // with the well's shadow round it.
    const double cap = pressed ? well * 0.78 : well * 0.96;
    // Pressing scales every dome stop, and the ring's colour, by the same shade factor.
    const double light = pressed ? 0.62 : 1.0;
    cairo_pattern_t* dome = cairo_pattern_create_radial(c.x - cap * 0.35, c.y - cap * 0.4,
                                                        cap * 0.05, c.x, c.y, cap * 1.05);
    add_stop(dome, 0, shade({250, 250, 252}, light));
    add_stop(dome, 0.45, shade({178, 178, 184}, light));
    add_stop(dome, 1, shade({84, 84, 90}, light));
    fill_circle(cr, c, cap, dome);
    set_colour(cr, shade({40, 40, 44}, light));
    cairo_set_line_width(cr, std::max(1.0, radius * 0.03));
    cairo_new_path(cr);
    // A thin ring at 62% of the cap's radius is stroked in the dome's darker tone.
    cairo_arc(cr, c.x, c.y, cap * 0.62, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
}

void tab_lever(cairo_t* cr, Point pivot, double reach, double handle_width) {
    // A positive reach puts the end below the pivot, a negative one above it. 0 leaves it on the
    // pivot.
    const Point end{pivot.x, pivot.y + reach};
    // The stem is a trapezoid with half-widths of 12% of the handle's width at the nut and 20% at
    // the handle.
    const double root = handle_width * 0.12, tip = handle_width * 0.2;
    // The stem, a chrome bar widening from the nut to the handle, lit down its left side.
    cairo_move_to(cr, pivot.x - root, pivot.y);
    cairo_line_to(cr, end.x - tip, end.y);
    cairo_line_to(cr, end.x + tip, end.y);
    cairo_line_to(cr, pivot.x + root, pivot.y);
    cairo_close_path(cr);
    // The gradient spans the stem's widest part, about pivot.x, which is also end.x.
    cairo_pattern_t* chrome = cairo_pattern_create_linear(pivot.x - tip, 0, pivot.x + tip, 0);
    add_stop(chrome, 0, {100, 100, 106});
    add_stop(chrome, 0.35, {244, 244, 246});
    add_stop(chrome, 1, {78, 78, 84});
    cairo_set_source(cr, chrome);
    cairo_fill(cr);
    cairo_pattern_destroy(chrome);
    // The handle: a flat white tab across the stem's end, its thickness showing more the more
    // the lever points up or down, a shadow below it.
    const double thickness = handle_width * (0.2 + 0.12 * std::min(1.0, std::abs(reach) / 40));
    const Box tab{end.x - handle_width / 2, end.y - thickness / 2, handle_width, thickness};
    set_colour(cr, {20, 20, 22});
    // The shadow is the tab offset 1.5 right and 2.5 down, with fully rounded ends.
    rounded_rect(cr, {tab.x + 1.5, tab.y + 2.5, tab.w, tab.h}, tab.h / 2);
    cairo_fill(cr);
    rounded_rect(cr, tab, tab.h / 2);
    fill_vertical(cr, tab, {250, 250, 246}, {168, 168, 164});
    set_colour(cr, {110, 110, 108});
    cairo_set_line_width(cr, 1);
    // Inset half a pixel, the 1 px outline stays within the tab's edge.
    rounded_rect(cr, tab.inset(0.5), tab.h / 2);
    cairo_stroke(cr);
}

void slanted_knob(cairo_t* cr, const SlantedKnob& k) {
    // `back` is the face's centre moved `depth` along the direction `back`. The hole lies a
    // further 1.25 radius on.
    const Point back = polar(k.face, k.depth, k.back);
    // The shaft from the body on towards the panel, darkening into the hole it comes out of.
    const Point hole = polar(back, k.radius * 1.25, k.back);
    // The shaft's gradient runs along its length, from light at the body to near black at the
    // hole.
    cairo_pattern_t* rod = cairo_pattern_create_linear(back.x, back.y, hole.x, hole.y);
    add_stop(rod, 0, {196, 196, 202});
    add_stop(rod, 0.7, {96, 96, 102});
    add_stop(rod, 1, {26, 26, 28});
    // save and restore keep the round cap, the width and the gradient source to this stroke.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, k.shaft_width);
    cairo_set_source(cr, rod);
    cairo_move_to(cr, back.x, back.y);
    cairo_line_to(cr, hole.x, hole.y);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(rod);
    // The body: the hull of the face and its back, in the knob's colour in shadow.
    const Point f1 = polar(k.face, k.radius, k.back + 90),
                f2 = polar(k.face, k.radius, k.back - 90);
    const Point b1 = polar(back, k.radius, k.back + 90), b2 = polar(back, k.radius, k.back - 90);
    set_colour(cr, shade(k.colour, 0.45));
    fill_circle(cr, back, k.radius, shade(k.colour, 0.45));
    cairo_move_to(cr, f1.x, f1.y);
    cairo_line_to(cr, b1.x, b1.y);
    cairo_line_to(cr, b2.x, b2.y);
    cairo_line_to(cr, f2.x, f2.y);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The face, lit from the top left; a ridged knob's rim crinkled.
    cairo_pattern_t* face = cairo_pattern_create_radial(
        k.face.x - k.radius * 0.35, k.face.y - k.radius * 0.4, 0, k.face.x, k.face.y, k.radius);
    add_stop(face, 0, shade(k.colour, 1.5));
    add_stop(face, 0.7, k.colour);
    add_stop(face, 1, shade(k.colour, 0.6));
    fill_circle(cr, k.face, k.radius, face);
    // Ridged knobs get alternating dark and light ticks on the outer 22% of the face. There are
    // 1.6 per unit radius, at least 16; radius 15 gives 24.
    if (k.ridged) {
        const int ridges = std::max(16, static_cast<int>(std::lround(k.radius * 1.6)));
        for (int i = 0; i < ridges; ++i)
            radial_tick(cr, k.face, 360.0 * i / ridges, k.radius * 0.78, k.radius - 0.5,
                        std::max(1.0, k.radius / 16),
                        i % 2 == 0 ? shade(k.colour, 0.5) : shade(k.colour, 1.25));
    }
}

void push_button(cairo_t* cr, const Box& b, bool pressed, Colour cap) {
    // The corner is a quarter of the shorter side, capped at 3.
    const double corner = std::min(3.0, std::min(b.w, b.h) / 4);
    set_colour(cr, {22, 22, 24});
    rounded_rect(cr, b, corner);
    cairo_fill(cr);
    const double sink = pressed ? 1.5 : 0.5;
    // The face starts `sink` in from the top left and always ends 1 px short of the well's right
    // and bottom. Raised, 0.5 px of well shows at top and left; pressed, 1.5 px.
    const Box face{b.x + sink, b.y + sink, b.w - 1 - sink, b.h - 1 - sink};
    // Pressing darkens both ends of the cap's gradient by 0.55.
    const double light = pressed ? 0.55 : 1.0;
    rounded_rect(cr, face, corner);
    fill_vertical(cr, face, shade(cap, light * 1.35), shade(cap, light * 0.6));
    if (pressed) return;
    // The lit top edge of a raised cap.
    solid_rect(cr, {face.x + corner, face.y + 0.5, face.w - 2 * corner, 1}, shade(cap, 1.5));
}

void lamp(cairo_t* cr, Point c, double radius, Colour colour, bool lit) {
    // The bezel's radius is 1.4 times the lens's.
    fill_circle(cr, c, radius * 1.4, {22, 22, 24});
    if (!lit) {
        fill_circle(cr, c, radius, shade(colour, 70 / 255.0));
        return;
    }
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(c.x - radius * 0.3, c.y - radius * 0.35, 0, c.x, c.y, radius);
    // The centre stop is a fixed pale tint whatever `colour` is. With the focus offset up and
    // left, it makes the hot spot.
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.97, 0.80);
    add_stop(glow, 0.45, colour);
    add_stop(glow, 1, shade(colour, 0.75));
    fill_circle(cr, c, radius, glow);
}

void lit_key(cairo_t* cr, const Box& b, const std::string& text, double size, bool lit,
             Colour colour) {
    // The key is filled edge to edge. An unlit legend uses a fixed dim colour and ignores
    // `colour`.
    solid_rect(cr, b, kNearBlack);
    label(cr, text, b.centre(), size,
          {.colour = lit ? colour : Colour{52, 46, 40}, .font = Font::Condensed});
}

void legend_key(cairo_t* cr, const Box& b, const std::string& text, const KeyLook& look) {
    // The cap is always drawn raised. The header's promise that lit and unlit keys cover the same
    // pixels rests on this.
    push_button(cr, b, false, look.cap);
    // On the middle of the raised cap, whose shaded lower edge lifts it a little.
    const Point at{b.x + b.w / 2, b.y + b.h / 2 - 0.5};
    if (look.lit) {
        // The lamp behind the legend lights the cap round it.
        const Point ext = label_extent(cr, text, look.text_size, Font::Condensed);
        // The glow reaches 0.75 of the legend's larger extent. A 24 by 9 legend glows out to 18
        // px.
        const double reach = std::max(ext.x, ext.y) * 0.75;
        cairo_save(cr);
        // The clip keeps the glow inside the cap, 1.5 px in from the box. cairo_paint then fills
        // just that area with the gradient, from 45% alpha to clear.
        rounded_rect(cr, b.inset(1.5), std::min(2.0, std::min(b.w, b.h) / 4));
        cairo_clip(cr);
        cairo_pattern_t* glow = cairo_pattern_create_radial(at.x, at.y, 0, at.x, at.y, reach);
        const Colour c = look.legend;
        cairo_pattern_add_color_stop_rgba(glow, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        // Removes the clip before the legend is drawn over the glow.
        cairo_restore(cr);
    }
    label(cr, text, at, look.text_size, {.colour = look.legend, .font = Font::Condensed});
}

namespace {

// The colour moved `amount` (0 to 1) of the way towards white.
Colour towards_white(Colour c, double amount) {
    // Moves each channel the given fraction of its distance to 255, truncating. 100 at 0.55 gives
    // 100+85.25, which becomes 185.
    const auto channel = [amount](int v) { return static_cast<int>(v + (255 - v) * amount); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

}  // namespace

void indicator_bar(cairo_t* cr, const Box& b, Colour colour, bool lit) {
    // The corner is a third of the shorter side. The lens's corner is 1 smaller, but at least 0.5.
    const double corner = std::min(b.w, b.h) / 3;
    set_colour(cr, {20, 20, 22});
    rounded_rect(cr, b, corner);
    cairo_fill(cr);
    const Box lens = b.inset(1);
    rounded_rect(cr, lens, std::max(0.5, corner - 1));
    if (!lit) {
        // Both branches fill the same lens path, only with different gradients.
        fill_vertical(cr, lens, shade(colour, 0.18), shade(colour, 0.28));
        return;
    }
    // Lit, the lens runs from 55% towards white at its top down to the full colour.
    fill_vertical(cr, lens, towards_white(colour, 0.55), colour);
}

void square_lamp(cairo_t* cr, const Box& b, const std::string& letter, Colour colour, bool lit) {
    const double corner = std::min(b.w, b.h) * 0.18;
    set_colour(cr, {22, 22, 24});
    rounded_rect(cr, b, corner);
    cairo_fill(cr);
    // The lens is inset by 12% of the shorter side, at least 2 px. A 20 px lamp gives 2.4.
    const Box lens = b.inset(std::max(2.0, std::min(b.w, b.h) * 0.12));
    rounded_rect(cr, lens, corner * 0.6);
    if (lit) {
        const Point c = lens.centre();
        // The focus is up and to the left, and the outer radius is 0.75 of the lens's width.
        // cairo_fill then fills the rounded lens path set just before.
        cairo_pattern_t* glow = cairo_pattern_create_radial(c.x - lens.w * 0.15, c.y - lens.h * 0.2,
                                                            0, c.x, c.y, lens.w * 0.75);
        add_stop(glow, 0, towards_white(colour, 0.8));
        add_stop(glow, 0.5, colour);
        add_stop(glow, 1, shade(colour, 0.8));
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    } else {
        fill_vertical(cr, lens, shade(colour, 0.34), shade(colour, 0.2));
    }
    // The letter is 62% of the lens's height, set half a pixel low. Lit, it is a fixed dark
    // colour; unlit, a darker shade of `colour`.
    label(cr, letter, {lens.centre().x, lens.centre().y + 0.5}, lens.h * 0.62,
          {.colour = lit ? Colour{36, 32, 30} : shade(colour, 0.6)});
}

void drum_strip(Canvas& canvas, const std::vector<std::string>& texts, double text_size,
                double pitch) {
    cairo_t* cr = canvas.cr();
    const int cells = static_cast<int>(texts.size());
    // An empty list also throws, since zero cells cannot divide the height.
    if (cells == 0 || canvas.height() % cells != 0)
        throw std::runtime_error("a drum strip of " + std::to_string(canvas.height()) +
                                 " pixels cannot hold " + std::to_string(cells) + " equal cells");
    // After the divisibility check, the integer division is exact: 200 px over 10 texts gives
    // cells of 20.
    const double cell = canvas.height() / cells, width = canvas.width();
    for (int k = 0; k < cells; ++k) {
        const double top = k * cell;
        cairo_pattern_t* drum = cairo_pattern_create_linear(0, top, 0, top + cell);
        cairo_pattern_add_color_stop_rgb(drum, 0, 0.08, 0.08, 0.08);
        cairo_pattern_add_color_stop_rgb(drum, 0.5, 0.21, 0.21, 0.22);
        cairo_pattern_add_color_stop_rgb(drum, 1, 0.08, 0.08, 0.08);
        cairo_set_source(cr, drum);
        cairo_rectangle(cr, 0, top, width, cell);
        cairo_fill(cr);
        cairo_pattern_destroy(drum);
        const double middle = top + cell / 2;
        const TextStyle digits{.font = Font::Condensed};
        // With no positive pitch, the whole text is centred in the cell.
        if (pitch <= 0) {
            label(cr, texts[k], {width / 2, middle}, text_size, digits);
            continue;
        }
        // Character i is centred at width - (n - i - 0.5)*pitch. With width 30 and pitch 8, "12"
        // puts '1' at 18 and '2' at 26, and "5" alone lands at 26, under the '2'.
        const auto n = static_cast<double>(texts[k].size());
        for (std::size_t i = 0; i < texts[k].size(); ++i)
            label(cr, texts[k].substr(i, 1), {width - (n - i - 0.5) * pitch, middle}, text_size,
                  digits);
    }
}

std::vector<std::string> drum_numbers(int first, int last, int lead) {
    std::vector<std::string> out;
    // first > last gives an empty list, which drum_strip rejects. (0, 9, 10) gives "10" to "19".
    for (int v = first; v <= last; ++v) out.push_back(std::to_string(lead + v));
    return out;
}

void counter_wheel(Canvas& canvas, double text_size, WheelColours colours) {
    cairo_t* cr = canvas.cr();
    constexpr int kDigits = 10;
    // Unlike drum_strip, the cell height here is fractional and unchecked. Cell 3 of a 227 px
    // strip starts at 68.1.
    const double cell = canvas.height() / static_cast<double>(kDigits), width = canvas.width();
    for (int k = 0; k < kDigits; ++k) {
        const double top = k * cell;
        cairo_pattern_t* drum = cairo_pattern_create_linear(0, top, 0, top + cell);
        // The edge stops are the drum colour shaded by 0.55, so each cell darkens towards its top
        // and bottom.
        add_stop(drum, 0, shade(colours.drum, 0.55));
        add_stop(drum, 0.5, colours.drum);
        add_stop(drum, 1, shade(colours.drum, 0.55));
        cairo_set_source(cr, drum);
        cairo_rectangle(cr, 0, top, width, cell);
        cairo_fill(cr);
        cairo_pattern_destroy(drum);
        label(cr, std::to_string(k), {width / 2, top + cell / 2}, text_size,
              {.colour = colours.ink, .font = Font::Condensed});
    }
}

void strip_window(Canvas& canvas, int frame) {
    solid_rect(canvas.cr(), canvas.box(), {34, 34, 36});
    // The frame colour covers the whole canvas, and the opening is painted over it `frame` pixels
    // in.
    solid_rect(canvas.cr(), canvas.box().inset(frame), kOpening);
}

void striped_flag(Canvas& canvas, const std::string& letters) {
    cairo_t* cr = canvas.cr();
    // Inset half a pixel, the 1 px outline stroked later along this box stays on the canvas.
    const Box flag = canvas.box().inset(0.5);
    // Red with white bands at 45 degrees, `stripe` pixels wide.
    const double stripe = 5;
    // The clip trims the stripes, which start and end beyond the flag, to its rectangle.
    cairo_save(cr);
    cairo_rectangle(cr, flag.x, flag.y, flag.w, flag.h);
    cairo_clip(cr);
    set_colour(cr, kFlagRed);
    cairo_paint(cr);
    set_colour(cr, kWhite);
    // Each white band runs from s at the bottom to s + h at the top. That is a 45-degree slant,
    // since the run equals the height. Bands repeat every 2*stripe, giving 5 px of white and 5 of
    // red. Starting at x - h covers the bands that enter from the left.
    for (double s = flag.x - flag.h; s < flag.right() + flag.h; s += 2 * stripe) {
        cairo_move_to(cr, s, flag.bottom());
        cairo_line_to(cr, s + flag.h, flag.y);
        cairo_line_to(cr, s + flag.h + stripe, flag.y);
        cairo_line_to(cr, s + stripe, flag.bottom());
        cairo_close_path(cr);
    }
    // All the bands are filled at once.
    cairo_fill(cr);
    cairo_restore(cr);
    set_colour(cr, {20, 20, 20});
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, flag.x, flag.y, flag.w, flag.h);
    cairo_stroke(cr);

    // The letters on a white plate across the middle, or one a line down a tall flag.
    const bool stacked = canvas.height() >= 2 * canvas.width();
    const Point c = canvas.centre();
    // Each letter gets (height - 8)/count, at most 20. A 100 px flag with 4 letters gets 23,
    // capped at 20.
    const double line = stacked ? std::min(20.0, (canvas.height() - 8.0) / letters.size()) : 0;
    // Stacked, the plate is the letters' total height plus 4, centred, 3 px in from the sides.
    // Otherwise it is a 17 px band 2 px in from the sides.
    const Box plate = stacked ? Box{3, c.y - (line * letters.size() + 4) / 2, canvas.width() - 6.0,
                                    line * letters.size() + 4}
                              : Box{2, c.y - 8.5, canvas.width() - 4.0, 17};
    solid_rect(cr, plate, kWhite);
    const TextStyle ink{.colour = {20, 20, 20}, .font = Font::Condensed};
    if (!stacked) {
        label(cr, letters, c, 13, ink);
        return;
    }
    for (std::size_t i = 0; i < letters.size(); ++i)
        label(cr, letters.substr(i, 1), {c.x, plate.y + 2 + line * (i + 0.5)}, line * 0.85, ink);
}

void vertical_scale(cairo_t* cr, const Box& b, const std::vector<ScaleLine>& lines,
                    double text_size, Edge edge, Colour face, Colour ink) {
    solid_rect(cr, b, face);
    for (const ScaleLine& line : lines) {
        // Long marks take 30% of the width and short ones 20%. They start at the left edge, or end
        // at the right one.
        const double length = b.w * (line.long_mark ? 0.3 : 0.2);
        const double x = edge == Edge::Left ? b.x : b.right() - length;
        const double height = line.long_mark ? 2 : 1;
        // Rounding the top to a whole pixel keeps the marks crisp. A long mark at y 10.3 starts at
        // round(9.3) = 9.
        solid_rect(cr, {x, std::round(line.y - height / 2), length, height}, ink);
        if (line.label.empty()) continue;
        // Beside the mark, centred in the rest of the scale's width.
        const double rest = b.w - length;
        // The label is centred in the width the mark leaves. With b.w 40 and a long mark, the rest
        // is 28, so the centre is b.x+26 for Edge::Left and b.x+14 for Edge::Right.
        const double centre = edge == Edge::Left ? b.x + length + rest / 2 : b.x + rest / 2;
        label(cr, line.label, {centre, line.y}, text_size,
              {.colour = ink, .font = Font::Condensed});
    }
}

void frame_pointer(cairo_t* cr, const Box& b, Colour colour) {
    // Each bar is a sixth of the height, rounded, at least 2. A 30 px box gives 5.
    const double bar = std::max(2.0, std::round(b.h / 6));
    solid_rect(cr, {b.x, b.y, b.w, bar}, colour);
    solid_rect(cr, {b.x, b.bottom() - bar, b.w, bar}, colour);
    solid_rect(cr, {b.x, b.y, bar, b.h}, colour);
    solid_rect(cr, {b.right() - bar, b.y, bar, b.h}, colour);
    // The notches, small, pointing in at mid-height from both sides.
    const double middle = b.centre().y;
    // Each notch reaches 3 px past the bar and is 6 px tall. Both triangles are added to the path
    // and filled together.
    const double depth = bar + 3;
    for (const auto& [side, tip] : {std::pair{b.x, b.x + depth}, {b.right(), b.right() - depth}}) {
        cairo_move_to(cr, side, middle - 3);
        cairo_line_to(cr, tip, middle);
        cairo_line_to(cr, side, middle + 3);
        cairo_close_path(cr);
    }
    set_colour(cr, colour);
    cairo_fill(cr);
}

void click_pad(cairo_t* cr, const Box& b) {
    // The corner is a fifth of the shorter side, capped at 4.
    const double corner = std::min(4.0, std::min(b.w, b.h) / 5);
    set_colour(cr, {64, 64, 68});
    rounded_rect(cr, b, corner);
    cairo_fill(cr);
    // The near-black layer starts 1 px down and right but keeps the right and bottom edges,
    // leaving a light edge at the top left.
    rounded_rect(cr, {b.x + 1, b.y + 1, b.w - 1, b.h - 1}, corner);
    set_colour(cr, {4, 4, 5});
    cairo_fill(cr);
    // The pad's top is 1.5 px in, with the corner reduced by 1.
    rounded_rect(cr, b.inset(1.5), corner - 1);
    set_colour(cr, kNearBlack);
    cairo_fill(cr);
}

void face_plate(Canvas& canvas, double screw_inset) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // The corner is a tenth of the shorter side, capped at 8.
    const double corner = std::min(8.0, std::min(w, h) / 10.0);
    // The lit top edge and the shaded bottom edge are the plate drawn twice, offset.
    set_colour(cr, {104, 105, 110});
    // The same two-layer trick as switch_plate: a light plate 1 px short and a dark one 1 px
    // lower, giving a lit top row and a shaded bottom row.
    rounded_rect(cr, {0, 0, w, h - 1}, corner);
    cairo_fill(cr);
    set_colour(cr, {28, 28, 30});
    rounded_rect(cr, {0, 1, w, h - 1}, corner);
    cairo_fill(cr);
    const Box face{1, 1, w - 2, h - 3};
    rounded_rect(cr, face, corner - 1);
    fill_vertical(cr, face, {66, 67, 71}, kRadioGrey);
    // The screw radius follows the inset, at least 2.5. An inset of 11 gives 5.
    const double r = std::max(2.5, screw_inset / 2.2);
    for (const Point at :
         {Point{screw_inset, screw_inset}, Point{w - screw_inset, screw_inset},
          Point{screw_inset, h - screw_inset}, Point{w - screw_inset, h - screw_inset}})
        screw(cr, at, r);
}

void screw(cairo_t* cr, Point at, double radius) {
    // The shadow disc is offset 0.6 px down and right.
    fill_circle(cr, {at.x + 0.6, at.y + 0.6}, radius, {30, 30, 32});
    cairo_pattern_t* head =
        cairo_pattern_create_radial(at.x - radius / 3, at.y - radius / 3, 0, at.x, at.y, radius);
    cairo_pattern_add_color_stop_rgb(head, 0, 0.72, 0.72, 0.74);
    cairo_pattern_add_color_stop_rgb(head, 1, 0.36, 0.36, 0.38);
    fill_circle(cr, at, radius, head);
    // The slot, at a slant.
    radial_tick(cr, at, -20, -radius * 0.75, radius * 0.75, std::max(0.8, radius / 3.5),
                {34, 34, 36});
}

void recess(cairo_t* cr, const Box& b) {
    set_colour(cr, {26, 26, 28});
    // Dark covers x-2 to x+w+1, light x-1 to x+w+2, and black x-1 to x+w+1. What is left is a dark
    // line on the top and left and a light line on the bottom and right, round a black area 1 px
    // larger than b.
    cairo_rectangle(cr, b.x - 2, b.y - 2, b.w + 3, b.h + 3);
    cairo_fill(cr);
    set_colour(cr, {100, 101, 106});
    cairo_rectangle(cr, b.x - 1, b.y - 1, b.w + 3, b.h + 3);
    cairo_fill(cr);
    set_colour(cr, kNearBlack);
    cairo_rectangle(cr, b.x - 1, b.y - 1, b.w + 2, b.h + 2);
    cairo_fill(cr);
}

void instrument_case(cairo_t* cr, const Box& b, double corner) {
    // The path is the box inset by half a pixel, with the corner reduced to match. fill_vertical
    // fills it, given the whole box.
    rounded_rect(cr, b.inset(0.5), corner - 0.5);
    fill_vertical(cr, b, {56, 56, 59}, {33, 33, 36});
}

}  // namespace art
