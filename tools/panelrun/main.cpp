// panelrun: drives the substitute host from the command line.
//
//   panelrun list MODULE.gau          gauge names in Linkage order
//   panelrun bitmaps MODULE.gau       the module's bitmaps: id, width, height, bits per pixel
//   panelrun lint MODULE.gau          check a module before trusting it
//   panelrun images MODULE.gau        the bitmap ids its elements draw from
//   panelrun script FILE|-            run a panel script
//   panelrun render --panel FILE ...  set up a panel, run a script, draw the open windows
//   panelrun serve --panel FILE ...   the same panel live on a local web page
//
// The Windows build has no renderer (Cairo is built for Linux only): it offers list, bitmaps
// and script, and refuses render, lint and the script's drawing commands with exit status 2.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host.h"
#include "module_bitmaps.h"
#include "run_script.h"
#include "script.h"
#include "script_commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#define PANELRUN_DRAWS 1
#include "drawing_commands.h"
#include "gauge_renderer.h"
#include "heap.h"
#include "live_server.h"
#include "module_guard.h"
#include "module_lint.h"
#include "panel.h"
#include "panel_session.h"
#include "resource_store.h"
#endif

namespace {

constexpr int kExitUsage = 2;

#ifndef PANELRUN_DRAWS
// What the Windows build says of the commands it does not have.
constexpr const char* kNoRenderer =
    "is not available in the Windows build, which has no renderer; use the Linux build";

void usage(std::ostream& out) {
    out << "usage: panelrun list MODULE.gau\n"
           "       panelrun bitmaps MODULE.gau\n"
           "       panelrun script [--modules DIR]... FILE   (FILE '-' reads standard input)\n"
           "       panelrun --help\n\n"
           "list    prints the module's gauge names in Linkage order, one per line.\n"
           "bitmaps prints the module's BITMAP resources, one per line in id order:\n"
           "        'ID WIDTH HEIGHT BITS' (decimal), loaded through the system's loader\n"
           "        (LoadImageW, GetObjectW) from the module opened as a data file.\n"
           "script  runs a panel script against the substitute host. A malformed line, an\n"
           "        unknown command, gauge or alias, or a module that cannot be loaded stops\n"
           "        the script with a message naming the file and line, exit status 2.\n"
           "        Modules are looked for as named, beside the script, in each --modules DIR\n"
           "        and in the build's gauge directory.\n\n"
           "This Windows build has no renderer: 'panelrun render', 'panelrun lint' and the\n"
           "script's drawing commands ('render', 'light', 'panel') are in the Linux build\n"
           "only; here they stop with exit status 2.\n\n"
        << host::ScriptRunner::help() << sim::ScriptCommands::help();
}
#else
void usage(std::ostream& out) {
    out << "usage: panelrun list MODULE.gau\n"
           "       panelrun bitmaps [--resources DIR] MODULE.gau\n"
           "       panelrun lint [--resources DIR] MODULE.gau\n"
           "       panelrun images MODULE.gau\n"
           "       panelrun script [--modules DIR]... [--resources DIR] FILE   (FILE '-' reads "
           "standard input)\n"
           "       panelrun render --panel FILE [--script FILE] [--light day|night]\n"
           "                       [--modules DIR]... [--resources DIR] -o OUT.png\n"
           "       panelrun serve --panel FILE [--script FILE] [--port N] [--light day|night]\n"
           "                      [--modules DIR]... [--resources DIR]\n"
           "       panelrun --help\n"
           "Every command but --help also takes --timeout SECONDS.\n\n"
           "list    prints the module's gauge names in Linkage order, one per line.\n"
           "bitmaps prints the bitmaps the module draws with, one per line in id order:\n"
           "        'ID WIDTH HEIGHT BITS' (decimal), read from the files of its manifest,\n"
           "        DIR/MODULE/ID.bmp (default: the repository's resources/). The Windows\n"
           "        build lists the BITMAP resources inside the module instead.\n"
           "lint    checks a module as a host would before trusting it: its exports, each\n"
           "        gauge's element and mouse trees, needle tables, text boxes, failure\n"
           "        lists, help ids and tooltips, and each bitmap it names against\n"
           "        DIR/MODULE/ID.bmp and DIR/MODULE/bitmaps.tsv (default: the repository's\n"
           "        resources/). Prints one line per finding, 'WHERE: error: ...' or\n"
           "        'WHERE: note: ...', then the counts. Exit status 0 without errors (notes\n"
           "        only), 1 with errors, 2 when the module or its manifest cannot be read.\n"
           "images  prints every bitmap id the module's elements draw from, ascending, one per\n"
           "        line: images, icon frames, the windows (id + 1) of moving images and\n"
           "        sprites. An id drawn only as an icon's later frame, which a module may\n"
           "        leave without a bitmap, is followed by ' optional'.\n"
           "script  runs a panel script against the substitute host. A malformed line, an\n"
           "        unknown command, gauge or alias, or a module that cannot be loaded stops\n"
           "        the script with a message naming the file and line, exit status 2.\n"
           "        Modules are looked for as named, beside the script, in each --modules DIR\n"
           "        and in the build's gauge directory.\n"
           "render  loads the modules of a panel configuration (one fresh load per module),\n"
           "        places its gauges, opens the windows that start open, runs one update, runs\n"
           "        the script (its commands address the gauges by alias), and draws the open\n"
           "        windows into OUT.png under the light (default day; the script's 'light'\n"
           "        command changes it). Prints {\"render\":OUT,\"width\":W,\"height\":H,\n"
           "        \"windows\":[IDENT,...]}. The script's 'panel' command draws and prints the\n"
           "        same at any point of it. Modules are looked for beside the panel file, in\n"
           "        each --modules DIR and in the build's gauge directory.\n"
           "        Bitmaps are read from --resources DIR/MODULE/ID.bmp (default: the\n"
           "        repository's resources/). A missing or malformed bitmap, an unknown gauge\n"
           "        in the panel file or an unwritable output stop with exit status 2.\n"
        << panelrun::serve_help()
        << "\n--timeout SECONDS (default 5, decimals allowed, 0 for no limit)\n"
           "        list, bitmaps, lint and images do their work in a child process: when it\n"
           "        crashes or runs longer than the limit, nothing it printed is printed; one\n"
           "        line names the file, the signal or the limit and what the module was doing,\n"
           "        exit status 2. script, render and serve run the modules in panelrun itself:\n"
           "        each module is first opened by the system's loader in a child process (a\n"
           "        file that crashes the loader is refused, exit status 2); a crash in a\n"
           "        module's code, or a call into it that has not returned within the limit,\n"
           "        ends panelrun with one line naming the module, gauge, callback and host\n"
           "        service, exit status 2.\n\n"

        << host::ScriptRunner::help() << sim::ScriptCommands::help()
        << render::DrawingCommands::help();
}
#endif

int list(const std::string& path, const host::BeforeOpen& before_open = {}) {
    host::Host host(before_open);
    host::Module& module = host.load(path);
    const host::CallMark reading({.module = module.name().c_str(), .reading = "the gauge list"});
    for (GAUGEHDR* g : module.gauges()) std::cout << (g->gauge_name ? g->gauge_name : "") << '\n';
    return 0;
}

// The arguments of a command on one module: [--resources DIR] MODULE.gau, the resources folder
// defaulting to the repository's where the build knows it. None, after the usage, for others.
struct ModuleArgs {
    std::filesystem::path resources;
    std::string file;
};

std::optional<ModuleArgs> module_args(const std::vector<std::string>& args) {
    ModuleArgs out;
#ifdef RESOURCES_DIR
    out.resources = RESOURCES_DIR;
#endif
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--resources" && i + 1 < args.size()) {
            out.resources = args[++i];
        } else if (out.file.empty()) {
            out.file = args[i];
        } else {
            usage(std::cerr);
            return std::nullopt;
        }
    }
    if (out.file.empty()) {
        usage(std::cerr);
        return std::nullopt;
    }
    return out;
}

