// `panelrun serve`: the live panel on a local web page.
#pragma once

#include <string>
#include <vector>

namespace panelrun {

// Serves the panel of --panel FILE (set up as `panelrun render` does, --script run first) on
// 127.0.0.1 at --port N (none or 0: a free port), printing {"serve":"http://127.0.0.1:PORT/"} on
// standard output once it listens, until SIGINT or SIGTERM: then it stops and returns 0. A port
// in use returns 2 with a message on standard error, as does a panel that cannot be set up.
int serve(const std::vector<std::string>& args, double timeout_seconds);

// The usage lines and help text of the command.
const char* serve_help();

}  // namespace panelrun
