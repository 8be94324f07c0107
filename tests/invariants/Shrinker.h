#pragma once

#include "FuzzEvent.h"

#include <functional>
#include <vector>

namespace zeltor::invariants {

using StillFails = std::function<bool(const std::vector<FuzzEvent>&)>;

// Drops events from a failing list while it still fails: runs of events first, halving their
// length down to single events, until no single event can go. The result fails, and removing any
// one of its events makes it pass.
std::vector<FuzzEvent> shrinkEvents(std::vector<FuzzEvent> events, const StillFails& stillFails);

} // namespace zeltor::invariants
