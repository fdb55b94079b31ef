// The recording's routes: the script to download and its counts for the page's Workbench line.
#include <httplib.h>

#include "json.h"
#include "live_panel.h"
#include "live_protocol.h"
#include "live_recording.h"

namespace panelrun {

// Both routes answer through reply(), so their bodies are never cached and their bytes count as
// sent; each reads the recording from the live panel at the moment of the request.
void add_recording_routes(httplib::Server& server, LivePanel& live) {
    server.Get("/recording.panel", [&live](const httplib::Request&, httplib::Response& res) {
        // With "attachment", a browser saves the script under the name recording.panel instead of
        // showing it in the page.
        res.set_header("Content-Disposition", "attachment; filename=\"recording.panel\"");
        reply(res, live, 200, live.recording(), "text/plain; charset=utf-8");
    });
    server.Get("/recording", [&live](const httplib::Request&, httplib::Response& res) {
        const LivePanel::RecordingCounts counts = live.recording_counts();
        // The keys are the ones the page reads for its Workbench line.
        std::string body = host::json::write({{"actions", counts.actions},
                                              {"updates", counts.updates},
                                              {"bytes", counts.bytes},
                                              {"cut", counts.cut}});
        reply(res, live, 200, std::move(body), "application/json");
    });
}

}  // namespace panelrun
