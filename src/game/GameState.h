#pragma once

namespace zeltor {

// The game's states, as the two flags GameoverFlag and CrushFlag define them.
enum class GameState { Stopped, Playing, Crashed };

} // namespace zeltor
