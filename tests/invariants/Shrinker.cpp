/*
 * Shrinks a failing event list greedily: it cuts out one run of events at a time and keeps each
 * cut after which the predicate still fails. For 8 events the runs start at 4, then 2, then 1.
 */
#include "Shrinker.h"

#include <algorithm>

namespace zeltor::invariants {

namespace {

using Events = std::vector<script::Command>;

// Needs first + count <= events.size(); the caller's min() sees to that for the shorter last run.
Events without(const Events& events, std::size_t first, std::size_t count) {
    Events kept;
    kept.reserve(events.size() - count);
    kept.insert(kept.end(), events.begin(), events.begin() + static_cast<std::ptrdiff_t>(first));
    kept.insert(kept.end(), events.begin() + static_cast<std::ptrdiff_t>(first + count),
                events.end());
    return kept;
}

} // namespace

std::vector<script::Command> shrinkEvents(std::vector<script::Command> events,
                                          const StillFails& stillFails) {
    std::size_t run = std::max<std::size_t>(events.size() / 2, 1);
    for (;;) {
        bool dropped = false;
        for (std::size_t first = 0; first < events.size();) {
            const std::size_t count = std::min(run, events.size() - first);
            Events candidate = without(events, first, count);
            if (stillFails(candidate)) {
                events = std::move(candidate);
                dropped = true;
            } else {
                // Advances only when the run is needed; after a cut, the following events have
                // already moved down to `first`.
                first += count;
            }
        }
        // Single events are tried until a whole pass drops none.
        if (run == 1 && !dropped) return events;
        run = std::max<std::size_t>(run / 2, 1);
    }
}

} // namespace zeltor::invariants
