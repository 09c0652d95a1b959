/*
 * Applies the clamped stretch to the width of each range.
 */
#include "app/core/domain/questions/stretch_random.h"

#include <algorithm>
#include <cmath>

StretchRandom::StretchRandom(RandomSource &random, double stretch)
    : m_random(random)
    , m_stretch(std::isnan(stretch) ? 0.0 : std::clamp(stretch, 0.0, 1.0))
{
}

int StretchRandom::n(int lo, int hi)
{
    // For example, n(1, 10) at stretch 0 has width round(5.4) = 5 and returns 1..6, while at
    // stretch 1 it returns 1..10.
    const double width = static_cast<double>(hi - lo) * (m_stretch * 0.4 + 0.6);
    const auto rounded = static_cast<std::int64_t>(std::round(width));
    return lo + static_cast<int>(m_random.nextInt(rounded + 1));
}

int StretchRandom::signedN(int lo, int hi)
{
    const int sign = m_random.nextBool() ? 1 : -1;
    return sign * n(lo, hi);
}
