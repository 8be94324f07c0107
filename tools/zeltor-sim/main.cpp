// zeltor-sim [SCRIPT]: plays a scenario script (from SCRIPT, or standard input for - or without
// one) through the game's rules on a virtual clock and prints each dump of the state as JSON.
#include "script/Quoted.h"
#include "script/ScriptFile.h"
#include "script/ScriptRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using zeltor::script::ScriptRunner;

constexpr std::string_view kHelp =
    "Usage: zeltor-sim [SCRIPT]\n"
    "Plays the scenario script SCRIPT through Zeltor's rules on a virtual clock, with no\n"
    "display, and prints the state as one line of JSON at each 'dump'. Without SCRIPT, or with\n"
    "-, the script comes from standard input. Recordings made with zeltor --record are such\n"
    "scripts.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Displays help on commandline options.\n"
    "  -v, --version  Displays version information.\n"
    "\n"
    "Exit status: 0 once the script has run to its end or to 'click close', 1 when writing\n"
    "standard output fails, 2 for a bad line, a script that cannot be read or a command line\n"
    "that cannot be followed, 3 at a 'check' that finds the game gone another way than the\n"
    "recording. zeltor-sim(6) lists the commands.\n";

// "zeltor-sim: cannot DO WHAT: reason" on standard error; the reason is errno's, when there is one.
int fail(int status, const std::string& what, int error) {
    std::cerr << "zeltor-sim: cannot " << zeltor::script::printable(what);
    if (error != 0) std::cerr << ": " << std::strerror(error);
    std::cerr << '\n';
    return status;
}

int refuse(const std::string& what) {
    std::cerr << "zeltor-sim: " << what << "\nTry 'zeltor-sim --help'.\n";
    return ScriptRunner::kExitBadScript;
}

// The script to play, from its file or (without a path) from standard input.
int play(const std::optional<std::string>& path) {
    std::ifstream file;
    if (path && !zeltor::script::openScript(file, *path))
        return fail(ScriptRunner::kExitBadScript, "open " + *path, errno);
    std::istream& script = path ? static_cast<std::istream&>(file) : std::cin;
    const std::string name = path ? *path : "standard input";
    // The runner's message about a bad line goes out after the program's name.
    std::ostringstream message;
    errno = 0;
    const int status = ScriptRunner().run(script, std::cout, message, name);
    const int error = errno; // the failed read's or write's, before anything else can change it
    if (status == ScriptRunner::kExitCannotWrite)
        return fail(status, "write standard output", error);
    if (script.bad()) return fail(ScriptRunner::kExitBadScript, "read " + name, error);
    if (!message.str().empty()) std::cerr << "zeltor-sim: " << message.str() << std::flush;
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
        bool help = false;
        bool version = false;
        std::vector<std::string> scripts;
        bool options = true;
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (!options || argument == "-" || argument.empty() || argument.front() != '-')
                scripts.push_back(argument);
            else if (argument == "--")
                options = false;
            else if (argument == "-h" || argument == "--help")
                help = true;
            else if (argument == "-v" || argument == "--version")
                version = true;
            else
                return refuse("unknown option " + zeltor::script::quoted(argument));
        }
        // With --help or --version no script, without them one at most.
        if (scripts.size() > (help || version ? 0U : 1U))
            return refuse("unexpected argument " + zeltor::script::quoted(scripts.back()));
        if (help || version) {
            if (help)
                std::cout << kHelp;
            else
                std::cout << "zeltor-sim " << ZELTOR_VERSION << '\n';
            std::cout << std::flush;
            return std::cout ? 0
                             : fail(ScriptRunner::kExitCannotWrite, "write standard output", errno);
        }
        // Standard input and output on streams of their own rather than through C's, so that a
        // failed read or write sets badbit as it does for a file. Their buffers are the first
        // memory the runner takes.
        std::ios::sync_with_stdio(false);
        if (scripts.empty() || scripts.front() == "-") return play(std::nullopt);
        return play(scripts.front());
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}
