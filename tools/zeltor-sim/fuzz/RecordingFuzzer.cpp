// libFuzzer entry: any bytes as a recording, down the path --replay takes below Qt. The reader
// checks it through; an accepted recording is then read again and played at its pace as the
// replay plays it, its alarms ringing a little late, and its dumps must be the runner's for the
// same bytes; a refused one must be refused by the runner in the same words, unless it is only
// no recording (a script the runner plays). Neither may crash, hang or trip a sanitizer.
#include "game/Game.h"
#include "script/Apply.h"
#include "script/Quoted.h"
#include "script/RecordingReader.h"
#include "script/ReplayPace.h"
#include "script/ScriptError.h"
#include "script/ScriptRunner.h"
#include "script/StateDump.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace zeltor;

// As the runner's fuzz target: twenty seconds of play per input, so that no input takes long.
constexpr std::int64_t kClockLimitMs = 20'000;

// What the runner prints for the bytes: its dumps, and its message if it refused them.
struct RunnerOutput {
    int status;
    std::string dumps;
    std::string err;
};

RunnerOutput runnerOf(const std::string& bytes) {
    std::istringstream script(bytes);
    std::ostringstream out;
    std::ostringstream err;
    const int status = script::ScriptRunner(kClockLimitMs).run(script, out, err);
    return {status, out.str(), err.str()};
}

// The replay's dumps: the recording played at its pace on a game seeded as the window is, each
// alarm ringing on time or up to a third of a tick late, as the desktop's and the page's do, so
// that an advance plays in pieces that end anywhere within it.
std::string replayed(const std::string& bytes) {
    std::istringstream file(bytes);
    script::ReplayPace pace(file);
    Game game{RandomSource(pace.seed())};
    std::string dumps;
    const script::ReplayPace::Play play = [&game](const script::Command& command) {
        script::apply(game, command);
        return !game.form.unloaded();
    };
    const script::ReplayPace::Dump dump = [&] {
        dumps += script::dumpState(game.form, game.timers, game.random) + '\n';
    };
    for (std::int64_t ring = 0; const auto wake = pace.wake(game.timers); ++ring)
        pace.playUntil(*wake + ring % 3 * 2'500, game.timers, play, dump);
    return dumps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream file(bytes);
    std::string refusal;
    try {
        script::checkRecording(file, kClockLimitMs);
    } catch (const script::ScriptError& error) {
        refusal = error.what();
        if (!refusal.starts_with("line ")) std::abort();
    }
    const RunnerOutput runner = runnerOf(bytes);
    if (!refusal.empty()) {
        // No recording (no seed first, a set, a fire...) may still be a script the runner plays;
        // any other refusal is the runner's own, word for word, escaped as it prints it.
        if (refusal.find(": not a recording: ") != std::string::npos) return 0;
        if (runner.status != script::ScriptRunner::kExitBadScript) std::abort();
        if (runner.err != script::printable(refusal) + '\n') std::abort();
        return 0;
    }
    if (runner.status != script::ScriptRunner::kExitDone || !runner.err.empty()) std::abort();
    if (replayed(bytes) != runner.dumps) std::abort();
    return 0;
}
