// Seeking in a replay of a busy 10-minute game, as the desktop's Left and Right and the page's
// range do: a seek back plays the recording again from its seed on the virtual clock, so the
// worst seek is from the end to just before it. Beside it, its peer in the same run: the
// scenario runner playing the whole recording through, and a replay played from its start to
// its end. `zeltor-busy-recording MINUTES` writes the same recording for the page's measure.
#include "BusyRecording.h"

#include "script/RecordingReader.h"
#include "script/ScriptRunner.h"
#include "script/Session.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace zeltor {
namespace {

const std::string& tenMinutes() {
    static const std::string recording = bench::busyRecording(10);
    return recording;
}

// A replay of the recording, played to its end.
std::unique_ptr<script::Session> replayed(const std::string& recording) {
    std::istringstream check(recording);
    auto session = std::make_unique<script::Session>(RandomSource(script::checkRecording(check)));
    session->replay(std::make_unique<std::istringstream>(recording), nullptr, 0);
    session->seekReplay(session->replayLength(), 0);
    return session;
}

// From the end to `fraction` of the length, then back to the end: each iteration is one seek
// back (played again from the start to there) and one seek on.
void BM_SeekBackAndOn(benchmark::State& state) {
    const auto session = replayed(tenMinutes());
    const auto length = session->replayLength();
    const auto to = static_cast<script::Session::Micros>(static_cast<double>(length) *
                                                         static_cast<double>(state.range(0)) / 100);
    for (auto _ : state) {
        session->seekReplay(to, 0);
        session->seekReplay(length, 0);
    }
    state.SetLabel("to " + std::to_string(state.range(0)) + " % of " +
                   std::to_string(length / 1'000'000) + " s, and back to the end");
}
BENCHMARK(BM_SeekBackAndOn)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond);

// The peer: the runner plays the whole recording, as zeltor-sim does.
void BM_RunnerPlaysTheRecording(benchmark::State& state) {
    for (auto _ : state) {
        std::istringstream in(tenMinutes());
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(script::ScriptRunner().run(in, out, err));
    }
    state.SetLabel(std::to_string(tenMinutes().size() / 1024) + " kB recording");
}
BENCHMARK(BM_RunnerPlaysTheRecording)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zeltor
