#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zeltor::invariants {

// The window's four timers, in the order their events run when due at the same instant.
enum class FormTimer { MoveShipAndBeem, MoveEnemy, WipeEnemyBom, CrushAndGameover };
inline constexpr FormTimer kFormTimers[] = {FormTimer::MoveShipAndBeem, FormTimer::MoveEnemy,
                                            FormTimer::WipeEnemyBom, FormTimer::CrushAndGameover};

// One event of a fuzzed stream. Each maps to one command of the scenario runner, so a stream
// that breaks an invariant can be replayed there as it is.
struct KeyDown {
    std::int16_t code;
    bool operator==(const KeyDown&) const = default;
};
struct KeyUp {
    std::int16_t code;
    bool operator==(const KeyUp&) const = default;
};
struct ClickStart {
    bool operator==(const ClickStart&) const = default;
};
struct ClickClose {
    bool operator==(const ClickClose&) const = default;
};
struct Fire {
    FormTimer timer;
    bool operator==(const Fire&) const = default;
};
struct Advance {
    std::int64_t ms;
    bool operator==(const Advance&) const = default;
};
// Draws served by the random source before its generator, in order.
struct Draws {
    std::vector<float> values;
    bool operator==(const Draws&) const = default;
};

using FuzzEvent = std::variant<KeyDown, KeyUp, ClickStart, ClickClose, Fire, Advance, Draws>;

// The timer's control name: "tmrMoveShipAndBeem".
const char* timerName(FormTimer timer);

// The scenario runner's command for the event: "keydown 37", "fire tmrMoveEnemy", "advance 16",
// "rand 0 0.99999994". Draws are written in the shortest form that reads back to the same float.
std::string scriptLine(const FuzzEvent& event);

} // namespace zeltor::invariants
