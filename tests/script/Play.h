#pragma once

#include "game/Game.h"
#include "script/Apply.h"
#include "script/CommandText.h"
#include "script/ScriptLine.h"

#include <sstream>
#include <string>
#include <string_view>

namespace zeltor::script::testing {

// Runs script lines on a game that the test keeps, to look at it between lines.
inline void play(Game& game, std::string_view script) {
    std::istringstream lines{std::string(script)};
    for (std::string text; std::getline(lines, text);) {
        const ScriptLine line(text);
        if (!line.empty()) script::apply(game, parseCommand(line));
    }
}

} // namespace zeltor::script::testing
