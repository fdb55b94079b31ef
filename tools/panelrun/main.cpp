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
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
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
// Defined only outside _WIN32: every Linux-only include, option and command below is gated on it.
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

// The status for usage errors, unknown or unavailable commands, any exception run catches, and
// standard output that could not be written.
constexpr int kExitUsage = 2;
using Args = std::span<const std::string>;
using panelrun::Arguments;

#ifdef PANELRUN_DRAWS
std::filesystem::path default_resources() {
    // RESOURCES_DIR comes from the build. It is the default of --resources for bitmaps, lint,
    // images' siblings and script.
    return RESOURCES_DIR;
}
#else
// What the Windows build says of the commands it does not have.
constexpr const char* kNoRenderer =
    "is not available in the Windows build, which has no renderer; use the Linux build";
// run refuses these by name before looking the command up, so the Windows build answers with
// kNoRenderer instead of "unknown command".
constexpr std::string_view kLinuxOnly[] = {"lint", "images", "render", "serve"};
#endif

// Runs a command's work on one module: on Linux in a child process (module_guard.h), so that a
// module that crashes or hangs there is a finding about the module; in the Windows build here.
int checked([[maybe_unused]] const char* command, [[maybe_unused]] const std::string& file,
            [[maybe_unused]] double timeout, const std::function<int()>& work) {
#ifdef PANELRUN_DRAWS
    return panelrun::run_checked(command, file, timeout, work);
#else
    return work();
#endif
}

// What the host does before it opens a module: on Linux, the module's load is tried in a child
// process first (module_guard.h).
host::BeforeOpen before_open([[maybe_unused]] double timeout) {
#ifdef PANELRUN_DRAWS
    return panelrun::trial_load(timeout);
#else
    // A value-initialized BeforeOpen, so the Windows host opens a module with no trial load.
    return {};
#endif
}

int list(Args args, double timeout) {
    const Arguments a(args, {}, 1, 1, "MODULE.gau");
    const std::string& file = a.words()[0];
    return checked("list", file, timeout, [&] {
        host::Host host(before_open(timeout));
        host::Module& module = host.load(file);
        // A named const object, so the mark covers the whole gauge loop and ends when the lambda
        // returns.
        const host::CallMark reading(
            {.module = module.name().c_str(), .reading = "the gauge list"});
        for (GAUGEHDR* g : module.gauges())
            std::cout << (g->gauge_name ? g->gauge_name : "") << '\n';
        return 0;
    });
}

#ifdef PANELRUN_DRAWS
constexpr std::string_view kModuleOptions[] = {"--resources"};
#else
// An empty span: the Windows bitmaps takes no options.
constexpr std::span<const std::string_view> kModuleOptions;
#endif

int bitmaps(Args args, double timeout) {
    const Arguments a(args, kModuleOptions, 1, 1, "MODULE.gau");
    // Stays empty in the Windows build, where module_bitmaps is handed an empty path.
    std::filesystem::path resources;
#ifdef PANELRUN_DRAWS
    resources = a.value("--resources").value_or(default_resources().string());
#endif
    const std::string& file = a.words()[0];
    return checked("bitmaps", file, timeout, [&] {
        for (const panelrun::ModuleBitmap& b : panelrun::module_bitmaps(file, resources))
            std::cout << b.id << ' ' << b.width << ' ' << b.height << ' ' << b.bits_per_pixel
                      << '\n';
        return 0;
    });
}

#ifdef PANELRUN_DRAWS
int lint_module(Args args, double timeout) {
    const Arguments a(args, kModuleOptions, 1, 1, "MODULE.gau");
    const std::string& file = a.words()[0];
    const std::filesystem::path resources =
        a.value("--resources").value_or(default_resources().string());
    return checked("lint", file, timeout, [&] {
        const lint::Report report = lint::lint_module(file, resources, before_open(timeout));
        for (const lint::Finding& f : report.findings) std::cout << f.line() << '\n';
        std::cout << report.summary() << '\n';
        // Notes alone keep status 0; any error gives 1.
        return report.count(lint::Severity::Error) == 0 ? 0 : 1;
    });
}

int list_images(Args args, double timeout) {
    const Arguments a(args, {}, 1, 1, "MODULE.gau");
    const std::string& file = a.words()[0];
    return checked("images", file, timeout, [&] {
        for (const lint::ImageId& image : lint::module_images(file, before_open(timeout)))
            std::cout << image.id << (image.optional ? " optional" : "") << '\n';
        return 0;
    });
}
#endif

