// The failure keys by name, as scripts' `fail` and `repair` and the live page give them, and the
// names of the failure actions in reports: the one table both read.
#pragma once

#include <optional>
#include <string_view>

#include "gauge_model.h"
#include "lookup_table.h"

namespace host {

struct FailureName {
    FAILURE_KEY key;
    const char* name;  // the framework's name without FAIL_
};

inline constexpr FailureName kFailureNames[] = {
    {FAIL_SYSTEM_ENGINE, "SYSTEM_ENGINE"},
    {FAIL_SYSTEM_PITOT_STATIC, "SYSTEM_PITOT_STATIC"},
    {FAIL_SYSTEM_VACUUM, "SYSTEM_VACUUM"},
    {FAIL_GAUGE_ADF, "GAUGE_ADF"},
    {FAIL_GAUGE_AIRSPEED, "GAUGE_AIRSPEED"},
    {FAIL_GAUGE_ALTIMETER, "GAUGE_ALTIMETER"},
    {FAIL_GAUGE_COMMUNICATIONS, "GAUGE_COMMUNICATIONS"},
    {FAIL_GAUGE_FUEL_INDICATORS, "GAUGE_FUEL_INDICATORS"},
    {FAIL_GAUGE_GYRO_HEADING, "GAUGE_GYRO_HEADING"},
    {FAIL_GAUGE_NAVIGATION, "GAUGE_NAVIGATION"},
    {FAIL_GAUGE_NAVIGATION_VOR1, "GAUGE_NAVIGATION_VOR1"},
    {FAIL_GAUGE_NAVIGATION_VOR2, "GAUGE_NAVIGATION_VOR2"},
    {FAIL_GAUGE_TRANSPONDER, "GAUGE_TRANSPONDER"},
    {FAIL_GAUGE_TURN_COORDINATOR, "GAUGE_TURN_COORDINATOR"},
    {FAIL_GAUGE_VERTICAL_SPEED, "GAUGE_VERTICAL_SPEED"},
    {FAIL_SYSTEM_ELECTRICAL_PANELS, "SYSTEM_ELECTRICAL_PANELS"},
    {FAIL_SYSTEM_ELECTRICAL_AVIONICS, "SYSTEM_ELECTRICAL_AVIONICS"},
};

static_assert(unique_by<&FailureName::key>(kFailureNames));
static_assert(unique_by<&FailureName::name>(kFailureNames));

// The name of a failure key, eg: "GAUGE_TRANSPONDER"; null for a key without one.
constexpr const char* failure_key_name(FAILURE_KEY key) {
    const FailureName* row = find_by<&FailureName::key>(kFailureNames, key);
    return row ? row->name : nullptr;
}

// The key a name gives: the name as listed, with or without FAIL_ before it, and a SYSTEM_ name
// also without SYSTEM_ (PITOT_STATIC). nullopt for any other text.
constexpr std::optional<FAILURE_KEY> find_failure_key(std::string_view text) {
    if (text.starts_with("FAIL_")) text.remove_prefix(5);
    for (const FailureName& f : kFailureNames) {
        const std::string_view name = f.name;
        if (text == name || (name.starts_with("SYSTEM_") && text == name.substr(7))) return f.key;
    }
    return std::nullopt;
}

// The name of a failure action in reports: none, freeze, zero, no_draw; "unknown" for others.
constexpr const char* failure_action_name(FAILURE_ACTION action) {
    switch (action) {
        case FAIL_ACTION_NONE:
            return "none";
        case FAIL_ACTION_FREEZE:
            return "freeze";
        case FAIL_ACTION_ZERO:
            return "zero";
        case FAIL_ACTION_NO_DRAW:
            return "no_draw";
    }
    return "unknown";
}

}  // namespace host
