#pragma once

#include <cstdint>
#include <string_view>

// The short check of a state that a recording carries at regular instants: a 32-bit FNV-1a hash
// of the state's dump, so that a replay that no longer reaches the recorded state is caught at
// the first check it fails, not only at the recording's closing dump.
namespace zeltor::script {

std::uint32_t stateCheck(std::string_view stateJson);

// Thrown by apply() when a `check` finds another state than the one recorded; whoever reads the
// script knows the line and reports it.
struct StateMismatch {};

} // namespace zeltor::script
