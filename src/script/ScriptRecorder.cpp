#include "script/ScriptRecorder.h"

#include "script/ValueText.h"

#include <utility>

namespace zeltor::script {

ScriptRecorder::ScriptRecorder(std::uint64_t seed, LineSink sink) : sink_(std::move(sink)) {
    sink_("# A game of Zeltor: zeltor-sim plays it through, zeltor --replay shows it.");
    sink_("seed " + std::to_string(seed));
}

void ScriptRecorder::clockReached(Micros now) {
    if (now - written_ >= kLongestSpan) catchUp(now);
}

void ScriptRecorder::stalled(Micros from, Micros to) {
    catchUp(from);
    sink_("stall " + millisText(to - from));
    written_ = to;
}

void ScriptRecorder::keyDown(Micros now, std::int16_t code) {
    event(now, "keydown " + std::to_string(code));
}

void ScriptRecorder::keyUp(Micros now, std::int16_t code) {
    event(now, "keyup " + std::to_string(code));
}

void ScriptRecorder::clickStart(Micros now) {
    event(now, "click start");
}

void ScriptRecorder::clickClose(Micros now) {
    event(now, "click close");
}

void ScriptRecorder::finalState(Micros now, std::string_view json) {
    if (finished_) return;
    catchUp(now);
    sink_("dump");
    sink_("# " + std::string(json));
    finished_ = true;
}

void ScriptRecorder::event(Micros now, const std::string& line) {
    catchUp(now);
    sink_(line);
}

void ScriptRecorder::catchUp(Micros now) {
    if (now <= written_) return;
    sink_("advance " + millisText(now - written_));
    written_ = now;
}

} // namespace zeltor::script
