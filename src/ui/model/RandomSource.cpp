#include "ui/model/RandomSource.h"

namespace zeltor {

RandomSource RandomSource::fromEntropy() {
    std::random_device entropy;
    const std::uint64_t seed = (std::uint64_t{entropy()} << 32) ^ entropy();
    return RandomSource(seed);
}

float RandomSource::next() {
    ++served_;
    if (!scripted_.empty()) {
        const float draw = scripted_.front();
        scripted_.pop_front();
        return draw;
    }
    // The top 24 bits scaled by 2^-24: exact in single precision, at most 1 - 2^-24.
    const auto bits = static_cast<std::uint32_t>(generator_() >> 40);
    return static_cast<float>(bits) * 0x1p-24f;
}

} // namespace zeltor