int bitmaps(const std::vector<std::string>& args) {
    const auto a = module_args(args);
    if (!a) return kExitUsage;
    for (const panelrun::ModuleBitmap& b : panelrun::module_bitmaps(a->file, a->resources))
        std::cout << b.id << ' ' << b.width << ' ' << b.height << ' ' << b.bits_per_pixel << '\n';
    return 0;
}

#ifdef PANELRUN_DRAWS
int print_lint(const lint::Report& report) {
    for (const lint::Finding& f : report.findings) std::cout << f.line() << '\n';
    std::cout << report.summary() << '\n';
    return report.count(lint::Severity::Error) == 0 ? 0 : 1;
}

int lint_module(const std::vector<std::string>& args, double timeout) {
    const auto a = module_args(args);
    if (!a) return kExitUsage;
    return panelrun::run_checked("lint", a->file, timeout, [&] {
        return print_lint(lint::lint_module(a->file, a->resources, panelrun::trial_load(timeout)));
    });
}

int list_images(const std::string& path, double timeout) {
    for (const lint::ImageId& image : lint::module_images(path, panelrun::trial_load(timeout)))
        std::cout << image.id << (image.optional ? " optional" : "") << '\n';
    return 0;
}
#endif

int script(const std::vector<std::string>& args, [[maybe_unused]] double timeout) {
    std::vector<std::filesystem::path> dirs;
#ifdef PANELRUN_DRAWS
    std::filesystem::path resources = RESOURCES_DIR;
#endif
    std::string file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--modules" && i + 1 < args.size()) {
            dirs.emplace_back(args[++i]);
#ifdef PANELRUN_DRAWS
        } else if (args[i] == "--resources" && i + 1 < args.size()) {
            resources = args[++i];
#endif
        } else if (file.empty()) {
            file = args[i];
        } else {
            usage(std::cerr);
            return kExitUsage;
        }
    }
    if (file.empty()) {
        usage(std::cerr);
        return kExitUsage;
    }
