#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>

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
// Draws served by the random source before its generator, in order. Held in place, not on the
// heap: a million events are made and dropped in a run.
class Draws {
public:
    static constexpr std::size_t kMost = 8;

    Draws() = default;
    Draws(std::initializer_list<float> values);

    // Adds a draw; a full list keeps its first kMost.
    void push(float value);
    std::span<const float> values() const { return {values_.data(), count_}; }
    bool operator==(const Draws& other) const;

private:
    std::array<float, kMost> values_{};
    std::size_t count_ = 0;
};

using FuzzEvent = std::variant<KeyDown, KeyUp, ClickStart, ClickClose, Fire, Advance, Draws>;

// The timer's control name: "tmrMoveShipAndBeem".
const char* timerName(FormTimer timer);

// The scenario runner's command for the event: "keydown 37", "fire tmrMoveEnemy", "advance 16",
// "rand 0 0.99999994". Draws are written in the shortest form that reads back to the same float.
std::string scriptLine(const FuzzEvent& event);

} // namespace zeltor::invariants
