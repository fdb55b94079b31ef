// Panel scripts from arbitrary text, run against a fresh host with the built modules and the
// drawing commands. A script either runs or stops with a ScriptError naming its line.
//
// Each input is kept quick and harmless: lines asking for long runs (update, hold or drag
// counts above kMaxSteps) and loads beyond the third are left out, and `render` draws in memory
// instead of writing a picture.
#include <sstream>

#include "drawing_commands.h"
#include "fuzz_support.h"
#include "gauge_renderer.h"
#include "resource_store.h"
#include "script.h"

namespace {

constexpr long long kMaxSteps = 64;
constexpr int kMaxLoads = 3;

// The line's words with quotes dropped: enough to tell which command a line is and how large
// its numbers are.
std::vector<std::string> rough_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string word; in >> word;) {
        std::erase(word, '"');
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

bool too_long(const std::vector<std::string>& words, int& loads) {
    if (words.empty()) return false;
    if (words[0] == "load") return ++loads > kMaxLoads;
    if (words[0] != "update" && words[0] != "click" && words[0] != "drag") return false;
    for (const std::string& word : words) {
        long long value = 0;
        for (const char c : word) {
            if (c >= '0' && c <= '9') value = std::min(value * 10 + (c - '0'), kMaxSteps + 1);
            if (value > kMaxSteps) return true;
        }
        // Hex counts: any hex digit run after 0x may be large.
        if (word.find("0x") != std::string::npos || word.find("0X") != std::string::npos)
            return true;
    }
    return false;
}

std::string bounded_script(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string kept;
    int loads = 0;
    for (std::string line; std::getline(in, line);)
        kept += (too_long(rough_words(line), loads) ? std::string() : line) + '\n';
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static render::ResourceStore store(RESOURCES_DIR);
    std::istringstream script(bounded_script(data, size));
    std::ostringstream out;
    host::Host host;
    render::GaugeRenderer renderer(store);
    render::DrawingCommands drawing(host, renderer);
    host::ScriptRunner runner(host, {GAUGE_OUTPUT_DIR});
    runner.add_extension([&](const std::vector<std::string>& words, std::ostream&) {
        if (words.size() < 2 || words[0] != "render") return false;  // usage errors as usual
        std::vector<const host::Gauge*> gauges;
        if (words.size() == 2) {
            for (const auto& g : host.gauges()) gauges.push_back(g.get());
        } else {
            for (std::size_t i = 2; i < words.size(); ++i) gauges.push_back(&host.gauge(words[i]));
        }
        if (!gauges.empty())
            render::render_row(renderer, gauges, host.selection(), drawing.light());
        return true;
    });
    runner.add_extension(drawing.extension());
    try {
        runner.run(script, "fuzz.panel", out);
    } catch (const host::ScriptError&) {
    }
    return 0;
}
