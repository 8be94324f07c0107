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

    float next();
    void seed(std::uint64_t seed) { generator_.seed(seed); }
    void enqueue(float draw) { scripted_.push_back(draw); }
    std::uint64_t served() const { return served_; }

private:
    std::mt19937_64 generator_;
    std::deque<float> scripted_;
    std::uint64_t served_ = 0;
};

} // namespace zeltor
