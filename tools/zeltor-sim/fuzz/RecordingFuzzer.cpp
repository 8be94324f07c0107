// libFuzzer entry: any bytes as a recording, down the path --replay and the page take below
// their front ends. The reader checks it through; an accepted recording is then read again and
// played by the same session, its alarms ringing a little late, and its dumps must be the
// runner's for the same bytes; a refused one must be refused by the runner in the same words,
// unless it is only no recording (a script the runner plays). Neither may crash, hang or trip a
// sanitizer.
#include "script/Quoted.h"
#include "script/RecordingReader.h"
#include "script/ScriptError.h"
#include "script/ScriptRunner.h"
#include "script/Session.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// The replay's dumps: the recording played by a session seeded as the front ends seed it, each
// alarm ringing on time or up to a third of a tick late, as the desktop's and the page's do, so
// that an advance plays in pieces that end anywhere within it; until its last line has run.
std::string replayed(const std::string& bytes, std::uint64_t seed) {
    script::Session session{RandomSource(seed)};
    std::string dumps;
    session.replay(
        std::make_unique<std::istringstream>(bytes),
        [&dumps](const std::string& state) { dumps += state + '\n'; }, 0);
    for (std::int64_t ring = 0; session.replaying(); ++ring) {
        const auto wake = session.nextWake();
        if (!wake) break;
        session.ring(*wake + ring % 3 * 2'500);
    }
    return dumps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream file(bytes);
    std::string refusal;
    std::uint64_t seed = 0;
    try {
        seed = script::checkRecording(file, kClockLimitMs);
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
    if (replayed(bytes, seed) != runner.dumps) std::abort();
    return 0;
}
