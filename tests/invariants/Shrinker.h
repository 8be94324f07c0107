#pragma once

#include "script/Command.h"

#include <functional>
#include <vector>

namespace zeltor::invariants {

using StillFails = std::function<bool(const std::vector<script::Command>&)>;

// Drops events from a failing list while it still fails: runs of events first, halving their
// length down to single events, until no single event can go. The result fails, and removing any
// one of its events makes it pass.
std::vector<script::Command> shrinkEvents(std::vector<script::Command> events,
                                          const StillFails& stillFails);

} // namespace zeltor::invariants