int script(Args args, [[maybe_unused]] double timeout) {
#ifdef PANELRUN_DRAWS
    constexpr std::string_view kOptions[] = {"--modules", "--resources"};
#else
    // No --resources in the Windows build, since nothing is drawn there.
    constexpr std::string_view kOptions[] = {"--modules"};
#endif
    const Arguments a(args, kOptions, 1, 1, "FILE (or - for standard input)");
    std::vector<std::filesystem::path> dirs;
    // --modules may repeat, and each value adds one directory in the order given.
    for (const std::string& dir : a.values("--modules")) dirs.emplace_back(dir);
#ifdef PANELRUN_DRAWS
    // Built before the host and the runner, so it outlives them, being destroyed after them.
    const panelrun::ModuleGuard guard(timeout);
#endif
    host::Host host(before_open(timeout));
    host::ScriptRunner runner(host, dirs);
    sim::Model model;
    sim::ScriptCommands simulation(host, model);
    runner.add_extension(simulation.extension());
#ifdef PANELRUN_DRAWS
    // Called before the resource store and renderer are built; render_panel keeps the same order.
    panelrun::prepare_heap_for_drawing();
    render::ResourceStore store(a.value("--resources").value_or(default_resources().string()));
    render::GaugeRenderer renderer(store);
    render::DrawingCommands drawing(host, renderer);
    runner.add_extension(drawing.extension());
#else
    // Throws for the three drawing words and returns false for every other word, leaving it to the
    // runner. It reads words[0] without a size check.
    runner.add_extension([](const std::vector<std::string>& words, std::ostream&) -> bool {
        if (words[0] == "render" || words[0] == "light" || words[0] == "panel")
            throw std::invalid_argument("the drawing command \"" + words[0] + "\" " + kNoRenderer);
        return false;
    });
#endif
    // Script errors leave as exceptions, which run prints with exit status 2; 0 means the whole
    // script ran.
    panelrun::run_script(runner, a.words()[0]);
    return 0;
}

#ifdef PANELRUN_DRAWS
int render_panel(Args args, double timeout) {
    // The panel options plus -o. The 0, 0 given to Arguments is what render takes in plain words.
    std::vector<std::string_view> known(panelrun::PanelOptions::kOptions.begin(),
                                        panelrun::PanelOptions::kOptions.end());
    known.push_back("-o");
    const Arguments a(args, known, 0, 0, "");
    panelrun::PanelOptions options = panelrun::PanelOptions::from(a);
    options.before_open = before_open(timeout);
    const std::optional<std::string> out = a.value("-o");
    // -o is checked, then made sure writable, before the heap, guard and session are set up, so a
    // bad output path stops before any module loads.
    if (!out) throw panelrun::UsageError("missing -o OUT.png");
    render::check_writable(*out);
    panelrun::prepare_heap_for_drawing();
    // Made before the session, so module loading and the script both run under it.
    const panelrun::ModuleGuard guard(timeout);
    panelrun::PanelSession session(options);
    session.run_script();
    std::cout << render::write_panel(session.panel, session.renderer, session.drawing.light(), *out)
              << '\n';
    return 0;
}
#endif

// The commands, in the order the overview lists them.
struct Command {
    std::string_view name;
    // overview takes the text up to the first space as the command's column.
    std::string_view synopsis;  // after "panelrun "
    std::string_view summary;   // one line for the overview
    // A function, so script_language is built only when help asks for it.
    std::string (*detail)();    // what `panelrun help NAME` adds to the synopsis
    int (*run)(Args, double timeout);
};

// The runner's commands, then the simulation's, then (Linux only) the drawing commands, in the
// order the script's extensions are added.
std::string script_language() {
    std::string out = std::string(host::ScriptRunner::help()) + sim::ScriptCommands::help();
#ifdef PANELRUN_DRAWS
    out += render::DrawingCommands::help();
#endif
    return out;
}

