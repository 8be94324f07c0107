#pragma once

#include "script/Command.h"
#include "script/ScriptLine.h"

namespace zeltor::script {

// Reads one command from a line that has words. Throws a ScriptError on an unknown command, a
// wrong number of words or a value that does not read; nothing runs for such a line.
Command parseCommand(const ScriptLine& line);

} // namespace zeltor::script
