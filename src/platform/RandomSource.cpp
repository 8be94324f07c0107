/*
 * Seeds the generator from two entropy draws and serves the queued scripted values.
 */
#include "platform/RandomSource.h"

#include <random>

namespace zeltor {

RandomSource RandomSource::fromEntropy() {
    std::random_device entropy;
    const std::uint64_t seed = (std::uint64_t{entropy()} << 32) ^ entropy();
    return RandomSource(seed);
}

float RandomSource::nextScripted() {
    // next() checks that the queue holds a draw first.
    const float draw = scripted_.front();
    scripted_.pop_front();
    return draw;
}

} // namespace zeltor
