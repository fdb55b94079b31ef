// Gauge families: one data row makes a whole gauge (element records, mouse tree and header).
//
// A module declares each gauge as a constexpr row and lists `&plain_switch<row>` or
// `&window_gauge<row>` in its Linkage; the records are instantiated once per row, inside the
// module that names it.
//
// - Plain switch: a transparent frame with a two-image icon that shows a token (image 0 while
//   it is 0, image 1 while it is 1) and one key-event area over the switch. No module code.
// - Window gauge: one static image and up to three areas, each calling a window callback of
//   behaviours.h (window_toggle_click<N>, window_calls_click<...>); a window gauge without areas
//   has no mouse tree and does its window calls from its gauge callback.
#pragma once

#include <array>
#include <cstdint>

#include "behaviours.h"
#include "element_rows.h"
#include "module_contract.h"

struct PlainSwitch {
    const char* name;
    std::uint32_t size_mm;
    std::int32_t frame;   // the transparent frame
    std::int32_t images;  // the first of the icon's two images (off, on)
    std::uint32_t token;
    PIXPOINT area;  // width and height of the click area at (0, 0)
    std::uint32_t key_event;
    std::uint32_t help_id;
};

// clang-format off
template <const PlainSwitch& S>
inline ELEMENT_ICON plain_switch_icon =
    icon({S.images, {0, 0}, gauge_table::T | gauge_table::E, gauge_table::none, S.token, nullptr, 2});
template <const PlainSwitch& S>
inline ELEMENT_STATIC_IMAGE plain_switch_frame =
    static_image({S.frame, {0, 0}, gauge_table::T, gauge_table::none}, elements<plain_switch_icon<S>>);
// clang-format on

template <const PlainSwitch& S>
inline constexpr MOUSERECT plain_switch_mouse[] = {
    mouse_group(0, 0, 0, 0, S.help_id),
    mouse_key_area(0, 0, S.area.x, S.area.y, CURSOR_HAND, MOUSE_LEFTSINGLE, S.key_event),
    mouse_end_group(),
    mouse_end_of_list(),
};

template <const PlainSwitch& S>
inline GAUGEHDR plain_switch = gauge_header(S.name, elements<plain_switch_frame<S>>, S.size_mm,
                                            plain_switch_mouse<S>);

// One click area of a window gauge: its box and the window callback it calls.
struct WindowArea {
    std::int32_t x, y, w, h;
    MOUSE_FUNCTION click;
};

inline constexpr int kMaxWindowAreas = 3;

struct WindowGauge {
    const char* name;
    std::uint32_t size_mm;
    std::int32_t image;
    WindowArea areas[kMaxWindowAreas];  // in mouse-tree order; unused entries are left 0 x 0
    GaugeCallback callback = nullptr;

    // The box tells a used entry: comparing a function's address is not a constant expression
    // in every build (sanitized builds keep null checks on addresses).
    static constexpr bool used(const WindowArea& a) { return a.w > 0 && a.h > 0; }
    constexpr bool has_areas() const {
        for (const WindowArea& a : areas)
            if (used(a)) return true;
        return false;
    }
};

// A single window toggle: one 49 x 49 area at (0, 0) that toggles window Ident.
template <std::uint32_t Ident>
constexpr WindowGauge single_toggle(const char* name, std::uint32_t size_mm, std::int32_t image) {
    return {name, size_mm, image, {{0, 0, 49, 49, window_toggle_click<Ident>}}};
}

// The mouse tree of a window gauge: one group over the whole gauge (no help id) holding its
// areas, each with the hand cursor and a left click. Records after the end of the list are
// padding the host never reads.
constexpr std::array<MOUSERECT, kMaxWindowAreas + 3> window_gauge_mouse_tree(const WindowGauge& g) {
    std::array<MOUSERECT, kMaxWindowAreas + 3> tree{};
    std::size_t n = 0;
    tree[n++] = mouse_group(0, 0, 0, 0, 0);
    for (const WindowArea& a : g.areas)
        if (WindowGauge::used(a))
            tree[n++] = mouse_area(a.x, a.y, a.w, a.h, CURSOR_HAND, MOUSE_LEFTSINGLE, a.click);
    tree[n++] = mouse_end_group();
    while (n < tree.size()) tree[n++] = mouse_end_of_list();
    return tree;
}

template <const WindowGauge& G>
inline ELEMENT_STATIC_IMAGE window_gauge_face = static_image({.image = G.image,
                                                              .flags = gauge_table::T});

template <const WindowGauge& G>
inline constexpr std::array<MOUSERECT, kMaxWindowAreas + 3> window_gauge_mouse =
    window_gauge_mouse_tree(G);

template <const WindowGauge& G>
inline GAUGEHDR window_gauge = gauge_header(G.name, elements<window_gauge_face<G>>, G.size_mm,
                                            G.has_areas() ? window_gauge_mouse<G>.data() : nullptr,
                                            G.callback);
