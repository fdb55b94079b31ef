// panelrun: drives the substitute host from the command line.
//
//   panelrun list MODULE.gau          gauge names in Linkage order
//   panelrun script FILE|-            run a panel script
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host.h"
#include "script.h"

namespace {

constexpr int kExitUsage = 2;

void usage(std::ostream& out) {
    out << "usage: panelrun list MODULE.gau\n"
           "       panelrun script [--modules DIR]... FILE   (FILE '-' reads standard input)\n"
           "       panelrun --help\n\n"
           "list    prints the module's gauge names in Linkage order, one per line.\n"
           "script  runs a panel script against the substitute host. A malformed line, an\n"
           "        unknown command, gauge or alias, or a module that cannot be loaded stops\n"
           "        the script with a message naming the file and line, exit status 2.\n"
           "        Modules are looked for as named, beside the script, in each --modules DIR\n"
           "        and in the build's gauge directory.\n\n"
        << host::ScriptRunner::help();
}

int list(const std::string& path) {
    host::Host host;
    host::Module& module = host.load(path);
    for (GAUGEHDR* g : module.gauges()) std::cout << (g->gauge_name ? g->gauge_name : "") << '\n';
    return 0;
}

int script(const std::vector<std::string>& args) {
    std::vector<std::filesystem::path> dirs;
    std::string file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--modules" && i + 1 < args.size()) {
            dirs.emplace_back(args[++i]);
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
    host::Host host;
    host::ScriptRunner runner(host, dirs);
    if (file == "-") {
        runner.run(std::cin, "-", std::cout);
    } else {
        std::ifstream in(file);
        if (!in) {
            std::cerr << "panelrun: " << file << ": cannot open script\n";
            return kExitUsage;
        }
        runner.run(in, file, std::cout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) {
            usage(std::cerr);
            return kExitUsage;
        }
        if (args[0] == "--help" || args[0] == "-h") {
            usage(std::cout);
            return 0;
        }
        if (args[0] == "list" && args.size() == 2) return list(args[1]);
        if (args[0] == "script") return script({args.begin() + 1, args.end()});
        usage(std::cerr);
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "panelrun: " << e.what() << '\n';
        return kExitUsage;
    }
}