// Seven commands in the Linux build and three in the Windows one. The order sets the overview's
// lines and the names did_you_mean picks from.
const Command kCommands[] = {
    {"list", "list MODULE.gau", "the module's gauge names in Linkage order",
     [] {
         return std::string("Prints the module's gauge names in Linkage order, one per line.\n");
     },
     list},
#ifdef PANELRUN_DRAWS
    {"bitmaps", "bitmaps [--resources DIR] MODULE.gau",
     "the bitmaps the module draws with: id, width, height, bits",
     [] {
         return std::string(
             "Prints the bitmaps the module draws with, one per line in id order:\n"
             "'ID WIDTH HEIGHT BITS' (decimal), read from the files of its manifest,\n"
             "DIR/MODULE/ID.bmp (default: the repository's resources/). The Windows build\n"
             "lists the BITMAP resources inside the module instead.\n");
     },
     bitmaps},
    {"lint", "lint [--resources DIR] MODULE.gau", "check a module before trusting it",
     [] {
         return std::string(
             "Checks a module as a host would before trusting it: its exports, each gauge's\n"
             "element and mouse trees, needle tables, text boxes, failure lists, help ids\n"
             "and tooltips, and each bitmap it names against DIR/MODULE/ID.bmp and\n"
             "DIR/MODULE/bitmaps.tsv (default: the repository's resources/). Prints one line\n"
             "per finding, 'WHERE: error: ...' or 'WHERE: note: ...', then the counts. Exit\n"
             "status 0 without errors (notes only), 1 with errors, 2 when the module or its\n"
             "manifest cannot be read.\n");
     },
     lint_module},
    {"images", "images MODULE.gau", "the bitmap ids the module's elements draw from",
     [] {
         return std::string(
             "Prints every bitmap id the module's elements draw from, ascending, one per\n"
             "line: images, icon frames, the windows (id + 1) of moving images and sprites.\n"
             "An id drawn only as an icon's later frame, which a module may leave without a\n"
             "bitmap, is followed by ' optional'.\n");
     },
     list_images},
    {"script", "script [--modules DIR]... [--resources DIR] FILE|-", "run a panel script",
     [] {
         return "Runs a panel script (FILE '-' reads standard input) against the substitute\n"
                "host. A malformed line, an unknown command, gauge or alias, or a module that\n"
                "cannot be loaded stops the script with a message naming the file and line,\n"
                "exit status 2. Modules are looked for as named, beside the script, in each\n"
                "--modules DIR and in the build's gauge directory.\n\n" +
                script_language();
     },
     script},
    {"render",
     "render --panel FILE [--script FILE] [--light day|night] [--modules DIR]...\n"
     "                [--resources DIR] -o OUT.png",
     "set up a panel, run a script, draw the open windows into a PNG",
     [] {
         return "Loads the modules of a panel configuration (one fresh load per module), places\n"
                "its gauges, opens the windows that start open, runs one update, runs the\n"
                "script (its commands address the gauges by alias), and draws the open windows\n"
                "into OUT.png under the light (default day; the script's 'light' command\n"
                "changes it). Prints {\"render\":OUT,\"width\":W,\"height\":H,\"windows\":\n"
                "[IDENT,...]}. The script's 'panel' command draws and prints the same at any\n"
                "point of it. Modules are looked for beside the panel file, in each --modules\n"
                "DIR and in the build's gauge directory. Bitmaps are read from --resources\n"
                "DIR/MODULE/ID.bmp (default: the repository's resources/). A missing or\n"
                "malformed bitmap, an unknown gauge in the panel file or an unwritable output\n"
                "stop with exit status 2.\n\n" +
                script_language();
     },
     render_panel},
    {"serve",
     "serve --panel FILE [--script FILE] [--port N] [--listen ADDRESS]\n"
     "                [--light day|night] [--modules DIR]... [--resources DIR]",
     "the same panel live on a web page",
     [] { return std::string(panelrun::serve_help()) + '\n' + script_language(); },
     [](Args args, double timeout) {
         // serve wants its own vector, so the span is copied.
         return panelrun::serve({args.begin(), args.end()}, timeout);
     }},
#else
    {"bitmaps", "bitmaps MODULE.gau", "the module's BITMAP resources: id, width, height, bits",
     [] {
         return std::string(
             "Prints the module's BITMAP resources, one per line in id order:\n"
             "'ID WIDTH HEIGHT BITS' (decimal), loaded through the system's loader\n"
             "(LoadImageW, GetObjectW) from the module opened as a data file.\n");
     },
     bitmaps},
    {"script", "script [--modules DIR]... FILE|-", "run a panel script",
     [] {
         return "Runs a panel script (FILE '-' reads standard input) against the substitute\n"
                "host. A malformed line, an unknown command, gauge or alias, or a module that\n"
                "cannot be loaded stops the script with a message naming the file and line,\n"
                "exit status 2. Modules are looked for as named, beside the script, in each\n"
                "--modules DIR and in the build's gauge directory.\n\n"
                "This Windows build has no renderer: the script's drawing commands ('render',\n"
                "'light', 'panel') are in the Linux build only; here they stop with exit\n"
                "status 2.\n\n" +
                script_language();
     },
     script},
#endif
};

