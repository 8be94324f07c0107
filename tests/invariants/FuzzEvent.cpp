#include "FuzzEvent.h"

#include <algorithm>
#include <charconv>

namespace zeltor::invariants {

namespace {

template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::string shortest(float value) {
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
    if (count_ < kMost) values_[count_++] = value;
}

bool Draws::operator==(const Draws& other) const {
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

std::string scriptLine(const FuzzEvent& event) {
    return std::visit(
        Overloaded{
            [](const KeyDown& key) { return "keydown " + std::to_string(key.code); },
            [](const KeyUp& key) { return "keyup " + std::to_string(key.code); },
            [](const ClickStart&) { return std::string("click start"); },
            [](const ClickClose&) { return std::string("click close"); },
            [](const Fire& fire) { return std::string("fire ") + timerName(fire.timer); },
            [](const Advance& advance) { return "advance " + std::to_string(advance.ms); },
            [](const Draws& draws) {
                std::string line = "rand";
                for (const float value : draws.values())
                    line += " " + shortest(value);
                return line;
            },
        },
        event);
}

} // namespace zeltor::invariants
