// The live page's workbench views of the placed gauges: the inspector of one gauge (its
// elements as they show now, its mouse areas, its failures), the mouse areas of every open
// window in panel pixels for the click-area overlay, and the failure keys the gauges use.
// LivePanel calls these under its lock; the routes call LivePanel.
#pragma once

#include <optional>
#include <string>

#include "panel_session.h"

namespace httplib {
class Server;
}

namespace panelrun {

class LivePanel;

// {"module","gauge","alias","box":{"x","y","w","h","own_w","own_h"},
//  "window":{"index","name","open"},
//  "elements":[ELEMENT...], "mouse":[AREA...], "failures":[NAME...]}
// ELEMENT: what the script's `show` gives of it, with "shown_image" (the bitmap id it shows; null
// for an icon that shows none), "vars":[{"key":"token:N","label","units","value"}...] and
// "failure_list":[{"key":NAME,"action":ACTION,"failed":B,"acting":B}...] (failed: the system is
// failed now; acting: the entry whose action the element takes).
// AREA: {"box":[X,Y,W,H] in gauge pixels,"cursor":"up"|"down"|"hand"|"none"|null,
//  "action":{"event":"0x..."|null,"number":N|null,"name":TEXT|null,"callback":B,"text":TEXT},
//  "flags":[NAME...],"help":{"id":"0x..."|null,"name":TEXT|null,"tooltip":TEXT|null},
//  "overlaps":B,"outside":B}
// "failures": the systems failed now that the gauge's elements list. nullopt for an alias no
// gauge of the panel has.
std::optional<std::string> inspect_json(PanelSession& session, const std::string& alias);

// {"areas":[AREA with "gauge":ALIAS,"window":INDEX,"panel":[X,Y,W,H]...]}: every mouse area of
// the gauges of the open windows, in drawing order, its box on the panel as the mouse routes
// panel pixels to gauge pixels.
std::string areas_json(PanelSession& session);

// {"failures":[{"key":NAME,"failed":B,"gauges":[ALIAS...]}...],"known":[NAME...]}: the failure
// keys the placed gauges' elements list, in the name table's order, and every name there is.
std::string failures_json(PanelSession& session);

// Fails or repairs the system a failure name gives (as the script's `fail` takes it); the error
// text, naming the known keys, or empty when done.
std::string apply_failure(PanelSession& session, const std::string& key, bool failed);

// The routes, on `live`:
//   GET  /inspect?gauge=ALIAS   inspect_json; 404 for an unknown alias, 400 without one
//   GET  /areas                 areas_json
//   GET  /failures              failures_json
//   POST /failure  key=NAME&state=fail|repair   400 for an unknown key or state
void add_inspect_routes(httplib::Server& server, LivePanel& live);

}  // namespace panelrun
