// The host's one-line JSON reports: what a gauge shows and what happened since the last report.
#pragma once

#include <cstdint>
#include <string>

#include "events.h"
#include "gauge.h"
#include "json.h"

namespace host {

// The gauge's picture after the last update, its elements in tree pre-order; string highlights
// as they show under the keyboard selection `selection`.
std::string show_json(const Gauge& gauge, std::int32_t selection);
// The same as a JSON value (module, gauge, alias, elements), for reports that add to it: its
// `elements` lie in the order of gauge.elements().
json::Value show_value(const Gauge& gauge, std::int32_t selection);

// An event log, each list in the order things happened.
std::string events_json(const EventLog& log);

}  // namespace host
