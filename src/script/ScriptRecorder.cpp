#include "script/ScriptRecorder.h"

#include "script/CommandText.h"
#include "script/ScriptReader.h"
#include "script/StateCheck.h"

#include <utility>

namespace zeltor::script {

ScriptRecorder::ScriptRecorder(std::uint64_t seed, LineSink sink, StateJson state)
    : sink_(std::move(sink)), state_(std::move(state)) {
    // Reading drops everything from '#' on, so the seed is still the first command.
    sink_("# A game of Zeltor: zeltor-sim plays it through, zeltor --replay shows it.");
    write(SeedGenerator{seed});
}

void ScriptRecorder::applied(const Command& command) {
    // Every command before this one has run, and with no span pending every one is written.
    if (span_ == 0 && clock_ - checked_ >= kCheckEvery) check();
    if (const auto* step = std::get_if<Advance>(&command)) {
        span_ += step->micros;
        if (span_ >= kLongestSpan) catchUp();
        return;
    }
    if (isClose(command)) finish();
    catchUp();
    write(command);
}

void ScriptRecorder::finish() {
    if (finished_) return;
    catchUp();
    check();
    write(Dump{});
    if (!stopped_) sink_("# " + state_());
    finished_ = true;
}

void ScriptRecorder::write(const Command& command) {
    if (stopped_) return;
    const auto* step = std::get_if<Advance>(&command);
    const auto* stall = std::get_if<Stall>(&command);
    const Micros micros = step ? step->micros : stall ? stall->micros : 0;
    constexpr Micros kLimit = ScriptReader::kLongestClockMs * TimerService::kMicrosPerMs;
    if (micros > kLimit - clock_) {
        // Past the limit the runner and the replay would refuse the whole recording: it stops
        // at the limit instead, the clock's last step played up to it.
        if (step && clock_ < kLimit) sink_(formatCommand(Advance{kLimit - clock_}));
        clock_ = kLimit;
        sink_(kStoppedAtTheLimit);
        stopped_ = true;
        return;
    }
    clock_ += micros;
    sink_(formatCommand(command));
}

void ScriptRecorder::check() {
    write(Check{stateCheck(state_())});
    checked_ = clock_;
}

void ScriptRecorder::catchUp() {
    // A window left open for days while no game ran: a day a line, as the runner takes them.
    constexpr Micros kLongest = ScriptReader::kLongestAdvance;
    // Two and a half days become lines of one day, one day and half a day; the last is written
    // after the loop.
    for (; span_ > kLongest; span_ -= kLongest)
        write(Advance{kLongest});
    if (span_ == 0) return;
    write(Advance{span_});
    span_ = 0;
}

} // namespace zeltor::script
