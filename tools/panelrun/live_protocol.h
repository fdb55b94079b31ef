// The live page's HTTP protocol: the routes the page calls and the JSON of every message.
#pragma once

#include <string>

#include "live_panel.h"

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace panelrun {

// The page's files at / and their names, and the routes of the protocol on `live`:
//   GET  /events            the event stream (frames, see frame()): a hello message, then a tick
//                           message per period in which something changed; 503 when
//                           Feed::kMaxPages are open
//   GET  /picture/panel.png the whole panel as a PNG, as the renderer draws it now
//   GET  /help?x=X&y=Y      the help and cursor at a panel pixel (help_message)
//   POST /window?index=N&open=1|0     opens or closes the panel file's window N
//   POST /mouse?kind=down|move|up&x=X&y=Y
//   POST /variable?key=K&value=V...   variables set in order up to the first refused
//   POST /control?action=pause|resume|step|day|night|simulation-on|simulation-off
//   GET  /stats             the counters (stats_message)
//   POST /layout?gauge=ALIAS&x=X&y=Y[&width=W] | ?undo=1   a gauge placed anew, live and in the
//                           panel file, or the last such change undone (live_layout.h);
//   GET  /layout            the panel file and the changes that can be undone
//   GET  /recording.panel   what was done on the page as a panel script (live_recording.h)
//   GET  /recording         the recording's counts
//   GET  /inspect?gauge=ALIAS, GET /areas, GET /failures, POST /failure?key=NAME&state=fail|repair
//                           the workbench's inspector, click areas and failures (live_workbench.h)
// A request the handlers refuse is answered 400 with the reason.
void add_routes(httplib::Server& server, LivePanel& live);

// Answers a request of any route: the status, the body of that content type, never cached, its
// bytes counted as sent.
void reply(httplib::Response& res, LivePanel& live, int status, std::string body, const char* type);

// {"type":"tick","tick":T,"state":STATE,"windows":[{"index","ident","open"}...],"log":[ENTRY...],
// "vars":[VAR...]}: a tick's message but for its pictures, which tick_event adds.
std::string tick_message(const Changes& changes);
// {"key":KEY,"v":VERSION,"x":X,"y":Y,"w":W,"h":H,"size":BYTES OF ITS WEBP,"over":OVER}: OVER
// true, the picture is drawn over what the page shows (its transparent pixels keep it), else in
// its place.
std::string patch_message(const Patch& patch);
// A tick_message with "patches":[PATCH...] added.
std::string tick_event(const std::string& tick, const std::vector<const std::string*>& patches);
// A message as the event stream sends it: the length of its JSON and the total length of its
// pictures, 4 bytes each (big-endian), the JSON, then each patch's WebP in the order of
// "patches" (each "size" bytes long).
std::string frame(const std::string& json, const std::vector<const std::string*>& pictures);
// {"type":"hello","tick":T,"state":STATE,"width":W,"height":H,"windows":[...],"gauges":[...],
// "vars":[...],"log":[...],"patches":[PATCH]}
std::string hello_message(const Hello& hello);
// {"gauge":ALIAS|null,"help_id":"0x..."|null,"help_name":NAME|null,"tooltip":TEXT|null,
//  "cursor":"up"|"down"|"hand"|"none"|null}, or {} over no gauge with help and no mouse area.
std::string help_message(const std::optional<HelpAt>& help);
// {"uptime":S,"ticks":N,"updates":N,"late_ticks":N,"busy_seconds":S,"messages":N,...}
std::string stats_message(const LiveStats& stats);

}  // namespace panelrun
