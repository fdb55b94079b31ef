// Damaged copies of a real module file, checked the way `panelrun lint` checks a module: its
// private copy read by the host's ELF reader, then opened and checked in a child process (with
// the system's loader tried in a process of its own first). A copy may crash or hang the child;
// the fuzzer fails only when this process, the parent, crashes, hangs or leaks.
//
// The input is not a module file but a list of changes to one: which built module, then up to
// kMaxChanges (offset, bytes) pairs, most of them in the first pages, where the ELF header, the
// program headers and the dynamic section lie. So the fuzzer reaches damaged modules from an
// empty corpus and needs no module in its seed files.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "elf_symbols.h"
#include "fuzz_support.h"
#include "module_guard.h"
#include "module_lint.h"

namespace {

constexpr int kMaxChanges = 8;
constexpr std::size_t kMaxChangeBytes = 8;
// The first pages of a module file: its headers and, in a small module, its dynamic section.
constexpr std::size_t kHeaderBytes = 4096;
// A check that takes longer than this is a hang of the child, which run_checked reports.
constexpr double kTimeout = 2;

std::vector<char> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built modules' bytes, read once.
const std::vector<std::vector<char>>& originals() {
    static const std::vector<std::vector<char>> files = [] {
        std::vector<std::vector<char>> out;
        for (const auto& path : fuzz::built_modules()) out.push_back(read_file(path));
        return out;
    }();
    return files;
}

// What the checks print is of no interest here; it goes nowhere until the fuzzer ends.
struct Silence {
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
    ~Silence() {
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Silence silence;
    silence.sink.str({});
    FuzzedDataProvider in(data, size);
    const auto& files = originals();
    if (files.empty()) std::abort();
    std::vector<char> bytes = files[in.ConsumeIntegralInRange<std::size_t>(0, files.size() - 1)];
    const int changes = in.ConsumeIntegralInRange(1, kMaxChanges);
    for (int c = 0; c < changes && in.remaining_bytes() > 0; ++c) {
        const bool in_headers = in.ConsumeIntegralInRange(0, 3) != 0;
        const std::size_t end = in_headers ? std::min(kHeaderBytes, bytes.size()) : bytes.size();
        std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, end - 1);
        for (const std::uint8_t b : in.ConsumeBytes<std::uint8_t>(
                 in.ConsumeIntegralInRange<std::size_t>(1, kMaxChangeBytes)))
            if (at < bytes.size()) bytes[at++] = static_cast<char>(b);
    }

    // The host's own check first, here, where the fuzzer sees what it covers: a copy it refuses
    // never reaches the loader.
    const std::vector<unsigned char> image(bytes.begin(), bytes.end());
    try {
        host::elf::find_dynamic_symbols(image, host::elf::Target::host(), host::kModuleExports);
    } catch (const host::elf::ElfError&) {
        return 0;
    }

    const std::filesystem::path file = fuzz::write_input(
        "Damaged.gau", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const int status = panelrun::run_checked("lint", file.string(), kTimeout, [&] {
        const lint::Report report =
            lint::lint_module(file, RESOURCES_DIR, panelrun::trial_load(kTimeout));
        for (const lint::Finding& f : report.findings) std::cout << f.line() << '\n';
        return report.count(lint::Severity::Error) == 0 ? 0 : 1;
    });
    if (status < 0 || status > 2) std::abort();
    return 0;
}