#ifdef PANELRUN_DRAWS
    const panelrun::ModuleGuard guard(timeout);
    host::Host host(panelrun::trial_load(timeout));
#else
    host::Host host;
#endif
    host::ScriptRunner runner(host, dirs);
    sim::Model model;
    sim::ScriptCommands simulation(host, model);
    runner.add_extension(simulation.extension());
#ifdef PANELRUN_DRAWS
    panelrun::prepare_heap_for_drawing();
    render::ResourceStore store(resources);
    render::GaugeRenderer renderer(store);
    render::DrawingCommands drawing(host, renderer);
    runner.add_extension(drawing.extension());
#else
    runner.add_extension([](const std::vector<std::string>& words, std::ostream&) -> bool {
        if (words[0] == "render" || words[0] == "light" || words[0] == "panel")
            throw std::invalid_argument("the drawing command \"" + words[0] + "\" " + kNoRenderer);
        return false;
    });
#endif
    panelrun::run_script(runner, file);
    return 0;
}

#ifdef PANELRUN_DRAWS

int render_panel(const std::vector<std::string>& args, double timeout) {
    panelrun::PanelOptions options;
    options.resources = RESOURCES_DIR;
    options.before_open = panelrun::trial_load(timeout);
    std::filesystem::path out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (options.read(args, i)) continue;
        if (args[i] == "-o" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            usage(std::cerr);
            return kExitUsage;
        }
    }
    if (options.panel_file.empty() || out.empty()) {
        usage(std::cerr);
        return kExitUsage;
    }
    render::check_writable(out);
    panelrun::prepare_heap_for_drawing();
    const panelrun::ModuleGuard guard(timeout);
    panelrun::PanelSession session(options);
    session.run_script();
    std::cout << render::write_panel(session.panel, session.renderer, session.drawing.light(), out)
              << '\n';
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes as on Linux: no CRLF for LF, no end of input at a Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
#ifdef PANELRUN_DRAWS
        const double timeout = panelrun::take_timeout(args);
#else
        [[maybe_unused]] const double timeout = 0;
#endif
        if (args.empty()) {
            usage(std::cerr);
            return kExitUsage;
        }
        if (args[0] == "--help" || args[0] == "-h") {
            usage(std::cout);
            return 0;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
#ifdef PANELRUN_DRAWS
        if (args[0] == "list" && args.size() == 2)
            return panelrun::run_checked("list", args[1], timeout, [&] {
                return list(args[1], panelrun::trial_load(timeout));
            });
        if (args[0] == "bitmaps")
            return panelrun::run_checked("bitmaps", rest.empty() ? "" : rest.back(), timeout,
                                         [&] { return bitmaps(rest); });
        if (args[0] == "script") return script(rest, timeout);
        if (args[0] == "lint") return lint_module(rest, timeout);
        if (args[0] == "images" && args.size() == 2)
            return panelrun::run_checked("images", args[1], timeout,
                                         [&] { return list_images(args[1], timeout); });
        if (args[0] == "render") return render_panel(rest, timeout);
        if (args[0] == "serve") return panelrun::serve(rest, timeout);
#else
        if (args[0] == "list" && args.size() == 2) return list(args[1]);
        if (args[0] == "bitmaps") return bitmaps(rest);
        if (args[0] == "script") return script(rest, timeout);
        if (args[0] == "lint" || args[0] == "images" || args[0] == "render" || args[0] == "serve") {
            std::cerr << "panelrun: '" << args[0] << "' " << kNoRenderer << '\n';
            return kExitUsage;
        }
#endif
        usage(std::cerr);
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "panelrun: " << e.what() << '\n';
        return kExitUsage;
    }
}
