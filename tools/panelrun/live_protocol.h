// The live page's HTTP protocol: the routes the page calls and the JSON of every message.
#pragma once

#include <string>

#include "live_panel.h"

namespace httplib {
class Server;
}

namespace panelrun {

// The page's files at / and their names, and the routes of the protocol on `live`:
//   GET  /events            the event stream: a hello message, then a tick message per period
//                           in which something changed
//   GET  /picture/KEY.png   a patch's PNG as last cut
//   GET  /help?x=X&y=Y      the help and cursor at a panel pixel (help_message)
//   POST /window?index=N&open=1|0     opens or closes the panel file's window N
//   POST /mouse?kind=down|move|up&x=X&y=Y
//   POST /variable?key=K&value=V...   variables set in order up to the first refused
//   POST /control?action=pause|resume|step|day|night|simulation-on|simulation-off
//   GET  /stats             the counters (stats_message)
// A request the handlers refuse is answered 400 with the reason.
void add_routes(httplib::Server& server, LivePanel& live);

// {"type":"tick","tick":T,"state":STATE,"patches":[PATCH...],"windows":[{"index","ident",
// "open"}...],"log":[ENTRY...],"vars":[VAR...]}
std::string tick_message(const Changes& changes);
// {"type":"hello","tick":T,"state":STATE,"width":W,"height":H,"windows":[...],"gauges":[...],
// "vars":[...],"log":[...],"patches":[PATCH]}
std::string hello_message(const Hello& hello);
// {"gauge":ALIAS|null,"help_id":"0x..."|null,"help_name":NAME|null,"tooltip":TEXT|null,
//  "cursor":"up"|"down"|"hand"|"none"|null}, or {} over no gauge with help and no mouse area.
std::string help_message(const std::optional<HelpAt>& help);
// {"uptime":S,"ticks":N,"updates":N,"late_ticks":N,"busy_seconds":S,"messages":N,...}
std::string stats_message(const LiveStats& stats);

}  // namespace panelrun
