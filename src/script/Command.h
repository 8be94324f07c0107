#pragma once

#include "game/frmZeltor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// One event or step of the game as a plain value: what the window's player, its timer drive, a
// replay and the scenario runner all hand to the rules. Read from a script line and written
// back as one by CommandText, run on a game by apply(). Commands compare by their values.
namespace zeltor::script {

// keydown CODE, keyup CODE: the window's key event; the rules read no modifier.
struct KeyDown {
    std::int16_t code;
    bool operator==(const KeyDown&) const = default;
};
struct KeyUp {
    std::int16_t code;
    bool operator==(const KeyUp&) const = default;
};

// click start, click close
enum class Button { Start, Close };
struct Click {
    Button button;
    bool operator==(const Click&) const = default;
};

// unload: the window closed from its frame (its close button, Alt+F4, the window manager),
// which unloads it as CLOSE does, with no rule in between.
struct Unload {
    bool operator==(const Unload&) const = default;
};

// fire TIMER: the timer's event, without touching its countdown; an index into kTimers.
struct Fire {
    std::size_t timer;
    bool operator==(const Fire&) const = default;
};

// advance MS: the clock moves on, each due event raised at its own instant.
struct Advance {
    std::int64_t micros;
    bool operator==(const Advance&) const = default;
};

// stall MS: the clock jumps on at once, served as the window serves a late alarm.
struct Stall {
    std::int64_t micros;
    bool operator==(const Stall&) const = default;
};

// rand R...
struct QueueDraws {
    std::vector<float> draws;
    bool operator==(const QueueDraws&) const = default;
};

// seed N
struct SeedGenerator {
    std::uint64_t seed;
    bool operator==(const SeedGenerator&) const = default;
};

// set NAME VALUE: the write, with its target and value already resolved, and the two as
// written, for writing the command back.
struct Assign {
    std::function<void(frmZeltor&)> write;
    std::string name;
    std::string value;
    // The write follows from the two words.
    bool operator==(const Assign& other) const {
        return name == other.name && value == other.value;
    }
};

// dump: the whole state, which the one who plays the commands shows.
struct Dump {
    bool operator==(const Dump&) const = default;
};

// check HASH: the state as recorded at this point, as its stateCheck; a game that has gone
// another way stops here.
struct Check {
    std::uint32_t digest;
    bool operator==(const Check&) const = default;
};

using Command = std::variant<KeyDown, KeyUp, Click, Unload, Fire, Advance, Stall, QueueDraws,
                             SeedGenerator, Assign, Dump, Check>;

// CLOSE or the frame's close: the window is gone, and nothing after it is read.
inline bool isClose(const Command& command) {
    if (std::holds_alternative<Unload>(command)) return true;
    const auto* click = std::get_if<Click>(&command);
    return click && click->button == Button::Close;
}

} // namespace zeltor::script
