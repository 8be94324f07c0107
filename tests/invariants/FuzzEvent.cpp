#include "FuzzEvent.h"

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
                for (const float value : draws.values)
                    line += " " + shortest(value);
                return line;
            },
        },
        event);
}

} // namespace zeltor::invariants
