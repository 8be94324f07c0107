#pragma once

#include "script/Command.h"
#include "script/ScriptLine.h"

#include <string>

// The one place that knows the words of a script: every command is read from a line and
// written back to one here, so that whatever parses can be written and read again.
namespace zeltor::script {

// Reads one command from a line that has words. Throws a ScriptError on an unknown command, a
// wrong number of words or a value that does not read; nothing runs for such a line.
Command parseCommand(const ScriptLine& line);

// The command as a script line that parseCommand reads back to the same command.
std::string formatCommand(const Command& command);

// How the generator's seed is written, for messages about a script that lacks one.
std::string_view seedUsage();

} // namespace zeltor::script
