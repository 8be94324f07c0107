// zeltor-sim [SCRIPT]: plays a scenario script (from SCRIPT, or standard input without one)
// through the game's rules on a virtual clock and prints each dump of the state as JSON.
#include "script/Quoted.h"
#include "script/ScriptRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>

namespace {

using zeltor::script::ScriptRunner;

// "zeltor-sim: cannot DO WHAT: reason" on standard error; the reason is errno's, when there is one.
int fail(int status, const std::string& what, int error) {
    std::cerr << "zeltor-sim: cannot " << zeltor::script::printable(what);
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

// Without a byte of memory to spare: one write, nothing to allocate.
int outOfMemory() {
    static constexpr char kMessage[] = "zeltor-sim: out of memory\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    return ScriptRunner::kExitBadScript;
}

// Memory held back for the way out (taken with malloc, which throws nothing even when there
// is no memory for an exception): when the heap runs dry it is given back, so that the
// bad_alloc and its message can still be made wherever it came from. Should it run dry again,
// the message goes out without them.
constexpr std::size_t kReserveBytes = 64 * 1024;
char* reserve = nullptr;

void onOutOfMemory() {
    if (reserve == nullptr) std::_Exit(outOfMemory());
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
}

} // namespace

int main(int argc, char** argv) {
    reserve = static_cast<char*>(std::malloc(kReserveBytes));
    if (reserve == nullptr) return outOfMemory();
    std::set_new_handler(onOutOfMemory);
    // A reader that went away is a failed write, reported like any other, not a silent death;
    // and so is a file size limit (ulimit -f).
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        if (argc > 2) {
            std::cerr << "usage: zeltor-sim [SCRIPT]\n";
            return ScriptRunner::kExitBadScript;
        }
        // Standard input and output on streams of their own rather than through C's, so that a
        // failed read or write sets badbit as it does for a file. Their buffers are the first
        // memory the runner takes.
        std::ios::sync_with_stdio(false);
        return play(argc, argv);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}
