// Panel scripts: one command per line, '#' starts a comment. The commands drive a Host the way a
// simulator session would (load, place, set variables, update, click) and print what the gauges
// show as JSON lines.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host.h"
#include "numbers.h"

namespace host {

// A script that cannot go on; the message names the file and line.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
  public:
    // Modules named by `load` are looked for as given, then beside the script, then in each of
    // `module_dirs`, then where the build puts the gauge modules.
    ScriptRunner(Host& host, std::vector<std::filesystem::path> module_dirs);

    // Runs every line; stops at the first bad one with a ScriptError.
    void run(std::istream& in, const std::string& file_name, std::ostream& out);

    // One line; errors are thrown without a file and line.
    void run_line(const std::string& line, std::ostream& out);

    static const char* help();

    // Commands from outside the host library (drawing, for one): an extension is offered every
    // line whose command the runner does not know, as its words, and returns whether it ran it.
    // Its exceptions stop the script like the runner's own.
    using Extension = std::function<bool(const std::vector<std::string>& words, std::ostream& out)>;
    void add_extension(Extension extension) { extensions_.push_back(std::move(extension)); }

  private:
    std::filesystem::path find_module(const std::string& name) const;

    Host& host_;
    std::vector<std::filesystem::path> module_dirs_;
    std::filesystem::path script_dir_;
    Module* last_ = nullptr;
    std::optional<Host::Press> held_;  // the press of `press`, until `release`
    PIXPOINT pointer_{};               // where the held press's pointer is, in gauge pixels
    std::vector<Extension> extensions_;
};

}  // namespace host
