/*
 * Drives one game from either the player's events or a recording, with pace_ deciding which entry
 * points act. Live, a call first brings the timers up to the caller's clock through serve(), then
 * plays its command. In a replay, playReplayUntil() hands the target instant to the replay's pace,
 * which calls back into playRecorded() and dumpRecorded(). Both paths reach the rules through
 * apply(), and play() writes to the recorder just before it. Seeking back rebuilds the game, while
 * place_ and written_ keep the second pass from writing anything twice.
 */
#include "script/Session.h"

#include "script/Apply.h"
#include "script/RecordingReader.h"
#include "script/ScriptError.h"
#include "script/ServeCommand.h"
#include "script/StateDump.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace zeltor::script {

namespace {

// The sum of the recording's advance and stall lines, read from where it stands up to a line
// that does not read, if any (the replay stops there); the stream is left where it was.
TimerService::Micros lengthOf(std::istream& recording) {
    const auto start = recording.tellg();
    TimerService::Micros length = 0;
    try {
        RecordingReader reader(recording);
        while (const auto command = reader.next()) {
            if (const auto* span = std::get_if<Advance>(&*command)) length += span->micros;
            if (const auto* stall = std::get_if<Stall>(&*command)) length += stall->micros;
        }
    } catch (const ScriptError&) {
    }
    // Reading to the end leaves the stream's end and fail flags set, and seekg does nothing on a
    // failed stream.
    recording.clear();
    recording.seekg(start);
    return length;
}

} // namespace

// seed_ is read from the game, so game_ must stay declared before it; restartReplay() needs the
// seed later.
Session::Session(RandomSource random)
    : game_(std::in_place, std::move(random)), seed_(game_->random.seedValue()) {}

void Session::record(LineSink sink) {
    recorder_ = std::make_unique<ScriptRecorder>(game_->random.seedValue(), std::move(sink),
                                                 [this] { return stateJson(); });
}

void Session::replay(std::unique_ptr<std::istream> recording, DumpSink dump, Micros now,
                     std::optional<Micros> length, ReplayPace::Readable readable) {
    recording_ = std::move(recording);
    recordingStart_ = recording_->tellg();
    // tellg gives -1 on a stream that cannot tell its position; such a feed is not measured here,
    // since measuring would use it up.
    const bool rewindable = recordingStart_ != std::istream::pos_type(-1);
    replayLength_ = length ? *length : rewindable ? lengthOf(*recording_) : 0;
    readable_ = std::move(readable);
    dump_ = std::move(dump);
    clock_ = ReplayClock();
    clock_.set(0, now);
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
    if (pace_ == Pace::Replay) playReplayUntil(clock_.replayed(now));
}

void Session::pauseReplay(Micros now) {
    if (!replayShown()) return;
    clock_.pause(now);
    // The clock is already frozen, so this plays up to the very instant the pause shows.
    if (pace_ == Pace::Replay) playReplayUntil(clock_.replayed(now));
}

void Session::resumeReplay(Micros now) {
    if (replayShown()) clock_.resume(now);
}

void Session::stepReplay(Micros now) {
    if (!replayShown()) return;
    pauseReplay(now);
    // Pausing played the recording up to now, which may have ended it.
    if (pace_ != Pace::Replay) return;
    if (!replayPace_) replayPace_.emplace(*recording_, readable_);
    const Micros reached = clock_.replayed(now);
    std::optional<Micros> next = game_->timers.nextDue();
    // With no timer due beyond the instant reached, the pace's own wake gives the next place to
    // stop.
    if (!next || *next <= reached) next = replayPace_->wake(game_->timers);
    if (!next) return;
    const Micros target = std::min(*next, replayLength_);
    playReplayUntil(target);
    // Set only after playing, so a line that throws leaves the clock where the pause put it.
    clock_.set(target, now);
}

void Session::setReplaySpeed(int speed, Micros now) {
    if (replayShown()) clock_.setSpeed(speed, now);
}

void Session::seekReplay(Micros replayed, Micros now) {
    if (!replayShown()) return;
    const Micros target = std::clamp<Micros>(replayed, 0, replayLength_);
    if (target < game_->timers.now()) {
        // A feed that cannot be read again from its start is only ever sought forward.
        if (recordingStart_ == std::istream::pos_type(-1)) return;
        // This also turns Ended back into Replay, so the recording plays again below.
        restartReplay();
    }
    if (pace_ == Pace::Replay) playReplayUntil(target);
    clock_.set(target, now);
}

