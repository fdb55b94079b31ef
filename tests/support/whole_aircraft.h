// The whole aircraft for timings and allocation counts: every gauge of every module placed once,
// with the variables of the demo panel's flight (examples/demo/demo.panel).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host.h"
#include "script.h"

namespace whole_aircraft {

inline constexpr const char* kModules[] = {"Tarvic0", "RadioTarvic", "SolmenVFR", "TarvicM",
                                           "Solmen2", "Solmen7",     "Solmen3",   "Solmen4"};

// Loads every module from `gauge_dir` and places each gauge of each once, as "MODULE/GAUGE".
inline void place_every_gauge(host::Host& h, const std::filesystem::path& gauge_dir) {
    for (const char* name : kModules) {
        host::Module& module = h.load(gauge_dir / (std::string(name) + ".gau"));
        for (const GAUGEHDR* g : module.gauges())
            h.place(module, g->gauge_name, std::string(name) + "/" + g->gauge_name);
    }
}

// The variables a script sets (its set, named, simvar, select and tick lines; no clicks, no
// updates): the token values, the named variable "var_perillatrim" and the simulation variable
// the ammeter's expression reads, so that every variable the gauges ask for exists.
inline void set_variables(host::Host& h, const std::filesystem::path& script) {
    host::ScriptRunner runner(h, {});
    std::ifstream in(script);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "set" || command == "named" || command == "simvar" || command == "select" ||
            command == "tick")
            runner.run_line(line, out);
    }
}

}  // namespace whole_aircraft
