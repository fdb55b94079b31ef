/*
 * Turns command-line options into a panel that is set up and ready to draw. PanelOptions::from
 * reads the flags, and the PanelSession constructor builds its members in the order the header
 * declares them. Each member uses the ones built before it: the host, then the panel, then the
 * store, the renderer and the drawing commands. If the header's member order changes, a member
 * could be used before it is built. run_script later adds the simulation and drawing extensions to
 * a script runner.
 */
#include "panel_session.h"

#include <optional>

#include "run_script.h"
#include "script_commands.h"

namespace panelrun {

namespace {

// Modules are looked for first beside the panel file, then in each --modules DIR in the order
// given, then in the build's gauge directory. A bare name such as "cockpit.cfg" has no parent
// directory, so "." is searched instead.
std::vector<std::filesystem::path> module_dirs(const PanelOptions& options) {
    const std::filesystem::path beside = options.panel_file.parent_path();
    std::vector<std::filesystem::path> dirs{beside.empty() ? std::filesystem::path(".") : beside};
    dirs.insert(dirs.end(), options.extra_dirs.begin(), options.extra_dirs.end());
    dirs.emplace_back(GAUGE_OUTPUT_DIR);
    return dirs;
}

}  // namespace

PanelOptions PanelOptions::from(const Arguments& args) {
    PanelOptions out;
    const std::optional<std::string> panel = args.value("--panel");
    if (!panel) throw UsageError("missing --panel FILE");
    out.panel_file = *panel;
    out.script_file = args.value("--script").value_or("");
    out.resources = args.value("--resources").value_or(RESOURCES_DIR);
    for (const std::string& dir : args.values("--modules")) out.extra_dirs.emplace_back(dir);
    if (const std::optional<std::string> light = args.value("--light"))
        out.light = render::parse_light(*light);
    return out;
}

PanelSession::PanelSession(const PanelOptions& options)
    : host(options.before_open),
      panel(host, render::read_panel_config(options.panel_file), module_dirs(options)),
      store(options.resources),
      renderer(store),
      drawing(host, renderer, options.light, &panel),
      options_(options) {
    panel.check_sizes(renderer);  // a panel too large stops before the script runs
    host.update(1);
}

void PanelSession::run_script() {
    // An empty script path means no script, and nothing runs.
    if (options_.script_file.empty()) return;
    host::ScriptRunner runner(host, options_.extra_dirs);
    sim::ScriptCommands simulation(host, model);
    runner.add_extension(simulation.extension());
    runner.add_extension(drawing.extension());
    panelrun::run_script(runner, options_.script_file.string());
}

}  // namespace panelrun
