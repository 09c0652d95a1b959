/*
 * Seeds and runs the generator with 64-bit unsigned arithmetic, where wraparound is defined. The
 * constructor fills all four state words from successive SplitMix64 outputs. Every draw method
 * consumes whole 64-bit outputs of nextUint64.
 */
#include "app/core/domain/seeded_random.h"

#include <stdexcept>
#include <string>

namespace {

std::uint64_t splitMix64(std::uint64_t &x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k)
{
    // k must lie in 1..63, because a shift by 64 is undefined; the callers pass 7 and 45.
    return (x << k) | (x >> (64 - k));
}

constexpr std::int64_t kMaxBound = std::int64_t{1} << 32;

} // namespace

SeededRandom::SeededRandom(std::int64_t seed)
{
    std::uint64_t x = static_cast<std::uint64_t>(seed);
    for (auto &word : m_state)
        word = splitMix64(x);
}

std::uint64_t SeededRandom::nextUint64()
{
    auto &s = m_state;
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

std::int64_t SeededRandom::nextInt(std::int64_t bound)
{
    if (bound < 1 || bound > kMaxBound)
        throw std::invalid_argument("SeededRandom: nextInt bound must lie in 1..2^32, got " + std::to_string(bound));
    const auto n = static_cast<std::uint64_t>(bound);
    // The upper 32 bits of the product are the result, in 0..bound-1. A low half below the
    // threshold is rejected and drawn again. With bound 2^32 the threshold is 0, so the result is
    // the upper output bits with no rejection. With bound 1 the result is always 0.
    std::uint64_t m = (nextUint64() >> 32) * n;
    std::uint64_t low = m & 0xffffffffULL;
    if (low < n) {
        // (2^32 - n) mod n: the count of low values that would bias the result.
        const std::uint64_t threshold = ((std::uint64_t{1} << 32) - n) % n;
        while (low < threshold) {
            m = (nextUint64() >> 32) * n;
            low = m & 0xffffffffULL;
        }
    }
    return static_cast<std::int64_t>(m >> 32);
}

double SeededRandom::nextDouble()
{
    // The top 53 bits scaled by 2^-53 give a value in [0, 1).
    return static_cast<double>(nextUint64() >> 11) * 0x1.0p-53;
}

bool SeededRandom::nextBool()
{
    return (nextUint64() >> 63) != 0;
}
