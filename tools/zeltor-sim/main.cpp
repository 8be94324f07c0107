// zeltor-sim [SCRIPT]: plays a scenario script (from SCRIPT, or standard input without one)
// through the game's rules on a virtual clock and prints each dump of the state as JSON.
#include "engine/ScriptRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using zeltor::sim::ScriptRunner;
    if (argc > 2) {
        std::cerr << "usage: zeltor-sim [SCRIPT]\n";
        return ScriptRunner::kExitBadScript;
    }
    std::ifstream file;
    if (argc == 2) {
        std::error_code ignored;
        if (std::filesystem::is_directory(argv[1], ignored))
            errno = EISDIR;
        else
            file.open(argv[1]);
        if (!file.is_open()) {
            std::cerr << "zeltor-sim: cannot open " << argv[1] << ": " << std::strerror(errno)
                      << '\n';
            return ScriptRunner::kExitBadScript;
        }
    }
    std::istream& script = argc == 2 ? static_cast<std::istream&>(file) : std::cin;
    const int status = ScriptRunner().run(script, std::cout, std::cerr);
    if (script.bad()) {
        std::cerr << "zeltor-sim: cannot read " << (argc == 2 ? argv[1] : "standard input") << '\n';
        return ScriptRunner::kExitBadScript;
    }
    return status;
}
