// The recording's routes: the script to download and its counts for the page's Workbench line.
#include <httplib.h>

#include "json.h"
#include "live_panel.h"
#include "live_recording.h"

namespace panelrun {

void add_recording_routes(httplib::Server& server, LivePanel& live) {
    server.Get("/recording.panel", [&live](const httplib::Request&, httplib::Response& res) {
        std::string script = live.recording();
        live.count_sent(script.size());
        res.set_header("Cache-Control", "no-cache");
        res.set_header("Content-Disposition", "attachment; filename=\"recording.panel\"");
        res.set_content(std::move(script), "text/plain; charset=utf-8");
    });
    server.Get("/recording", [&live](const httplib::Request&, httplib::Response& res) {
        const LivePanel::RecordingCounts counts = live.recording_counts();
        std::string body = host::json::write({{"actions", counts.actions},
                                              {"updates", counts.updates},
                                              {"bytes", counts.bytes},
                                              {"cut", counts.cut}});
        live.count_sent(body.size());
        res.set_header("Cache-Control", "no-cache");
        res.set_content(std::move(body), "application/json");
    });
}

}  // namespace panelrun
