// Loading modules: the private copies, files the host refuses before running any of their code,
// the limit of modules one host holds, and what a host that ends with modules loaded leaves.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gauge_test.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using gauge_test::fixture_path;

// A directory of the test's own, removed with everything in it at the end.
class ScratchDir {
  public:
    ScratchDir() {
        std::string name = (fs::path(testing::TempDir()) / "module-test-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = name;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    fs::path path_;
};

// Sets an environment variable for the scope's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A scratch directory made the process's temporary directory.
class ScratchTmpdir : public ScratchDir {
  public:
    ScratchTmpdir() : tmpdir_("TMPDIR", path().string()) {}

  private:
    ScopedEnv tmpdir_;
};

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// --- The private copies ----------------------------------------------------------------------

// The descriptors of the libraries loaded through /proc/self/fd/N: the host's private copies.
std::vector<int> loaded_copies() {
    std::vector<int> fds;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.starts_with("/proc/self/fd/"))
                static_cast<std::vector<int>*>(out)->push_back(std::atoi(name.data() + 14));
            return 0;
        },
        &fds);
    std::sort(fds.begin(), fds.end());
    return fds;
}

// Copies once went to /tmp/gauge-PID-N-FILE, written over whatever was there: a symbolic link
// planted under that name made the host overwrite the file it pointed to. Later they went into a
// directory under TMPDIR, which a killed host left behind. Now nothing is written there at all:
// each copy is a sealed memory file, closed on exec, and closed with its module.
TEST(ModuleCopies, AreSealedMemoryFilesAndLeaveNothingInTheTemporaryDirectory) {
    ScratchTmpdir tmp;
    const std::string victim = tmp / "victim";
    std::ofstream(victim) << "precious";
    for (int n = 0; n < 1000; ++n)
        fs::create_symlink(victim, tmp / ("gauge-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(n) + "-HostFixture.gau"));
    const std::vector<std::string> planted = tmp.entries();
    const std::vector<int> before = loaded_copies();
    std::vector<int> copies;
    {
        host::Host first;
        first.load(fixture_path("HostFixture"));
        host::Host second;
        second.load(fixture_path("HostFixture"));
        first.load(fixture_path("SharedA"));
        EXPECT_EQ(tmp.entries(), planted);
        std::ranges::set_difference(loaded_copies(), before, std::back_inserter(copies));
        ASSERT_EQ(copies.size(), 3u);
        for (const int fd : copies) {
            SCOPED_TRACE("/proc/self/fd/" + std::to_string(fd));
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
            const int seals = ::fcntl(fd, F_GET_SEALS);
            for (const int seal : {F_SEAL_WRITE, F_SEAL_GROW, F_SEAL_SHRINK, F_SEAL_SEAL})
                EXPECT_NE(seals & seal, 0) << "seal " << seal << " missing";
            EXPECT_TRUE(fs::read_symlink("/proc/self/fd/" + std::to_string(fd))
                            .string()
                            .starts_with("/memfd:"));
        }
    }
    EXPECT_EQ(loaded_copies(), before);
    for (const int fd : copies) EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << fd << " is still open";
    EXPECT_EQ(tmp.entries(), planted);
    EXPECT_EQ(read_file(victim),
              (std::vector<unsigned char>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

// The loader knows a library by the path it opened, /proc/self/fd/N. SharedKept stays loaded after
// its host closes it, and the descriptor number its copy had goes to a later copy: opened by that
// name, the later copy would have been the old library, its counter carried on.
TEST(ModuleCopies, ALibraryThatStaysLoadedDoesNotStandInForALaterCopy) {
    const std::vector<int> before = loaded_copies();
    {
        host::Host h;
        auto& counter = h.place(h.load(fixture_path("SharedKept")), "Counter", "counter");
        h.update(3);
        EXPECT_EQ(counter.elements()[1].value, 3);
    }
    std::vector<int> kept;
    std::ranges::set_difference(loaded_copies(), before, std::back_inserter(kept));
    ASSERT_EQ(kept.size(), 1u) << "SharedKept was unloaded: the test proves nothing";
    EXPECT_EQ(::fcntl(kept[0], F_GETFD), -1) << "its descriptor is closed";
    // The first of these takes the descriptors SharedKept's load took.
    host::Host h;
    std::vector<host::Gauge*> counters;
    for (const char* name : {"SharedA", "SharedKept", "SharedA", "SharedKept"})
        counters.push_back(
            &h.place(h.load(fixture_path(name)), "Counter", std::to_string(counters.size())));
    h.update(1);
    for (const host::Gauge* counter : counters) EXPECT_EQ(counter->elements()[1].value, 1);
}

// The host leaves signals to the program: loading and unloading changes no signal's action.
TEST(ModuleCopies, LoadingChangesNoSignalsAction) {
    const auto actions = [] {
        std::vector<std::uintptr_t> handlers;
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action {};
            ::sigaction(signal, nullptr, &action);
            handlers.push_back(reinterpret_cast<std::uintptr_t>(action.sa_handler));
        }
        return handlers;
    };
    const auto before = actions();
    {
        host::Host h;
        h.load(fixture_path("HostFixture"));
        EXPECT_EQ(actions(), before);
    }
    EXPECT_EQ(actions(), before);
    // Whatever ran before in this process: the host's signals keep the default action.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

// --- Files the host refuses ------------------------------------------------------------------

TEST(ModuleCopies, RefusedFilesRunNoCodeAndLeaveNothingBehind) {
    ScratchDir inputs;
    ScratchTmpdir tmp;
    const std::string marker = inputs / "constructor-ran";
    ScopedEnv marker_env("GAUGE_FIXTURE_MARKER", marker);

    // The ordinary libraries do leave the mark when a loader runs them.
    for (const char* name : {"OrdinaryLibrary", "LinkageFunction"}) {
        void* handle = ::dlopen(fixture_path(name).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
        ::dlclose(handle);
        EXPECT_TRUE(fs::exists(marker)) << name;
        fs::remove(marker);
    }

    const std::vector<unsigned char> module = read_file(fixture_path("HostFixture"));
    ASSERT_GT(module.size(), 4096u);
    // Where the last of its loadable segments ends; what follows (section headers, debugging
    // information) the loader does not need.
    std::size_t loaded_end = 0;
    {
        ElfW(Ehdr) header;
        std::memcpy(&header, module.data(), sizeof header);
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            ElfW(Phdr) ph;
            std::memcpy(&ph, module.data() + header.e_phoff + i * sizeof ph, sizeof ph);
            if (ph.p_type == PT_LOAD)
                loaded_end = std::max<std::size_t>(loaded_end, ph.p_offset + ph.p_filesz);
        }
        ASSERT_GT(loaded_end, 64u);
    }
    const auto written = [&](const std::string& name, std::vector<unsigned char> bytes) {
        write_file(inputs / name, bytes);
        return inputs / name;
    };
    const auto edited = [&](const std::string& name, std::size_t at, std::uint16_t value) {
        std::vector<unsigned char> bytes = module;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return written(name, bytes);
    };
    const std::string large = inputs / "large.gau";
    write_file(large, module);
    fs::resize_file(large, host::kMaxModuleFileBytes + 1);
    const std::string fifo = inputs / "fifo.gau";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(inputs / "folder.gau");

    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {fixture_path("OrdinaryLibrary"), "not a gauge module: it does not export ImportTable"},
        {fixture_path("LinkageFunction"),
         "not a gauge module: it exports Linkage but not as a data object"},
        {fixture_path("OnlyImportTable"), "not a gauge module: it does not export Linkage"},
        {written("empty.gau", {}), "not a loadable module: not an ELF file"},
        {written("text.gau", {'h', 'e', 'l', 'l', 'o', '\n'}),
         "not a loadable module: not an ELF file"},
        {written("header.gau", {module.begin(), module.begin() + 64}),
         "not a loadable module: the program headers lie past the end of the file"},
        {written("cut.gau", {module.begin(), module.begin() + loaded_end - 1}),
         "not a loadable module: a segment lies past the end of the file"},
        {edited("executable.gau", offsetof(ElfW(Ehdr), e_type), ET_EXEC),
         "not a loadable module: not a shared library (ELF type 2)"},
        {edited("machine.gau", offsetof(ElfW(Ehdr), e_machine), 0x1234),
         // The module is built for this host, so its class is the host's: 64-bit or 32-bit.
         std::string("not a loadable module: built for ") + (sizeof(void*) == 8 ? "64" : "32") +
             "-bit machine 4660, this host runs"},
        {large, ": larger than 64 MiB, the most the host loads"},
        {fifo, ": not a regular file"},
        {inputs / "folder.gau", ": not a regular file"},
        {inputs / "missing.gau", ": no such module file"},
    };
    for (const Case& c : cases) {
        host::Host h;
        try {
            h.load(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const host::ModuleError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.path + ": ")) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(marker)) << c.path << ": its constructor ran";
        EXPECT_TRUE(tmp.entries().empty()) << c.path;
    }
}

// --- How many modules one host holds ---------------------------------------------------------

TEST(ModuleLimit, OneHostLoadsAtMostTheDocumentedNumberOfModules) {
    host::Host h;
    host::Module* last = nullptr;
    for (std::size_t i = 0; i < host::Host::kMaxModules; ++i)
        last = &h.load(fixture_path("SharedA"));
    try {
        h.load(fixture_path("SharedB"));
        ADD_FAILURE() << "module " << host::Host::kMaxModules + 1 << " loaded";
    } catch (const host::ModuleError& e) {
        EXPECT_EQ(std::string(e.what()),
                  fixture_path("SharedB") + ": cannot load more than 256 modules in one host");
    }
    // The modules already loaded carry on.
    auto& counter = h.place(*last, "Counter", "counter");
    h.update(2);
    EXPECT_EQ(counter.elements()[1].value, 2);
}

// --- How a host ends -------------------------------------------------------------------------

// A child process that exits with modules still loaded and its host never destroyed: the modules
// stay usable to the end and nothing is left behind.
TEST(ModuleCopies, ExitWithModulesStillLoadedLeavesNothingBehind) {
    ScratchTmpdir tmp;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The host is left on purpose, held by a static pointer so that the leak checker of the
        // sanitizer build sees it reachable and the exit status stays the child's own.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        static host::Host* const left = new host::Host;
        left->load(fixture_path("HostFixture"));
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_TRUE(tmp.entries().empty());
}

// panelrun reading a script from a pipe, its output discarded, with the default action for the
// signals under test whatever this process has.
class Panelrun {
  public:
    Panelrun() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&signals, s);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // Through the emulator when this build runs under one (PANELRUN_EMULATOR, else empty).
        std::vector<char*> argv;
        if (*PANELRUN_EMULATOR) argv.push_back(const_cast<char*>(PANELRUN_EMULATOR));
        for (const char* arg : {PANELRUN, "script", "-"}) argv.push_back(const_cast<char*>(arg));
        argv.push_back(nullptr);
        const int error =
            ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(fds[0]);
        script_ = fds[1];
        if (error != 0) throw std::runtime_error("cannot start panelrun");
    }
    ~Panelrun() {
        if (script_ >= 0) ::close(script_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Panelrun(const Panelrun&) = delete;
    Panelrun& operator=(const Panelrun&) = delete;

    // Queues `count` loads of a module; the pipe holds them all.
    void load(const std::string& path, int count) {
        std::string lines;
        for (int i = 0; i < count; ++i) lines += "load \"" + path + "\"\n";
        if (::write(script_, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size()))
            throw std::runtime_error("cannot write the script");
    }

    // Whether it holds a private copy of the file named `name` (under an emulator, the emulator's
    // process holds the program's descriptors).
    bool has_copy_of(const std::string& name) const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", ec)) {
            const std::string target = fs::read_symlink(e.path(), ec).string();
            if (target.starts_with("/memfd:" + name)) return true;
        }
        return false;
    }

    // Sends the signal and returns the wait status.
    int kill(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int script_ = -1;
};

// Polls until `ready` holds, for at most ten seconds.
bool wait_for(const std::function<bool()>& ready) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

std::string signal_name(int signal) {
    return signal == SIGKILL   ? "SIGKILL"
           : signal == SIGINT  ? "SIGINT"
           : signal == SIGTERM ? "SIGTERM"
                               : "SIGHUP";
}

// panelrun killed at points spread over a run of loads, by signals none of which it handles: a
// module padded to 32 MiB is killed while its copy is written; HostFixture while copying,
// checking, in the loader, in module init, between loads, or waiting for more of the script with
// modules loaded. It dies of the signal, and its temporary directory stays empty.
TEST(ModuleCopies, AHostKilledAtAnyPointOfLoadingLeavesNothingBehind) {
    ScratchDir inputs;
    const std::string padded = inputs / "Padded.gau";
    write_file(padded, read_file(fixture_path("HostFixture")));
    fs::resize_file(padded, 32u << 20);
    struct Case {
        std::string module;
        int loads;
        int delay_ms;
    };
    const Case cases[] = {{padded, 4, 0},
                          {fixture_path("HostFixture"), 200, 0},
                          {fixture_path("HostFixture"), 200, 20},
                          {fixture_path("HostFixture"), 200, 60}};
    for (const int signal : {SIGKILL, SIGINT, SIGTERM, SIGHUP}) {
        for (const Case& c : cases) {
            const std::string name = fs::path(c.module).filename();
            SCOPED_TRACE(signal_name(signal) + ", " + name + " after " +
                         std::to_string(c.delay_ms) + " ms");
            ScratchTmpdir tmp;
            Panelrun panelrun;
            panelrun.load(c.module, c.loads);
            const bool started = wait_for([&] { return panelrun.has_copy_of(name); });
            std::this_thread::sleep_for(std::chrono::milliseconds(c.delay_ms));
            const int status = panelrun.kill(signal);
            EXPECT_TRUE(started) << "no copy was seen";
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                << "wait status " << status;
            EXPECT_TRUE(tmp.entries().empty());
        }
    }
}

}  // namespace
