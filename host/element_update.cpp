#include "element_update.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "call_site.h"
#include "conversions.h"
#include "element_view.h"
#include "tree_walk.h"
#include "variables.h"

namespace host {

namespace {

// The image an icon shows for a value: the truncated index when it names one of its images,
// otherwise none (-1, NaN and indexes outside the icon's images alike).
int icon_index(double value, std::uint32_t count) {
    if (!(value >= 0) || !(value < static_cast<double>(count))) return -1;
    return truncate_to_i32(value);
}

// The image a stepping icon shows next: one image from `shown` toward `target`. It shows its
// target at once at its first update (as a rate-limited needle does), when the target names no
// image, and when it showed none before, since there is no image to step from.
int step_toward(int shown, int target, bool first) {
    if (first || target < 0 || shown < 0 || shown == target) return target;
    return shown + (target > shown ? 1 : -1);
}

// A variable record's value as the host delivered it, for an element without a callback.
double raw_value(const MODULE_VAR& var) {
    if (var.id == 0) return 0;
    return Variables::delivered_as_integer(var.id) ? var_int32(var.var_value)
                                                   : var_float64(var.var_value);
}

// What an element shows for one of its variables: its callback's result, or the raw variable
// when it has no callback.
template <class Element>
double shown(Element* element, double(FSAPI* callback)(Element*), const MODULE_VAR& var) {
    return callback ? callback(element) : raw_value(var);
}

// Bit for bit, so that a NaN that stays a NaN is no change.
bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct XY {
    double x, y;
};

// What an element with an x and a y variable shows for them: both callbacks called after both
// variables were resolved, so each callback sees both variables' current values.
template <class Element>
XY shown_xy(Element* element) {
    return {shown(element, element->update_x_cb, element->source_var_x),
            shown(element, element->update_y_cb, element->source_var_y)};
}

}  // namespace

double pixel_offset(double value, double scale) {
    const double offset = value * scale;
    if (std::isnan(offset)) return 0;
    return clamp_value(offset, -kMaxPixelOffset, kMaxPixelOffset);
}

std::optional<std::pair<int, int>> highlighted_characters(const ELEMENT_STRING& element,
                                                          std::int32_t selection) {
    if (element.highlight_list == nullptr || selection == 0 || element.char_count == 0)
        return std::nullopt;
    const int last_char = static_cast<int>(element.char_count) - 1;
    for (const HIGHLIGHT_RECORD* r = element.highlight_list;
         r->id != 0 || r->first != 0 || r->last != 0; ++r) {
        if (r->id != selection) continue;
        const int first = std::max(r->first, 0);
        const int last = std::min(r->last, last_char);
        if (first > last) return std::nullopt;
        return std::pair{first, last};
    }
    return std::nullopt;
}

std::vector<ElementState> element_states(ELEMENT_LIST roots) {
    std::vector<ElementState> out;
    const bool walked = walk_element_tree(roots, [&out](ELEMENT_HEADER* element, int depth) {
        ElementState state{.element = element, .depth = depth};
        if (element->type == ELEMENT_TYPE_STRING) {
            auto* s = reinterpret_cast<ELEMENT_STRING*>(element);
            state.text.assign(static_cast<std::size_t>(s->char_count) + 1, '\0');
        } else if (element->type == ELEMENT_TYPE_NEEDLE) {
            auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(element);
            if (n->nonlinearity != nullptr && n->nonlinearity_count > 0)
                state.scale.emplace(element->position, n->nonlinearity, n->nonlinearity_count);
        }
        state.counted_text = state.text;
        out.push_back(std::move(state));
    });
    if (!walked) throw HostError("element tree deeper or larger than the host draws");
    return out;
}

namespace {

// Sets a field of the element's picture; true when that changed it.
bool assign(double& field, double value) {
    const bool changed = !same(field, value);
    field = value;
    return changed;
}

[[gnu::always_inline]] inline bool update_one(ElementState& state, const SimulatedState& sim) {
    ELEMENT_HEADER* e = state.element;
    const FAILURE_ACTION failure = sim.failure_action(e->failure);
    bool changed = failure != state.failure || !state.drawn_once;
    state.failure = failure;
    if (state.failure == FAIL_ACTION_FREEZE && state.drawn_once) return changed;
    const bool zero = state.failure == FAIL_ACTION_ZERO;
    // Every variable the element reads is resolved before any of its callbacks runs.
    for (MODULE_VAR* var : element_vars(*e)) sim.resolve(*var, zero);

    switch (e->type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            break;
        case ELEMENT_TYPE_NEEDLE: {
            auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
            state.value = shown(n, n->update_cb, n->source_var);
            double target = state.scale ? state.scale->angle_for(state.value, state.scale_segment)
                                        : state.value;
            if (!std::isfinite(target)) target = 0;
            const double limit = n->max_degrees_per_tick;
            const double angle =
                !state.drawn_once || !(limit > 0)
                    ? target
                    : state.angle + clamp_value(target - state.angle, -limit, limit);
            changed |= assign(state.angle, angle);
            break;
        }
        case ELEMENT_TYPE_STRING: {
            auto* s = reinterpret_cast<ELEMENT_STRING*>(e);
            s->string = state.text.data();
            state.value = shown(s, s->update_cb, s->source_var[0]);
            state.text.back() = '\0';  // the text never runs past the buffer, whatever was written
            break;                     // the text is compared by recount_elements
        }
        case ELEMENT_TYPE_SLIDER: {
            auto* s = reinterpret_cast<ELEMENT_SLIDER*>(e);
            const XY v = shown_xy(s);
            changed |= assign(state.x, pixel_offset(v.x, s->scale_x));
            changed |= assign(state.y, pixel_offset(v.y, s->scale_y));
            state.value = (s->update_y_cb || s->source_var_y.id != 0) ? v.y : v.x;
            break;
        }
        case ELEMENT_TYPE_ICON: {
            auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
            changed |= assign(state.value, shown(i, i->update_cb, i->source_var));
            const int target = icon_index(state.value, i->num_icons);
            const int index = i->switch_type == ICON_SWITCH_TYPE_STEP_TO_USING_RANGE
                                  ? step_toward(state.image_index, target, !state.drawn_once)
                                  : target;
            changed |= index != state.image_index;
            state.image_index = index;
            break;
        }
        case ELEMENT_TYPE_MOVING_IMAGE: {
            auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
            const XY v = shown_xy(m);
            changed |= assign(state.x, clamp_value(v.x, m->min_x, m->max_x));
            changed |= assign(state.y, clamp_value(v.y, m->min_y, m->max_y));
            state.value = v.y;
            break;
        }
        case ELEMENT_TYPE_SPRITE: {
            auto* s = reinterpret_cast<ELEMENT_SPRITE*>(e);
            const XY v = shown_xy(s);
            const double v0 = shown(s, s->update_0_cb, s->source_var_0);
            changed |= assign(state.x, pixel_offset(v.x, s->scale_x));
            changed |= assign(state.y, pixel_offset(v.y, s->scale_y));
            changed |= assign(state.rotation, v0 * s->scale_0);
            state.value = v0;
            break;
        }
    }
    state.drawn_once = true;
    return changed;
}

// Counts a string's text anew; true when it changed.
bool recount_text(const ElementState& state) {
    // Texts are a few characters: compared in place rather than through a library call.
    const std::size_t n = state.text.size();
    if (n == 0 || n != state.counted_text.size()) return false;
    char* counted = state.counted_text.data();
    const char* text = state.text.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == counted[i]) continue;
        std::memcpy(counted + i, text + i, n - i);
        return true;
    }
    return false;
}

}  // namespace

bool update_element(ElementState& state, const SimulatedState& sim) {
    return update_one(state, sim);
}

bool recount_elements(const std::vector<ElementState>& states) {
    bool changed = false;
    for (const ElementState& state : states) {
        const bool hidden = state.hidden();
        changed |= hidden != state.counted_hidden;
        state.counted_hidden = hidden;
        if (state.element->type == ELEMENT_TYPE_STRING) changed |= recount_text(state);
    }
    return changed;
}

bool update_elements(std::vector<ElementState>& states, const SimulatedState& sim) {
    bool changed = false;
    int number = 0;
    for (ElementState& state : states) {
        CallMark::element(number++);
        changed |= update_one(state, sim);
    }
    return changed;
}

}  // namespace host
