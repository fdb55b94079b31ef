#include "mouse.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "host.h"
#include "tree_walk.h"

namespace host {

namespace {

// In 64 bits: a box's far edge may lie beyond the ints.
bool contains(const MouseVisit& v, int x, int y) {
    return x >= v.origin.x && x < std::int64_t{v.origin.x} + v.w && y >= v.origin.y &&
           y < std::int64_t{v.origin.y} + v.h;
}

// b - a, held to the ints: a drag may end far from the area it started in.
std::int32_t offset(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{b} - a, INT32_MIN, INT32_MAX));
}

// Whether the action repeats at this hold (counted from 1) of a press held still.
bool repeats_now(const PressRepeat& repeat, int hold) {
    const int every = std::max(repeat.every, 1);
    return hold >= repeat.first && (hold - repeat.first) % every == 0;
}

}  // namespace

// The distance times the step is at most (2^32 - 1) x (2^31 - 1), within 64 bits for any ints.
int along(int a, int b, int step, int steps) {
    return static_cast<int>(a + (std::int64_t{b} - a) * step / steps);
}

bool mouse_list_formed(const MOUSERECT* list) {
    return walk_mouse_tree(list, [](const MouseVisit&) {});
}

std::optional<MouseHit> area_at(const MOUSERECT* list, int x, int y) {
    std::optional<MouseHit> hit;
    walk_mouse_tree(list, [&](const MouseVisit& v) {
        if (!hit && v.rect->rect_type == MOUSE_RECT_CHILD && contains(v, x, y))
            hit = MouseHit{v.rect, v.origin};
    });
    return hit;
}

std::optional<HelpInfo> help_in(const MOUSERECT* list, int x, int y) {
    // By depth, for each open group: whether the point lies in it and in every group around it,
    // and its help so far. Depth 0 stands for the whole gauge, outside every group.
    struct Open {
        bool contains = false;
        HelpInfo help;
    };
    std::array<Open, kMaxMouseDepth + 1> open{};
    open[0].contains = true;
    std::optional<HelpInfo> best;
    int best_depth = 0;
    walk_mouse_tree(list, [&](const MouseVisit& v) {
        const MOUSERECT& r = *v.rect;
        switch (r.rect_type) {
            case MOUSE_RECT_PARENT: {
                const bool whole = r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0;
                open[v.depth + 1] = {open[v.depth].contains && (whole || contains(v, x, y)),
                                     {r.help_id, {}}};
                break;
            }
            case MOUSE_RECT_USER:
                if (v.group != nullptr)
                    open[v.depth].help.tooltip = r.mouse_function.text ? r.mouse_function.text : "";
                break;
            case MOUSE_RECT_END_PARENT: {
                // A group closes after the groups inside it, so a deeper group that already
                // gave help keeps it.
                const Open& done = open[v.depth + 1];
                const bool has_help = done.help.help_id != 0 || !done.help.tooltip.empty();
                if (done.contains && has_help && (!best || v.depth >= best_depth)) {
                    best = done.help;
                    best_depth = v.depth;
                }
                break;
            }
            default:
                break;
        }
    });
    return best;
}

std::vector<MouseArea> mouse_areas(const MOUSERECT* list, int width, int height) {
    std::vector<MouseArea> out;
    // The groups open at each record, outermost first; each area's chain of groups; each
    // group's help, its tooltip coming in a later record of the group.
    std::vector<const MOUSERECT*> open;
    std::vector<std::vector<const MOUSERECT*>> chains;
    std::map<const MOUSERECT*, HelpInfo> group_help;
    walk_mouse_tree(list, [&](const MouseVisit& v) {
        const MOUSERECT& r = *v.rect;
        switch (r.rect_type) {
            case MOUSE_RECT_PARENT:
                open.push_back(&r);
                group_help[&r].help_id = r.help_id;
                break;
            case MOUSE_RECT_END_PARENT:
                if (!open.empty()) open.pop_back();
                break;
            case MOUSE_RECT_USER:
                if (v.group != nullptr)
                    group_help[v.group].tooltip =
                        r.mouse_function.text ? r.mouse_function.text : "";
                break;
            case MOUSE_RECT_CHILD:
                out.push_back({&r, v.origin, v.w, v.h, {}, false, false});
                chains.push_back(open);
                break;
            default:
                break;
        }
    });
    // In 64 bits: a box's far edge may lie beyond the ints.
    const auto right = [](const MouseArea& a) { return std::int64_t{a.origin.x} + a.w; };
    const auto bottom = [](const MouseArea& a) { return std::int64_t{a.origin.y} + a.h; };
    for (std::size_t i = 0; i < out.size(); ++i) {
        MouseArea& a = out[i];
        for (auto g = chains[i].rbegin(); g != chains[i].rend(); ++g) {
            const HelpInfo& help = group_help[*g];
            if (help.help_id != 0 || !help.tooltip.empty()) {
                a.help = help;
                break;
            }
        }
        a.outside = a.origin.x < 0 || a.origin.y < 0 || right(a) > width || bottom(a) > height;
        for (std::size_t j = 0; j < out.size(); ++j) {
            const MouseArea& b = out[j];
            if (j != i && a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.origin.x < right(b) &&
                b.origin.x < right(a) && a.origin.y < bottom(b) && b.origin.y < bottom(a))
                a.overlaps = true;
        }
    }
    return out;
}

