// Running a panel script file with a runner: shared by the commands that take a script.
#pragma once

#include <string>

#include "script.h"

namespace panelrun {

// Runs the script file ("-" for standard input) with the runner, its output to standard output.
// Throws ScriptError for a file that cannot be opened (missing, not a regular file, larger than
// fileio::kMaxTextBytes) and for the script's first bad line; fileio::FileError naming the file
// and line for a line longer than fileio::kMaxLineBytes, an input that grows beyond the size and
// a read error.
void run_script(host::ScriptRunner& runner, const std::string& file);

}  // namespace panelrun
