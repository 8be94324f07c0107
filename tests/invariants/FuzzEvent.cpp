/*
 * Turns fuzz events into the text of scenario script lines and keeps the bounded list of draws
 * that one event can carry. scriptLine picks the wording by the variant's alternative, taking
 * control names from timerName and number text from shortest.
 */
#include "FuzzEvent.h"

#include "platform/Overloaded.h"

#include <algorithm>
#include <charconv>

namespace zeltor::invariants {

namespace {

std::string shortest(float value) {
    // The shortest form of a float fits well inside 32 characters, so the error code is not read.
    // to_chars writes no terminating zero, hence the string built up to result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

Draws::Draws(std::initializer_list<float> values) {
    for (const float value : values)
        push(value);
}

void Draws::push(float value) {
    // Keeps count_ at most kMost, so values() stays inside the array even when the constructor is
    // given a longer list.
    if (count_ < kMost) values_[count_++] = value;
}

bool Draws::operator==(const Draws& other) const {
    // Compares counted draws only, lengths included: {0} and {0, 0} differ although their arrays
    // hold the same zeros.
    return std::equal(values().begin(), values().end(), other.values().begin(),
                      other.values().end());
}

const char* timerName(FormTimer timer) {
    switch (timer) {
    case FormTimer::MoveShipAndBeem:
        return "tmrMoveShipAndBeem";
    case FormTimer::MoveEnemy:
        return "tmrMoveEnemy";
    case FormTimer::WipeEnemyBom:
        return "tmrWipeEnemyBom";
    case FormTimer::CrushAndGameover:
        return "tmrCrushAndGameover";
    }
    return "?";
}

// Built by appending: GCC 12 at -O3 sees a false overlap in `"literal" + std::string`.
std::string scriptLine(const FuzzEvent& event) {
    std::string line;
    std::visit(
        Overloaded{
            [&](const KeyDown& key) { line.append("keydown ").append(std::to_string(key.code)); },
            [&](const KeyUp& key) { line.append("keyup ").append(std::to_string(key.code)); },
            [&](const ClickStart&) { line.append("click start"); },
            [&](const ClickClose&) { line.append("click close"); },
            [&](const Fire& fire) { line.append("fire ").append(timerName(fire.timer)); },
            [&](const Advance& advance) {
                line.append("advance ").append(std::to_string(advance.ms));
            },
            [&](const Draws& draws) {
                line.append("rand");
                for (const float value : draws.values())
                    line.append(" ").append(shortest(value));
            },
        },
        event);
    return line;
}

} // namespace zeltor::invariants