const Command* find_command(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string_view> command_names() {
    std::vector<std::string_view> out;
    for (const Command& c : kCommands) out.push_back(c.name);
    // "help" is offered to did_you_mean but is not in kCommands, so find_command never returns it;
    // run and help handle it before any lookup.
    out.push_back("help");
    return out;
}

void overview(std::ostream& out) {
    out << "usage: panelrun COMMAND [OPTIONS] ARGUMENTS\n\ncommands:\n";
    for (const Command& c : kCommands) {
        const std::string_view first = c.synopsis.substr(0, c.synopsis.find(' '));
        // Pads the name to ten columns, e.g. "bitmaps" gets three spaces, so the summaries line
        // up.
        out << "  " << first << std::string(10 - first.size(), ' ') << c.summary << '\n';
    }
    out << "  help      this overview; 'panelrun help COMMAND' shows a command's options,\n"
           "            what it prints and its exit status\n";
#ifndef PANELRUN_DRAWS
    out << "\nThis Windows build has no renderer: 'lint', 'images', 'render' and 'serve' are in\n"
           "the Linux build only.\n";
#endif
}

int help(Args args) {
    if (args.empty()) {
        overview(std::cout);
        return 0;
    }
    // No arguments print the overview on standard output with status 0; more than one is a usage
    // error.
    if (args.size() > 1) throw panelrun::UsageError("help takes one COMMAND");
    const Command* c = find_command(args[0]);
    if (c == nullptr)
        throw panelrun::UsageError("no command '" + args[0] + "'" +
                                   panelrun::did_you_mean(args[0], command_names()));
    std::cout << "usage: panelrun " << c->synopsis << "\n\n" << c->detail();
    return 0;
}

}  // namespace

static int run(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes as on Linux: no CRLF for LF, no end of input at a Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::vector<std::string> all(argv + 1, argv + argc);
    double timeout = 0;
#ifdef PANELRUN_DRAWS
    try {
        // Read before the command name is taken from all. An error here ends with status 2 before
        // any command runs.
        timeout = panelrun::take_timeout(all);
    } catch (const std::exception& e) {
        std::cerr << "panelrun: " << e.what() << '\n';
        return kExitUsage;
    }
#endif
    if (all.empty()) {
        // With no command the overview goes to standard error, as a usage failure.
        overview(std::cerr);
        return kExitUsage;
    }
    const std::string& name = all[0];
    const Args args(all.begin() + 1, all.end());
    try {
        // help, --help and -h are the same command and take the remaining arguments as their
        // COMMAND.
        if (name == "help" || name == "--help" || name == "-h") return help(args);
#ifndef PANELRUN_DRAWS
        if (std::find(std::begin(kLinuxOnly), std::end(kLinuxOnly), name) != std::end(kLinuxOnly)) {
            std::cerr << "panelrun: '" << name << "' " << kNoRenderer << '\n';
            return kExitUsage;
        }
#endif
        const Command* command = find_command(name);
        if (command == nullptr) {
            std::cerr << "panelrun: unknown command '" << name << "'"
                      << panelrun::did_you_mean(name, command_names())
                      << "; 'panelrun help' lists the commands\n";
            return kExitUsage;
        }
        try {
            return command->run(args, timeout);
        } catch (const panelrun::UsageError& e) {
            std::cerr << "panelrun " << name << ": " << e.what() << "; see 'panelrun help " << name
                      << "'\n";
            return kExitUsage;
        }
    } catch (const panelrun::UsageError& e) {
        std::cerr << "panelrun: " << e.what() << "; 'panelrun help' lists the commands\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        // Standard output is flushed before the message, so whatever a command printed before
        // failing comes out ahead of the error.
        std::cout.flush();
        std::cerr << "panelrun: " << e.what() << '\n';
        return kExitUsage;
    }
}

// Everything printed must reach standard output, or the command fails as other command-line
// tools do (a full disk, a closed terminal): checked once, at the end. A reader that went away
// (a closed pipe) still ends the process by SIGPIPE at the write, as before.
static int finish_standard_output(int status) {
    std::cout.flush();
    // errno is cleared first, so a nonzero value after fflush belongs to this flush and not to an
    // earlier call.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    // A command's status is kept only when both the C++ stream and C stdout report no error.
    // Otherwise the status is replaced with 2, even after a successful command.
    if (flushed && !std::ferror(stdout) && std::cout.good()) return status;
    // The reason is known when the last write failed here; an earlier failure left none.
    std::cerr << "panelrun: error writing standard output"
              << (!flushed && error != 0 ? std::string(": ") + std::strerror(error) : "") << '\n';
    return kExitUsage;
}

int main(int argc, char** argv) {
    // run's status passes through finish_standard_output, so an output failure anywhere in a
    // command changes the exit status once, at the end.
    return finish_standard_output(run(argc, argv));
}
