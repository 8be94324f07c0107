// zeltor-sim [SCRIPT]: plays a scenario script (from SCRIPT, or standard input without one)
// through the game's rules on a virtual clock and prints each dump of the state as JSON.
#include "script/ScriptRunner.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

namespace {

using zeltor::script::ScriptRunner;

// "zeltor-sim: cannot DO WHAT: reason" on standard error; the reason is errno's, when there is one.
int fail(int status, const std::string& what, int error) {
    std::cerr << "zeltor-sim: cannot " << what;
    if (error != 0) std::cerr << ": " << std::strerror(error);
    std::cerr << '\n';
    return status;
}

int play(int argc, char** argv) {
    std::ifstream file;
    if (argc == 2) {
        std::error_code ignored;
        if (std::filesystem::is_directory(argv[1], ignored))
            errno = EISDIR;
        else
            file.open(argv[1]);
        if (!file.is_open())
            return fail(ScriptRunner::kExitBadScript, std::string("open ") + argv[1], errno);
    }
    std::istream& script = argc == 2 ? static_cast<std::istream&>(file) : std::cin;
    errno = 0;
    const int status = ScriptRunner().run(script, std::cout, std::cerr);
    const int error = errno; // the failed read's or write's, before anything else can change it
    if (status == ScriptRunner::kExitCannotWrite)
        return fail(status, "write standard output", error);
    if (script.bad())
        return fail(ScriptRunner::kExitBadScript,
                    std::string("read ") + (argc == 2 ? argv[1] : "standard input"), error);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: zeltor-sim [SCRIPT]\n";
        return ScriptRunner::kExitBadScript;
    }
    // A reader that went away is a failed write, reported like any other, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // Standard input and output on streams of their own rather than through C's, so that a
    // failed read or write sets badbit as it does for a file.
    std::ios::sync_with_stdio(false);
    try {
        return play(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "zeltor-sim: out of memory\n";
        return ScriptRunner::kExitBadScript;
    }
}
