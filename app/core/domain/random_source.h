#pragma once

#include <cstdint>
#include <utility>

// The draws every seeded game makes. Which calls are made, in which order and with which bounds is a
// contract: two duel players replay the same stream from the match seed, and puzzle levels are rebuilt
// from their ids. Tests script draws through this interface.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A whole number from 0 to bound - 1; bound must lie in 1..2^32.
    virtual std::int64_t nextInt(std::int64_t bound) = 0;
    // A real number from 0 up to (not including) 1.
    virtual double nextDouble() = 0;
    virtual bool nextBool() = 0;

    // In-place shuffle: for k from the length down to 2, draw nextInt(k) and swap the elements at k - 1
    // and the drawn position. Works on any list with size() and operator[] (QList, std::vector).
    template <typename List>
    void shuffle(List &list)
    {
        for (std::int64_t k = static_cast<std::int64_t>(list.size()); k > 1; --k) {
            const auto j = nextInt(k);
            using std::swap;
            swap(list[k - 1], list[j]);
        }
    }
};