const char* cursor_name(CURSOR_TYPE cursor) {
    switch (cursor) {
        case CURSOR_NONE:
            return "none";
        case CURSOR_UPARROW:
            return "up";
        case CURSOR_DOWNARROW:
            return "down";
        case CURSOR_HAND:
            return "hand";
    }
    return nullptr;
}

std::vector<std::string> mouse_flag_names(std::uint32_t flags) {
    std::vector<std::string> out;
    for (const auto& [bit, name] :
         {std::pair{MOUSE_LEFTSINGLE, "left"}, std::pair{MOUSE_DOWN_REPEAT, "repeat"},
          std::pair{MOUSE_LEFTDRAG, "drag"}}) {
        if ((flags & bit) != 0) out.emplace_back(name);
        flags &= ~bit;
    }
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1)
        if ((flags & bit) != 0) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%08X", bit);
            out.emplace_back(text);
        }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The host's mouse: clicks and drags on a placed gauge
// ---------------------------------------------------------------------------------------------

std::optional<MouseHit> Host::hit_test(const Gauge& gauge, int x, int y) const {
    return area_at(gauge.header_->mouse_rect, x, y);
}

std::optional<HelpInfo> Host::help_at(const Gauge& gauge, int x, int y) const {
    return help_in(gauge.header_->mouse_rect, x, y);
}

// An area's action: its key event with value 0, then its callback with the point relative to the
// area's top-left corner.
std::optional<BOOL> Host::act(const Gauge& gauge, const MouseHit& hit, PIXPOINT point,
                              std::uint32_t flags) {
    const MOUSERECT& area = *hit.area;
    Calling calling(state_, gauge);
    if (area.event_id != 0) state_.key_event(area.event_id, 0);
    if (area.mouse_function.callback == nullptr) return std::nullopt;
    PIXPOINT relative{offset(hit.origin.x, point.x), offset(hit.origin.y, point.y)};
    BOOL result;
    {
        CallScope scope(*this, site(gauge, "mouse callback"));
        result = area.mouse_function.callback(&relative, flags);
    }
    module_code_ran(*gauge.module_);
    return result;
}

// The one place a press acts, repeats and is logged: press() acts at the point pressed,
// held_report() answers each report while the button is down, release() logs the click. click(),
// hold() and the drags only say which reports come when.

Host::Press Host::press(Gauge& gauge, int x, int y, PressRepeat repeat) {
    Press press{&gauge, hit_test(gauge, x, y),
                {x, y}, {gauge.alias_, x, y, false, std::nullopt},
                repeat, 0};
    if (press.hit) {
        press.record.hit = true;
        press.record.result = act(gauge, *press.hit, {x, y}, MOUSE_LEFTSINGLE);
    }
    return press;
}

void Host::held_report(Press& press, std::optional<PIXPOINT> moved_to) {
    if (!press.hit) return;
    const std::uint32_t flags = press.hit->area->mouse_flags;
    std::optional<BOOL> result;
    if (moved_to) {
        if ((flags & MOUSE_LEFTDRAG) == 0) return;
        press.last = *moved_to;
        result = act(*press.gauge, *press.hit, press.last, MOUSE_LEFTDRAG);
    } else if ((flags & MOUSE_DOWN_REPEAT) != 0 && repeats_now(press.repeat, ++press.still)) {
        result = act(*press.gauge, *press.hit, {press.record.x, press.record.y}, MOUSE_LEFTSINGLE);
    }
    if (result) press.record.result = result;
}

ClickRecord Host::release(Press& press) {
    state_.click(press.record);
    return press.record;
}

ClickRecord Host::click(Gauge& gauge, int x, int y, int hold_steps) {
    Press held = press(gauge, x, y);
    for (int step = 0; step < hold_steps; ++step) {
        update(1);
        held_report(held, std::nullopt);
    }
    return release(held);
}

// A move counts only over an area that takes drags; elsewhere the pointer is held still.
void Host::hold(Press& press, int x, int y) {
    const bool moved = x != press.last.x || y != press.last.y;
    const bool drags = press.hit && (press.hit->area->mouse_flags & MOUSE_LEFTDRAG) != 0;
    held_report(press, moved && drags ? std::optional<PIXPOINT>(PIXPOINT{x, y}) : std::nullopt);
}

ClickRecord Host::drag_reports(Gauge& gauge, PIXPOINT at, std::size_t reports,
                               const std::function<PIXPOINT(std::size_t)>& point_at) {
    Press held = press(gauge, at.x, at.y);
    for (std::size_t report = 1; report <= reports; ++report) {
        update(1);
        held_report(held, point_at(report));
    }
    return release(held);
}

ClickRecord Host::drag(Gauge& gauge, int x0, int y0, int x1, int y1, int steps) {
    return drag_reports(gauge, {x0, y0}, static_cast<std::size_t>(std::max(steps, 0)),
                        [&](std::size_t step) {
                            const int s = static_cast<int>(step);
                            return PIXPOINT{along(x0, x1, s, steps), along(y0, y1, s, steps)};
                        });
}

ClickRecord Host::drag(Gauge& gauge, std::span<const PIXPOINT> path) {
    if (path.empty()) throw HostError("a drag needs at least the point it is pressed at");
    return drag_reports(gauge, path.front(), path.size() - 1,
                        [&](std::size_t report) { return path[report]; });
}

}  // namespace host
