// `panelrun serve`: the live panel on a local web page.
#pragma once

#include <string>
#include <vector>

namespace panelrun {

// Serves the panel of --panel FILE (set up as `panelrun render` does, --script run first) on
// --listen ADDRESS (default 127.0.0.1) at --port N (none or 0: a free port), printing
// {"serve":"URL"} on standard output once it listens (the URL carries the access token when the
// address is not a loopback one: live_access.h), until SIGINT or SIGTERM: then it stops and
// returns 0. A port in use returns 2 with a message on standard error, as does a panel that
// cannot be set up. A call into a module that has not returned within `timeout_seconds` (0: no
// limit) ends the process (module_guard.h).
int serve(const std::vector<std::string>& args, double timeout_seconds);

// The usage lines and help text of the command.
const char* serve_help();

}  // namespace panelrun
