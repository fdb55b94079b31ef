// "EngineL" and "EngineR", the engine strip: the five needle callbacks, the six scale tables and
// the rows every module that carries the strip shares. engine_strip.cpp holds the callbacks (they
// keep no state); a module compiles it in and builds its records from the rows
// (engine_strip_gauge.cpp for SolmenVFR). A variant copies a row and changes what differs: its
// faces, its overlay and the needle bitmap of all six needles, and a click area of its own.
//
// Shows:   six small dials in two 800 x 119 gauges placed side by side. "EngineL": cylinder head
//          temperature, oil temperature, oil pressure; "EngineR": fuel quantity, fuel pressure,
//          fuel quantity. Each needle is a long bar pivoted near the bottom edge of the strip;
//          only its tip shows through the dial window along the top, and the overlay drawn last
//          hides the pivots.
// Reads:   tokens 415 and 416 (degrees Rankine, shown in degrees Fahrenheit), 418 and 425
//          (pounds per square foot, shown in pounds per square inch), 304 and 303 (the fuel
//          quantities, shown in the host's own units: full at 33.25, half at 16.5).
// Clicks:  none; neither gauge shows a help id.
// State:   none.
#pragma once

#include <cstdint>

#include "element_rows.h"

inline constexpr std::uint32_t TOKEN_CYLINDER_HEAD_TEMPERATURE = 415;  // degrees Rankine
inline constexpr std::uint32_t TOKEN_OIL_TEMPERATURE = 416;            // degrees Rankine
inline constexpr std::uint32_t TOKEN_OIL_PRESSURE = 418;               // pounds per square foot
inline constexpr std::uint32_t TOKEN_FUEL_PRESSURE = 425;              // pounds per square foot
inline constexpr std::uint32_t TOKEN_FUEL_LEFT_DIAL = 304;   // the quantity the left dial shows
inline constexpr std::uint32_t TOKEN_FUEL_RIGHT_DIAL = 303;  // the quantity the right dial shows

// Each callback converts its own element's value and clamps it to its dial, upper bound first,
// so NaN gives the lower bound.
double FSAPI cylinder_head_temp_value(ELEMENT_NEEDLE* element);  // v - 459.67, 100..500
double FSAPI oil_temp_value(ELEMENT_NEEDLE* element);            // v - 459.67, 100..245
double FSAPI oil_pressure_value(ELEMENT_NEEDLE* element);        // v / 144, 0..100
double FSAPI fuel_quantity_value(ELEMENT_NEEDLE* element);       // v, 0..33.25
double FSAPI fuel_pressure_value(ELEMENT_NEEDLE* element);       // v / 144, 0..30

// Every point lies on y = 15, so each needle's tip sweeps along the top of the strip.
// clang-format off
inline constexpr NONLINEARITY cylinder_head_temp_table[] = {  // pivot (125, 110)
    {{40, 15}, 100, 0}, {{58, 15}, 200, 0}, {{197, 15}, 500, 0},
};
inline constexpr NONLINEARITY oil_temp_table[] = {  // pivot (400, 110)
    {{312, 15}, 100, 0}, {{485, 15}, 245, 0},
};
inline constexpr NONLINEARITY oil_pressure_table[] = {  // pivot (665, 110)
    {{575, 15}, 0, 0}, {{609, 15}, 25, 0}, {{673, 15}, 60, 0}, {{729, 15}, 90, 0},
    {{750, 15}, 100, 0},
};
inline constexpr NONLINEARITY left_fuel_table[] = {  // pivot (135, 110)
    {{50, 15}, 0, 0}, {{145, 15}, 16.5, 0}, {{199, 15}, 33.25, 0},
};
inline constexpr NONLINEARITY fuel_pressure_table[] = {  // pivot (396, 110)
    {{321, 15}, 0, 0}, {{352, 15}, 5, 0}, {{421, 15}, 14, 0}, {{475, 15}, 30, 0},
};
inline constexpr NONLINEARITY right_fuel_table[] = {  // pivot (670, 110)
    {{595, 15}, 0, 0}, {{690, 15}, 16.5, 0}, {{748, 15}, 33.25, 0},
};
// clang-format on
static_assert(ascending_values(cylinder_head_temp_table));
static_assert(ascending_values(oil_temp_table));
static_assert(ascending_values(oil_pressure_table));
static_assert(ascending_values(left_fuel_table));
static_assert(ascending_values(fuel_pressure_table));
static_assert(ascending_values(right_fuel_table));

namespace engine_strip_rows {
using namespace gauge_table;

// One list for every element of a gauge: the needles show their zero value.
inline constexpr const FAILURE_RECORD* left_failures =
    failures<ELECTRICAL_PANELS / ZERO, ENGINE / ZERO>;
inline constexpr const FAILURE_RECORD* right_failures =
    failures<ELECTRICAL_PANELS / ZERO, GAUGE_FUEL_INDICATORS / ZERO>;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          needle       {image, position (of the pivot), pivot (in the bitmap), flags, failures,
//                        token, callback, scale table, rate limit}
// "EngineL", in tree order.
inline constexpr StaticRow left_face = {323, {0, 0}, E, left_failures};
inline constexpr NeedleRow oil_temperature = {326, {400, 110}, {5, 5}, T | E, left_failures,
    TOKEN_OIL_TEMPERATURE, oil_temp_value, oil_temp_table, 6};
inline constexpr NeedleRow cylinder_head_temperature = {326, {125, 110}, {5, 5}, T | E,
    left_failures, TOKEN_CYLINDER_HEAD_TEMPERATURE, cylinder_head_temp_value,
    cylinder_head_temp_table, 6};
inline constexpr NeedleRow oil_pressure = {326, {665, 110}, {5, 5}, T | E, left_failures,
    TOKEN_OIL_PRESSURE, oil_pressure_value, oil_pressure_table, 6};
inline constexpr StaticRow left_overlay = {324, {0, 0}, T, left_failures};

// "EngineR", in tree order.
inline constexpr StaticRow right_face = {327, {0, 0}, E, right_failures};
inline constexpr NeedleRow left_fuel = {326, {135, 110}, {5, 5}, T | E, right_failures,
    TOKEN_FUEL_LEFT_DIAL, fuel_quantity_value, left_fuel_table, 6};
inline constexpr NeedleRow fuel_pressure = {326, {396, 110}, {5, 5}, T | E, right_failures,
    TOKEN_FUEL_PRESSURE, fuel_pressure_value, fuel_pressure_table, 6};
inline constexpr NeedleRow right_fuel = {326, {670, 110}, {5, 5}, T | E, right_failures,
    TOKEN_FUEL_RIGHT_DIAL, fuel_quantity_value, right_fuel_table, 6};
inline constexpr StaticRow right_overlay = {324, {0, 0}, T, right_failures};

// A bare group: no areas, no help id.
inline constexpr const MOUSERECT* mouse = help_only_mouse<0>;
// clang-format on

}  // namespace engine_strip_rows
