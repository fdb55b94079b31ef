// The `sim` command of panel scripts, added to a host::ScriptRunner as an extension; it switches
// the simulation model on and off and sets what the aircraft is asked to do. help() lists its
// forms.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "host.h"
#include "model.h"
#include "script.h"

namespace sim {

class ScriptCommands {
  public:
    // `model` is the model the commands switch; both it and the host outlive the commands.
    ScriptCommands(host::Host& host, Model& model) : host_(host), model_(model) {}

    // Runs the line when it is a `sim` command; false otherwise.
    bool run(const std::vector<std::string>& words, std::ostream& out);
    host::ScriptRunner::Extension extension() {
        return [this](const std::vector<std::string>& words, std::ostream& out) {
            return run(words, out);
        };
    }

    static const char* help();

  private:
    host::Host& host_;
    Model& model_;
};

}  // namespace sim
