#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace zeltor {

// The uniform random source: single-precision values in [0, 1), never 1.0. Each value is built
// from 24 random bits, since the standard float distributions can round up to 1.0.
// Scripted draws, when given, are served first and in order; then the generator takes over.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) : generator_(seed) {}

    // A source seeded from the system's entropy, so every run of the program differs.
    static RandomSource fromEntropy();

    // Inline: the enemy tick draws six or more times, and the call was a third of its cost.
    float next() {
        ++served_;
        if (!scripted_.empty()) [[unlikely]]
            return nextScripted();
        // The top 24 bits scaled by 2^-24: exact in single precision, at most 1 - 2^-24.
        const auto bits = static_cast<std::uint32_t>(generator_() >> 40);
        return static_cast<float>(bits) * 0x1p-24f;
    }
    void seed(std::uint64_t seed) { generator_.seed(seed); }
    void enqueue(float draw) { scripted_.push_back(draw); }
    std::uint64_t served() const { return served_; }

private:
    float nextScripted();

    std::mt19937_64 generator_;
    std::deque<float> scripted_;
    std::uint64_t served_ = 0;
};

} // namespace zeltor
