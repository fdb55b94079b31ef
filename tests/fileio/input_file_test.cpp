// Text inputs within bounds: what is refused before reading, what stops the reading, and that
// the lines before a fault are still read.
#include "input_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

using fileio::kMaxLineBytes;
using fileio::kMaxTextBytes;
using fileio_test::ScratchDir;

// Every line of `file`, or the error that stopped the reading.
struct Outcome {
    std::vector<std::string> lines;
    std::string error;
};

Outcome read_all(const std::filesystem::path& file) {
    Outcome out;
    try {
        fileio::TextReader reader(file);
        for (std::string line; reader.next_line(line);) out.lines.push_back(line);
    } catch (const fileio::FileError& e) {
        out.error = e.what();
    }
    return out;
}

struct InputCase {
    const char* name;
    std::function<std::filesystem::path(const ScratchDir&)> make;
    const char* error;  // after "PATH"; empty: read to the end
    std::size_t lines;  // read before the end or the error (with the reader, not the stream)
    bool needs_non_root = false;
};

const InputCase kInputCases[] = {
    {"ordinary", [](const ScratchDir& d) { return d.write("a.ini", "one\r\ntwo\n\nlast"); }, "", 4},
    {"empty", [](const ScratchDir& d) { return d.write("a.ini", ""); }, "", 0},
    {"line_at_the_limit",
     [](const ScratchDir& d) { return d.write("a.ini", std::string(kMaxLineBytes, 'x') + "\n"); },
     "", 1},
    {"missing", [](const ScratchDir& d) { return d / "none.ini"; },
     ": cannot open (No such file or directory)", 0},
    {"folder", [](const ScratchDir& d) { return d.path(); }, ": a folder, not a regular file", 0},
    {"fifo",
     [](const ScratchDir& d) {
         ::mkfifo((d / "fifo").c_str(), 0600);
         return d / "fifo";
     },
     ": a FIFO, not a regular file", 0},
    {"character_device", [](const ScratchDir&) { return std::filesystem::path("/dev/zero"); },
     ": a character device, not a regular file", 0},
    {"oversized",
     [](const ScratchDir& d) { return d.write("a.ini", std::string(kMaxTextBytes + 1, '\n')); },
     ": larger than 4 MiB, the most read of a text file", 0},
    {"line_too_long",
     [](const ScratchDir& d) {
         return d.write("a.ini", "first\nsecond\n" + std::string(kMaxLineBytes + 1, 'x'));
     },
     ":3: line longer than 65536 bytes, the most read of a line", 2},
    // A regular file whose read fails: never taken for the end of the file.
    {"read_error", [](const ScratchDir&) { return std::filesystem::path("/proc/self/mem"); },
     ": cannot read (Input/output error)", 0},
    {"unreadable",
     [](const ScratchDir& d) {
         const auto file = d.write("a.ini", "text\n");
         ::chmod(file.c_str(), 0);
         return file;
     },
     ": cannot open (Permission denied)", 0, true},
};

class TextInput : public testing::TestWithParam<InputCase> {};

TEST_P(TextInput, ReadsWithinBoundsOrNamesTheFault) {
    const InputCase& c = GetParam();
    if (c.needs_non_root && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const ScratchDir dir;
    const std::filesystem::path file = c.make(dir);
    const Outcome out = read_all(file);
    EXPECT_EQ(out.lines.size(), c.lines);
    EXPECT_EQ(out.error, *c.error ? file.string() + c.error : "");
}

INSTANTIATE_TEST_SUITE_P(Files, TextInput, testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextInput, LinesAreTheFilesLines) {
    const ScratchDir dir;
    const Outcome out = read_all(dir.write("a.ini", "one\r\ntwo\n\nlast"));
    EXPECT_EQ(out.lines, (std::vector<std::string>{"one\r", "two", "", "last"}));
}

// Read through std::getline, as the script runner reads: the lines before the fault arrive, and
// the fault is thrown from the read, not taken for the end.
TEST(TextInput, StreamThrowsTheFaultAfterTheLinesBeforeIt) {
    const ScratchDir dir;
    const auto file = dir.write("s.panel", "first\nsecond\n" + std::string(kMaxLineBytes + 1, 'x'));
    fileio::TextStream in{fileio::TextReader(file)};
    std::vector<std::string> lines;
    std::string error;
    try {
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    } catch (const fileio::FileError& e) {
        error = e.what();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(error, file.string() + ":3: line longer than 65536 bytes, the most read of a line");
}

}  // namespace
