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

// Whether a count word may ask for more than kMaxSteps: any hex, or decimal digits worth more.
bool large(const std::string& word) {
    if (word.find_first_of("xX") != std::string::npos) return true;
    long long value = 0;
    for (const char c : word)
        if (c >= '0' && c <= '9' && (value = value * 10 + (c - '0')) > kMaxSteps) return true;
    return false;
}

// Whether a line is a load beyond the allowed ones or asks for a long run: the count of
// `update N`, `click ALIAS X Y hold N` and `drag ALIAS X0 Y0 X1 Y1 STEPS`. Coordinates are left
// as they are, however large.
bool too_long(const std::vector<std::string>& words, int& loads) {
    if (words.empty()) return false;
    const std::string& command = words[0];
    if (command == "load") return ++loads > kMaxLoads;
    if (command == "update") return words.size() > 1 && large(words[1]);
    if (command == "click") return words.size() > 5 && large(words[5]);
    if (command == "drag") return words.size() > 6 && large(words[6]);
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
