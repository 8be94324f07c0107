#pragma once

#include "game/frmZeltor.h"

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

// One script command, read and checked before it runs.
namespace zeltor::script {

// keydown CODE, keyup CODE: the window's key event, modifiers 0.
struct KeyEvent {
    void (ZeltorForm::*handler)(std::int16_t KeyCode, std::int16_t Shift);
    std::int16_t code;
};

// click start, click close, fire TIMER: an event without arguments.
struct PlainEvent {
    void (ZeltorForm::*handler)();
};

// advance MS
struct Advance {
    std::int64_t micros;
};

// stall MS: the clock jumps on at once, served as the window serves a late alarm.
struct Stall {
    std::int64_t micros;
};

// rand R...
struct QueueDraws {
    std::vector<float> draws;
};

// seed N
struct SeedGenerator {
    std::uint64_t seed;
};

// set NAME VALUE: the write, with its target and value already resolved.
struct Assign {
    std::function<void(frmZeltor&)> write;
};

// dump
struct Dump {};

using Command =
    std::variant<KeyEvent, PlainEvent, Advance, Stall, QueueDraws, SeedGenerator, Assign, Dump>;

} // namespace zeltor::script
