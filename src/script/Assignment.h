#pragma once

#include "script/Command.h"
#include "script/ScriptLine.h"

#include <string_view>

namespace zeltor::script {

// Reads `set NAME VALUE`: NAME is a form variable (Score, EnemyFlag(3)) or CONTROL.PROPERTY
// (imgEnemy(2).Visible, txtHiscore.Text, tmrMoveEnemy.Interval); VALUE is read as that target's
// type, and for a Text it is the rest of the line. Throws a ScriptError on a bad name or value,
// whose message shows `usage` for a wrong number of words.
Assign readAssignment(const ScriptLine& line, std::string_view usage);

} // namespace zeltor::script
