#include "script/ReplayPace.h"

#include "script/ScriptError.h"
#include "script/StateCheck.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace zeltor::script {

ReplayPace::ReplayPace(std::istream& recording, Readable readable)
    : reader_(recording), readable_(std::move(readable)) {
    readNext();
}

bool ReplayPace::readNext() {
    waiting_ = readable_ && !readable_();
    next_ = waiting_ ? std::nullopt : reader_.next();
    return next_.has_value();
}

void ReplayPace::playUntil(Micros now, const TimerService& timers, const Play& play,
                           const Dump& dump) {
    // The window gone, nothing more of the recording is read.
    const auto gone = [this] {
        next_.reset();
        waiting_ = false;
    };
    if (waiting_ && !readNext()) return;
    while (next_) {
        if (const auto* span = std::get_if<Advance>(&*next_)) {
            // Up to `now` within the span: the events due by then come now.
            const Micros end = played_ + span->micros;
            if (!play(Advance{std::min(now, end) - timers.now()})) return gone();
            if (now < end) return;
            played_ = end;
        } else if (const auto* stall = std::get_if<Stall>(&*next_)) {
            const Micros end = played_ + stall->micros;
            if (now < end) return;
            if (!play(Stall{*stall})) return gone();
            played_ = end;
        } else if (std::holds_alternative<script::Dump>(*next_)) {
            dump();
        } else {
            // Every other command reaches the rules as it is, at once; a check that fails (the
            // recording changed since it was checked) is the recording's fault at its line.
            const Command command = std::move(*next_);
            try {
                if (!play(command)) return gone();
            } catch (const StateMismatch&) {
                throw mismatchAt(reader_.lineNumber());
            }
        }
        readNext();
    }
}

std::optional<ReplayPace::Micros> ReplayPace::wake(const TimerService& timers) const {
    if (waiting_) return played_;
    if (!next_) return std::nullopt;
    if (const auto* span = std::get_if<Advance>(&*next_)) {
        const Micros end = played_ + span->micros;
        const std::optional<Micros> due = timers.nextDue();
        return due ? std::min(end, *due) : end;
    }
    if (const auto* stall = std::get_if<Stall>(&*next_)) return played_ + stall->micros;
    return played_;
}

} // namespace zeltor::script
