#include "script/Session.h"

#include "script/Apply.h"
#include "script/ScriptError.h"
#include "script/ServeCommand.h"
#include "script/StateDump.h"

#include <utility>

namespace zeltor::script {

Session::Session(RandomSource random) : game_(std::move(random)) {}

void Session::record(LineSink sink) {
    recorder_ = std::make_unique<ScriptRecorder>(game_.random.seedValue(), std::move(sink),
                                                 [this] { return stateJson(); });
}

void Session::replay(std::unique_ptr<std::istream> recording, DumpSink dump, Micros now,
                     ReplayPace::Readable readable) {
    recording_ = std::move(recording);
    readable_ = std::move(readable);
    dump_ = std::move(dump);
    replayOrigin_ = now;
    replayPace_.reset();
    pace_ = Pace::Replay;
}

void Session::fromPlayer(const Command& command, Micros now) {
    if (unloaded()) return;
    // The replay's last frame has stood still since it ended: the game goes on from here.
    if (pace_ == Pace::Ended) goLive(now);
    if (pace_ != Pace::Live) {
        // The recording steers; CLOSE alone still gets in.
        if (isClose(command)) play(command);
        return;
    }
    // Catch up first, so that the command's writes count from its moment.
    serve(now);
    play(command);
}

void Session::ring(Micros now) {
    if (unloaded()) return;
    if (pace_ == Pace::Live) return serve(ringInstant(planned_, now));
    if (pace_ != Pace::Replay) return;
    try {
        if (!replayPace_) replayPace_.emplace(*recording_, readable_);
        replayPace_->playUntil(
            replayClock(now), game_.timers,
            [this](const Command& command) {
                play(command);
                return !unloaded();
            },
            [this] {
                if (dump_) dump_(stateJson());
            });
    } catch (const ScriptError&) {
        pace_ = Pace::Stopped;
        throw;
    }
    if (replayPace_->finished()) endReplay();
}

std::optional<Session::Micros> Session::nextWake() {
    planned_.reset();
    if (unloaded()) return std::nullopt;
    switch (pace_) {
    case Pace::Live:
        if (const auto wake = game_.timers.nextWake()) planned_ = liveOrigin_ + *wake;
        return planned_;
    case Pace::Replay:
        // Not read yet: from its start, at once.
        if (!replayPace_) return callerClock(0);
        if (const auto wake = replayPace_->wake(game_.timers)) return callerClock(*wake);
        return std::nullopt;
    case Pace::Ended:
    case Pace::Stopped:
        break;
    }
    return std::nullopt;
}

void Session::endRecording(Micros now) {
    if (!recorder_ || recorder_->finished()) return;
    if (pace_ == Pace::Live && !unloaded()) serve(now);
    recorder_->finish();
}

void Session::close(Micros now) {
    if (unloaded()) return;
    if (pace_ == Pace::Live) serve(now);
    endRecording(now);
    play(Unload{});
}

std::string Session::stateJson() const {
    return dumpState(game_.form, game_.timers, game_.random);
}

void Session::play(const Command& command) {
    // A recording that has ended takes nothing more but the window's end.
    if (recorder_ && (!recorder_->finished() || isClose(command))) recorder_->applied(command);
    apply(game_, command);
}

void Session::serve(Micros at) {
    play(serveCommand(game_.timers, at - liveOrigin_));
}

void Session::endReplay() {
    replayFinished_ = true;
    replayPace_.reset();
    recording_.reset();
    readable_ = {};
    if (!unloaded()) pace_ = Pace::Ended;
}

void Session::goLive(Micros now) {
    pace_ = Pace::Live;
    liveOrigin_ = now - game_.timers.now();
}

} // namespace zeltor::script
