// artgen: draws the gauge modules' bitmaps into resources/MODULE/ID.bmp.
//
//   artgen --resources DIR [--modules DIR] [--module NAME]
//
// Each module's drawing functions run against the module itself (loaded through the substitute
// host), so dial marks sit where the scale tables point. Every bitmap of a module's manifest must
// be drawn, or be listed in resources/MODULE/hand_drawn.txt.
#include <iostream>
#include <map>

#include "art.h"
#include "host.h"

int main(int argc, char** argv) {
    std::filesystem::path resources;
    std::filesystem::path modules = GAUGE_OUTPUT_DIR;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc)
            resources = argv[++i];
        else if (arg == "--modules" && i + 1 < argc)
            modules = argv[++i];
        else if (arg == "--module" && i + 1 < argc)
            only = argv[++i];
        else {
            std::cerr << "usage: artgen --resources DIR [--modules DIR] [--module NAME]\n";
            return 2;
        }
    }
    if (resources.empty()) {
        std::cerr << "usage: artgen --resources DIR [--modules DIR] [--module NAME]\n";
        return 2;
    }
    std::map<std::string, std::vector<const art::Registration*>> by_module;
    for (const auto& r : art::registry())
        if (only.empty() || r.module == only) by_module[r.module].push_back(&r);
    try {
        host::Host host;
        for (const auto& [name, drawings] : by_module) {
            host::Module& module = host.load(modules / (name + ".gau"));
            art::ModuleArt artwork(name, resources, module);
            for (const art::Registration* r : drawings) {
                r->draw(artwork);
            }
            for (const auto& [id, entry] : artwork.manifest())
                if (!artwork.done().count(id)) {
                    std::cerr << "artgen: " << name << ": bitmap " << id << " (" << entry.what
                              << ") is not drawn\n";
                    return 2;
                }
            std::cout << name << ": " << artwork.done().size() << " bitmaps\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