Session::Micros Session::replayReached(Micros now) const {
    if (pace_ == Pace::Ended) return replayLength_;
    return std::clamp<Micros>(clock_.replayed(now), 0, replayLength_);
}

std::optional<Session::Micros> Session::nextWake() {
    // An instant planned before the last call may no longer match the timers, so ring() must not
    // see it.
    planned_.reset();
    if (unloaded()) return std::nullopt;
    switch (pace_) {
    case Pace::Live:
        if (const auto wake = game_->timers.nextWake()) planned_ = liveOrigin_ + *wake;
        return planned_;
    case Pace::Replay:
        // Not read yet: from its start, at once.
        if (!replayPace_) return clock_.caller(0);
        if (const auto wake = replayPace_->wake(game_->timers)) return clock_.caller(*wake);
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
    // The final state has to be written before Unload changes it; play() still lets the unload
    // line through afterwards.
    endRecording(now);
    play(Unload{});
}

std::string Session::stateJson() const {
    return dumpState(game_->form, game_->timers, game_->random);
}

void Session::play(const Command& command) {
    // A recording that has ended takes nothing more but the window's end.
    if (recorder_ && (!recorder_->finished() || isClose(command))) recorder_->applied(command);
    apply(*game_, command);
}

void Session::playReplayUntil(Micros replayed) {
    try {
        // Made on first use, so no line is read before the first ring, step or seek, and again
        // after each restart.
        if (!replayPace_) replayPace_.emplace(*recording_, readable_);
        replayPace_->playUntil(
            replayed, game_->timers,
            [this](const Command& command) { return playRecorded(command); },
            [this] { dumpRecorded(); });
    } catch (const ScriptError&) {
        pace_ = Pace::Stopped;
        throw;
    }
    if (replayPace_->finished()) endReplay();
}

// Returns false once the window is unloaded. Spans are compared by clock, other commands by their
// count first. With written_ at 50000 and the same count, an advance of 20000 from 40000 is split:
// 10000 is applied silently, then 10000 is played and recorded.
bool Session::playRecorded(const Command& command) {
    if (const auto* span = std::get_if<Advance>(&command)) {
        // The part of the span up to the furthest place reached before was written then.
        const Micros from = game_->timers.now();
        const Micros to = from + span->micros;
        const bool sameGap = place_.commands == written_.commands;
        if (place_.commands < written_.commands || (sameGap && to <= written_.clock)) {
            apply(*game_, command);
        } else if (sameGap && from < written_.clock) {
            apply(*game_, Advance{written_.clock - from});
            play(Advance{to - written_.clock});
        } else {
            play(command);
        }
    } else {
        // Counted before the comparison: with written_ at {3, 50000}, the third command is at most
        // {3, 50000} and is only applied, while the fourth is beyond it and is recorded.
        ++place_.commands;
        place_.clock = game_->timers.now();
        if (place_ <= written_) {
            apply(*game_, command);
        } else {
            play(command);
        }
    }
    place_.clock = game_->timers.now();
    return !unloaded();
}

void Session::dumpRecorded() {
    // Strictly beyond, so a dump at the furthest place is not repeated; written_ starts at clock
    // -1, which lets a dump before the first command through.
    if (dump_ && place_ > written_) dump_(stateJson());
}

void Session::restartReplay() {
    // The larger of the two, since a second seek back may start from a place short of the furthest
    // one.
    written_ = std::max(written_, place_);
    place_ = Place{};
    game_.emplace(RandomSource(seed_));
    recording_->clear();
    recording_->seekg(recordingStart_);
    replayPace_.reset();
    replayFinished_ = false;
    pace_ = Pace::Replay;
}

void Session::serve(Micros at) {
    play(serveCommand(game_->timers, at - liveOrigin_));
}

void Session::endReplay() {
    // Set even when the recording closed the window; pace_ then stays Replay, and the unloaded()
    // checks keep the calls out.
    replayFinished_ = true;
    if (!unloaded()) pace_ = Pace::Ended;
}

void Session::goLive(Micros now) {
    pace_ = Pace::Live;
    // The pace was built on the stream, so it goes first.
    replayPace_.reset();
    recording_.reset();
    // Chosen so that the game's clock does not jump: at now 9000000 with the game at 2500000 the
    // origin is 6500000, and serving at 9100000 brings the game to 2600000.
    liveOrigin_ = now - game_->timers.now();
}

} // namespace zeltor::script
