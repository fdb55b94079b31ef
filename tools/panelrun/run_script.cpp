#include "run_script.h"

#include <iostream>

#include "input_file.h"

namespace panelrun {

void run_script(host::ScriptRunner& runner, const std::string& file) {
    // Read in binary, so that every platform reads the same bytes, within the bounds of every
    // text input (fileio/input_file.h); a read error stops the script, never ends it quietly.
    fileio::TextStream in = [&file] {
        if (file == "-") return fileio::TextStream(fileio::TextReader::standard_input());
        try {
            return fileio::TextStream(fileio::TextReader(file));
        } catch (const fileio::FileError& e) {
            throw host::ScriptError(file + ": cannot read script (" + e.reason() + ")");
        }
    }();
    runner.run(in, file, std::cout);
}

}  // namespace panelrun
