#pragma once

#include "app/core/domain/random_source.h"

#include <QList>

#include <cstdint>

// Draws whose ranges widen with a stretch from 0 (the lower 60 % of each range) to 1 (the whole range).
// It borrows the caller's generator, so every draw advances the caller's stream.
class StretchRandom {
public:
    // The stretch is clamped to 0..1.
    StretchRandom(RandomSource &random, double stretch);

    // lo + nextInt(width + 1), width = round((hi - lo) x (stretch x 0.4 + 0.6)); exactly one draw.
    int n(int lo, int hi);
    // The element at nextInt(size); the stretch does not apply.
    template <typename T>
    T pick(const QList<T> &list)
    {
        return list[static_cast<qsizetype>(m_random.nextInt(list.size()))];
    }
    // nextBool() (true +1, false -1), then n(lo, hi); the product. Named so because `signed` is a keyword.
    int signedN(int lo, int hi);
    bool coin() { return m_random.nextBool(); }

    RandomSource &random() { return m_random; }
    double stretch() const { return m_stretch; }

private:
    RandomSource &m_random;
    double m_stretch;
};
