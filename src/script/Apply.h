#pragma once

#include "game/Game.h"
#include "script/Command.h"

namespace zeltor::script {

// Runs one command on the game: a key, a click or a timer's event reaches the rules, the clock
// moves on, draws are queued or the generator seeded, a write lands. Dump changes nothing: the
// one who plays the commands shows the state; a Check that finds another state throws
// StateMismatch. The caller keeps the clock within its range
// (ScriptReader checks every script's clock before it runs). Called as script::apply, since
// std::apply is found for a std::variant too.
void apply(Game& game, const Command& command);

} // namespace zeltor::script
