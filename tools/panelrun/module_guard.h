// What panelrun does when a module crashes or does not return: the module is named, the tool
// ends with exit status 2 and the module's private copies go with the process.
//
// script, render and serve run modules in panelrun's own process: a ModuleGuard catches the
// crash signals and runs a watchdog over the calls into modules, and trial_load() tries each
// module's load in a child process before the tool's own process maps it. list, lint, images and
// bitmaps do all their work in a child process (run_checked()), so a module that crashes or hangs
// there is a finding about the module.
//
// The guard is the tool's: signal handlers and the watchdog thread are process-wide, and the
// host library keeps only the record of where each thread is in a module's code (call_site.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "module_loader.h"

namespace panelrun {

// The default limit on one call into a module, in seconds.
inline constexpr double kDefaultTimeout = 5;

// Takes the option --timeout SECONDS (decimals allowed, 0 for no limit) out of `args`; the
// default when absent. Throws std::invalid_argument for a value that is not a number of seconds.
double take_timeout(std::vector<std::string>& args);

// Crash signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) and a watchdog, while it lives. A
// crash while a thread is in a module's code (or reading its records) writes one line naming the
// module, gauge, callback and host service to standard error and ends the process with exit
// status 2; a crash anywhere else is left to the system. A call into a module that has not
// returned within `timeout_seconds` (0: never) ends the process the same way. One at a time.
class ModuleGuard {
  public:
    explicit ModuleGuard(double timeout_seconds);
    ~ModuleGuard();
    ModuleGuard(const ModuleGuard&) = delete;
    ModuleGuard& operator=(const ModuleGuard&) = delete;

    // The watchdog watches the calls of the thread that made the guard, and while a Watch lives
    // those of the thread that made the Watch instead. A thread that calls into modules holds
    // one while it does. Does nothing without a guard.
    class Watch {
      public:
        Watch();
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

      private:
        const void* previous_;
    };

    struct Watchdog;  // the watchdog thread (module_guard.cpp)

  private:
    Watchdog* watchdog_;
};

// A host::BeforeOpen that opens the module's private copy in a child process first (fork, dlopen,
// _exit), so that a file that crashes the system's loader, fails one of its internal checks or
// does not load within `timeout_seconds` is refused with a ModuleError ("module FILE cannot be
// loaded: ...") instead of taking the tool down.
host::BeforeOpen trial_load(double timeout_seconds);

// Runs `work` (a command's whole work, returning its exit status; an exception escaping it is
// reported as main() reports one) in a child process, its standard output and error collected.
// When the child ends normally, what it printed is printed and its status returned. When it dies
// by a signal or runs past `timeout_seconds` (0: no limit), nothing it printed is, and one line
// "panelrun: COMMAND: FILE: the module crashed (SIGSEGV) while reading gauge "Vsi"'s element tree"
// (or "did not finish within 5 s while ...") goes to standard error; the status is 2.
int run_checked(const std::string& command, const std::string& file, double timeout_seconds,
                const std::function<int()>& work);

}  // namespace panelrun
