// panelrun given hostile files: inputs that are not regular files, too large, with a line too
// long or unreadable; panel lines naming modules by path; outputs that are not regular files or
// land on a full disk; standard output that cannot be written. Each stops with exit status 2 and
// a message naming the file, promptly, and leaves every file and node as it was.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../fileio/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using fileio_test::contents;
using fileio_test::ScratchDir;

const fs::path kScripts = fs::path(TEST_SOURCE_DIR) / "tools" / "scripts";

struct Result {
    int status = -1;  // exit status; -1 when it did not exit by itself
    std::string out, err;
};

// Runs panelrun with standard input from `input` and standard output to `output` (captured when
// empty). A run that takes longer than 30 s is killed: it hung.
Result panelrun(const std::vector<std::string>& args, const std::string& input = "/dev/null",
                const std::string& output = "") {
    const ScratchDir logs;
    const std::string out = output.empty() ? (logs / "out").string() : output;
    const std::string err = (logs / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words;
    if (*PANELRUN_EMULATOR) words.emplace_back(PANELRUN_EMULATOR);
    words.emplace_back(PANELRUN);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Result result;
    if (error != 0) return result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.err = "(killed after 30 s)";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (output.empty()) result.out = contents(out);
    result.err = contents(err);
    return result;
}

// A panel of one window holding MODULE's Vsi.
std::string panel_placing(const std::string& module) {
    return "[Main]\nident = 0\nsize = 302, 302\ngauge00 = " + module + "!Vsi, 0, 0\n";
}

// --- Inputs ------------------------------------------------------------------------------------

enum class Via { script, render_script, render_panel, standard_input };

struct InputCase {
    const char* name;
    Via via;
    std::function<fs::path(const ScratchDir&)> make;
    // The message after the file's name: on "PATH: cannot read script (REASON)" or "PATH: cannot
    // read panel configuration (REASON)" when `at_open`, else right after PATH ("-" for
    // standard input).
    const char* reason;
    bool at_open = true;
    bool needs_non_root = false;
};

fs::path fifo(const ScratchDir& d) {
    ::mkfifo((d / "input").c_str(), 0600);
    return d / "input";
}
fs::path folder(const ScratchDir& d) {
    fs::create_directory(d / "input");
    return d / "input";
}
fs::path device(const ScratchDir&) {
    return "/dev/zero";
}
fs::path oversized(const ScratchDir& d) {
    return d.write("input", std::string(5 << 20, '\n'));
}
fs::path long_line(const ScratchDir& d) {
    return d.write("input", "# a comment\n\n" + std::string(70000, '#') + "\n");
}
fs::path read_error(const ScratchDir&) {
    return "/proc/self/mem";
}
fs::path unreadable(const ScratchDir& d) {
    const fs::path file = d.write("input", "update\n");
    ::chmod(file.c_str(), 0);
    return file;
}

constexpr const char* kFifo = "a FIFO, not a regular file";
constexpr const char* kFolder = "a folder, not a regular file";
constexpr const char* kDevice = "a character device, not a regular file";
constexpr const char* kOversized = "larger than 4 MiB, the most read of a text file";
constexpr const char* kDenied = "cannot open (Permission denied)";
constexpr const char* kLongLine = ":3: line longer than 65536 bytes, the most read of a line";
constexpr const char* kFirstLineLong = ":1: line longer than 65536 bytes, the most read of a line";
constexpr const char* kReadError = ": cannot read (Input/output error)";

const InputCase kInputs[] = {
    {"script_fifo", Via::script, fifo, kFifo},
    {"script_folder", Via::script, folder, kFolder},
    {"script_device", Via::script, device, kDevice},
    {"script_oversized", Via::script, oversized, kOversized},
    {"script_long_line", Via::script, long_line, kLongLine, false},
    {"script_read_error", Via::script, read_error, kReadError, false},
    {"script_unreadable", Via::script, unreadable, kDenied, true, true},
    {"render_script_fifo", Via::render_script, fifo, kFifo},
    {"render_script_device", Via::render_script, device, kDevice},
    {"render_script_long_line", Via::render_script, long_line, kLongLine, false},
    {"panel_fifo", Via::render_panel, fifo, kFifo},
    {"panel_folder", Via::render_panel, folder, kFolder},
    {"panel_device", Via::render_panel, device, kDevice},
    {"panel_oversized", Via::render_panel, oversized, kOversized},
    {"panel_long_line", Via::render_panel, long_line, kLongLine, false},
    {"panel_read_error", Via::render_panel, read_error, kReadError, false},
    {"panel_unreadable", Via::render_panel, unreadable, kDenied, true, true},
    // Standard input may be a pipe or a device, but it is bounded all the same.
    {"stdin_device", Via::standard_input, device, kFirstLineLong, false},
    {"stdin_long_line", Via::standard_input, long_line, kLongLine, false},
    {"stdin_oversized", Via::standard_input, oversized,
     ": larger than 4 MiB, the most read of a text file", false},
};

class PanelrunInput : public testing::TestWithParam<InputCase> {};

TEST_P(PanelrunInput, StopsPromptlyNamingTheFile) {
    const InputCase& c = GetParam();
    if (c.needs_non_root && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const ScratchDir dir;
    const fs::path input = c.make(dir);
    const fs::path panel = dir.write("panel.ini", panel_placing("Tarvic0"));
    const std::string picture = (dir / "out.png").string();
    Result r;
    std::string what = "script";
    switch (c.via) {
        case Via::script:
            r = panelrun({"script", input.string()});
            break;
        case Via::render_script:
            r = panelrun(
                {"render", "--panel", panel.string(), "--script", input.string(), "-o", picture});
            break;
        case Via::render_panel:
            what = "panel configuration";
            r = panelrun({"render", "--panel", input.string(), "-o", picture});
            break;
        case Via::standard_input:
            r = panelrun({"script", "-"}, input.string());
            break;
    }
    const std::string shown = c.via == Via::standard_input ? "-" : input.string();
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.at_open
                         ? "panelrun: " + shown + ": cannot read " + what + " (" + c.reason + ")\n"
                         : "panelrun: " + shown + c.reason + "\n");
    EXPECT_FALSE(fs::exists(picture));
}

INSTANTIATE_TEST_SUITE_P(Files, PanelrunInput, testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// Panel lines name modules, looked for in the module folders; a path is refused at its line,
// before anything is loaded. A script's `load` names files by path on purpose and still does.
TEST(PanelrunPanelModuleName, APathIsRefusedAtItsLine) {
    for (const char* name : {"../other/evil", "/tmp/evil", "sub/Tarvic0", "sub\\Tarvic0",
                             "C:Tarvic0", ".Tarvic0", "Tarvic0..", "..", "."}) {
        SCOPED_TRACE(name);
        const ScratchDir dir;
        const fs::path panel = dir.write("panel.ini", panel_placing(name));
        const Result r =
            panelrun({"render", "--panel", panel.string(), "-o", (dir / "out.png").string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "panelrun: " + panel.string() + ":4: module name \"" + name +
                             "\" is not a plain name\n");
    }
}

TEST(PanelrunPanelModuleName, ScriptsStillLoadModulesByPath) {
    const ScratchDir dir;
    const std::string module = (fs::path(GAUGE_OUTPUT_DIR) / "Tarvic0.gau").string();
    const fs::path script = dir.write("s.panel", "load \"" + module + "\"\nplace Vsi\nupdate\n");
    const Result r = panelrun({"script", script.string()});
    EXPECT_EQ(r.status, 0) << r.err;
}

// --- Outputs -----------------------------------------------------------------------------------

class PanelrunOutput : public testing::TestWithParam<fileio_test::NonRegularTarget> {};

TEST_P(PanelrunOutput, IsRefusedAndTheNodeStays) {
    const fileio_test::NonRegularTarget& c = GetParam();
    const ScratchDir dir;
    const fs::path target = c.make(dir);
    const fs::path panel = dir.write("panel.ini", panel_placing("Tarvic0"));
    const fs::path script = dir.write(
        "s.panel", "load Tarvic0.gau\nplace Vsi\nupdate\nrender \"" + target.string() + "\"\n");
    const auto before = dir.entries();
    const std::string refusal = target.string() + ": cannot write picture (" + c.reason + ")\n";
    for (const auto& [args, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"render", "--panel", panel.string(), "-o", target.string()}, refusal},
             {{"script", script.string()}, script.string() + ":4: " + refusal}}) {
        SCOPED_TRACE(args[0]);
        const Result r = panelrun(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "panelrun: " + message);
        EXPECT_EQ(fs::symlink_status(target).type(), c.type);
        EXPECT_EQ(dir.entries(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, PanelrunOutput,
                         testing::ValuesIn(fileio_test::kNonRegularTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// Rendering over a good picture on a full disk (a 64 KiB tmpfs mounted for the test, as root):
// the old picture stays byte for byte and no temporary file is left.
TEST(PanelrunOutputFullDisk, AFullDiskLeavesTheOldPicture) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    const ScratchDir dir;
    if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path out = dir / "vsi.png";
    const Result good =
        panelrun({"render", "--panel", (kScripts / "vsi.ini").string(), "-o", out.string()});
    const std::string old = contents(out);
    const fs::path demo = fs::path(TEST_SOURCE_DIR).parent_path() / "examples" / "demo";
    const Result full = panelrun({"render", "--panel", (demo / "panel.ini").string(), "--script",
                                  (demo / "demo.panel").string(), "-o", out.string()});
    const std::string after = contents(out);
    const auto entries = dir.entries();
    ::umount2(dir.path().c_str(), MNT_DETACH);
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err,
              "panelrun: " + out.string() + ": cannot write picture (No space left on device)\n");
    EXPECT_FALSE(old.empty());
    EXPECT_TRUE(after == old) << "the old picture changed";
    EXPECT_EQ(entries, std::vector<std::string>{"vsi.png"});
}

// --- Standard output -----------------------------------------------------------------------------

// Every command that prints fails when what it prints cannot be written.
TEST(PanelrunStandardOutput, AWriteErrorFailsTheCommand) {
    const ScratchDir dir;
    const std::string module = (fs::path(GAUGE_OUTPUT_DIR) / "Tarvic0.gau").string();
    const std::vector<std::vector<std::string>> commands = {
        {"list", module},
        {"images", module},
        {"bitmaps", module},
        {"lint", module},
        {"script", (kScripts / "vsi.panel").string()},
        {"render", "--panel", (kScripts / "vsi.ini").string(), "-o", (dir / "vsi.png").string()},
        {"--help"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(panelrun(args, "/dev/null", "/dev/null").status, 0);
        const Result r = panelrun(args, "/dev/null", "/dev/full");
        EXPECT_EQ(r.status, 2);
        // The reason is given when the failed write is the last one, as with short output.
        EXPECT_TRUE(r.err == "panelrun: error writing standard output\n" ||
                    r.err == "panelrun: error writing standard output: No space left on device\n")
            << r.err;
    }
}

}  // namespace
