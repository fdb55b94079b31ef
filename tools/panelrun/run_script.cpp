#include "run_script.h"

#include <fstream>
#include <iostream>

namespace panelrun {

void run_script(host::ScriptRunner& runner, const std::string& file) {
    if (file == "-") {
        runner.run(std::cin, "-", std::cout);
        return;
    }
    // Binary, so that every platform reads the same bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw host::ScriptError(file + ": cannot open script");
    runner.run(in, file, std::cout);
}

}  // namespace panelrun
