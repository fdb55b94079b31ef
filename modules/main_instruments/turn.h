// "Turn", the turn coordinator: its callbacks and rows, shared by every module that carries the
// gauge. turn_callbacks.cpp holds the callbacks, which keep no statics; a module links the rows
// into its own records (turn_gauge.cpp for Tarvic0), and a variant copies a row and changes what
// differs (positions, the table).
//
// Shows:   on a face marked TURN COORDINATOR, 2 MIN., NO PITCH INFORMATION, with L and R
//          standard-rate marks: an aircraft symbol banking with the rate of turn (on the marks at
//          -546 and 546, stopping at -900 and 900); the inclinometer ball, sliding sideways with
//          the ball position and rising one pixel for every nine sideways, as in a curved tube;
//          a flag window showing a red OFF flag while the indication token 279 is 1.
// Reads:   token 70, the rate of turn in the host's unit; token 69, the ball position; token
//          279, an integer indication (0: empty window, 1: OFF flag).
// State:   none.
#pragma once

#include <cstdint>

#include "element_rows.h"

inline constexpr std::uint32_t TOKEN_TURN_BALL = 69;   // ball position
inline constexpr std::uint32_t TOKEN_TURN_RATE = 70;   // the host's unit; 546 is standard rate
inline constexpr std::uint32_t TOKEN_TURN_FLAG = 279;  // integer: 1 shows the OFF flag

// Token 70 clamped to the table's -900..900 (NaN gives -900).
double FSAPI turn_rate_needle(ELEMENT_NEEDLE* element);

// The ball's rise: minus the absolute value of 0.0625 times the ball position (token 69, the
// slider's y variable), in pixels with the y scale 1; never positive. The host moves the ball
// sideways by 0.5625 times the same value, so it rises one pixel for every nine sideways.
double FSAPI turn_ball_height(ELEMENT_SLIDER* element);

// Token 279 as the host delivers it, a 32-bit integer: image 0 (empty window) or 1 (OFF flag).
double FSAPI turn_flag(ELEMENT_ICON* element);

// Seen from the pivot, 0 points straight to the right (wings level); left turns (negative)
// counterclockwise, 23.0 degrees at -546 and 52.2 at -900; right turns clockwise, 19.0 degrees at
// 546 and 49.2 at 900.
inline constexpr NONLINEARITY turn_table[] = {
    {{205, 83}, -900, 0}, {{237, 117}, -546, 0}, {{250, 154}, 0, 0},
    {{240, 185}, 546, 0}, {{213, 227}, 900, 0},
};
static_assert(ascending_values(turn_table));

namespace turn_rows {
using namespace gauge_table;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
//          slider       {image, position, flags, failures, x {token, scale}, y {token, scale},
//                        x callback, y callback}
inline constexpr StaticRow face = {337, {0, 0}, T, failures<GAUGE_TURN_COORDINATOR / NONE>};
inline constexpr IconRow flag = {339, {205, 118}, E, none, TOKEN_TURN_FLAG, turn_flag, 2,
    ICON_SWITCH_TYPE_SET_CUR_ICON};
inline constexpr SliderRow ball = {338, {140, 190}, T | E | BL, none, {TOKEN_TURN_BALL, 0.5625},
    {TOKEN_TURN_BALL, 1}, nullptr, turn_ball_height};
inline constexpr NeedleRow aircraft = {341, {150, 154}, {97, 37}, T | E | BL,
    failures<GAUGE_TURN_COORDINATOR / FREEZE, ELECTRICAL_PANELS / ZERO>, TOKEN_TURN_RATE,
    turn_rate_needle, turn_table, 6};
// clang-format on

}  // namespace turn_rows
