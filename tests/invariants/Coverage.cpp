/*
 * Merges one run's coverage into another's, so that the totals of several runs can be judged
 * together.
 */
#include "Coverage.h"

#include <algorithm>

namespace zeltor::invariants {

Coverage& Coverage::operator+=(const Coverage& other) {
    events += other.events;
    episodes += other.episodes;
    gamesStarted += other.gamesStarted;
    crashes += other.crashes;
    shipsLost += other.shipsLost;
    gamesLost += other.gamesLost;
    hiscoresBeaten += other.hiscoresBeaten;
    fastestPace += other.fastestPace;
    scoreLimit += other.scoreLimit;
    // The best score is a maximum; a sum would be a score no run reached.
    topScore = std::max(topScore, other.topScore);
    return *this;
}

} // namespace zeltor::invariants
