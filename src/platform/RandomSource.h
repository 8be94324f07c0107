#pragma once

#include <cstdint>
#include <deque>

namespace zeltor {

// The uniform random source: single-precision values in [0, 1), never 1.0. Each value is built
// from 24 random bits, since the standard float distributions can round up to 1.0.
// Scripted draws, when given, are served first and in order; then the generator takes over.
// The generator is SplitMix64: one word of state, a few multiplications a draw, and output of
// a quality far beyond what a game of chance needs.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) : seed_(seed), state_(seed) {}

    // A source seeded from the system's entropy, so every run of the program differs.
    static RandomSource fromEntropy();

    // Inline: the enemy tick draws six or more times, and the call was a third of its cost.
    float next() {
        ++served_;
        if (!scripted_.empty()) [[unlikely]]
            return nextScripted();
        // The top 24 bits scaled by 2^-24: exact in single precision, at most 1 - 2^-24.
        const auto bits = static_cast<std::uint32_t>(nextWord() >> 40);
        return static_cast<float>(bits) * 0x1p-24f;
    }
    void seed(std::uint64_t seed) { seed_ = state_ = seed; }
    // The seed the generator last started from: with the same seed and the same scripted draws,
    // a source serves the same values again.
    std::uint64_t seedValue() const { return seed_; }
    void enqueue(float draw) { scripted_.push_back(draw); }
    std::uint64_t served() const { return served_; }

private:
    float nextScripted();

    std::uint64_t nextWord() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

    std::uint64_t seed_;
    std::uint64_t state_;
    std::deque<float> scripted_;
    std::uint64_t served_ = 0;
};

} // namespace zeltor
