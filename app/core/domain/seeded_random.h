#pragma once

#include "app/core/domain/random_source.h"

#include <array>
#include <cstdint>

// The application's one seeded generator: SplitMix64 expands the seed into the state of xoshiro256**.
// The algorithm is a permanent format (duel streams, puzzle levels and golden files depend on it), so it
// is written out here rather than taken from the standard library, whose engines and distributions differ
// between implementations.
class SeededRandom final : public RandomSource {
public:
    // A negative seed is taken as its two's-complement unsigned value.
    explicit SeededRandom(std::int64_t seed);

    // Lemire's unbiased multiply-and-reject on the upper 32 bits of one output (a rejected output draws again).
    std::int64_t nextInt(std::int64_t bound) override;
    // (output >> 11) x 2^-53.
    double nextDouble() override;
    // The top bit of one output.
    bool nextBool() override;

    // One raw 64-bit output of xoshiro256**.
    std::uint64_t nextUint64();

private:
    std::array<std::uint64_t, 4> m_state{};
};
