#pragma once

#include <QRgb>

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VANTREL_PIXEL_RUNS_SSE2 1
#endif

// Runs of 32-bit pixels copied along a row, for painters that lay a frame down from kept pictures in many short
// pieces: the set-up of a library copy, or of a loop the compiler vectorises, costs more than most pieces. Runs
// of every length follow one another, so a copy avoids branches whose outcome hangs on the length: a short run
// is three stores that overlap as far as needed, a longer one whole vectors, the last ending on the run's end.

// to[0..n) = from[0..n), n > 0.
inline void copyPixelRun(QRgb *to, const QRgb *from, int n)
{
    if (n >= 64) { // long enough for the library's copy to pay off
        std::memcpy(to, from, static_cast<size_t>(n) * sizeof(QRgb));
        return;
    }
#ifdef VANTREL_PIXEL_RUNS_SSE2
    if (n >= 4) {
        const auto move4 = [to, from](int i) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i)));
        };
        for (int i = 0; i + 4 < n; i += 4)
            move4(i);
        move4(n - 4);
        return;
    }
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
#else
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
#endif
}

// to[i] = last[-i] for i in [0, n), n > 0: a row read backwards from `last`, as the mirror image of what lies
// before it.
inline void copyPixelRunReversed(QRgb *to, const QRgb *last, int n)
{
#ifdef VANTREL_PIXEL_RUNS_SSE2
    if (n >= 4) {
        const auto move4 = [to, last](int i) { // to[i..i+3] = last[-i..-i-3]
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                             _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(last - i - 3)),
                                               _MM_SHUFFLE(0, 1, 2, 3)));
        };
        for (int i = 0; i + 4 < n; i += 4)
            move4(i);
        move4(n - 4);
        return;
    }
    to[0] = last[0];
    to[n / 2] = last[-(n / 2)];
    to[n - 1] = last[-(n - 1)];
#else
    for (int i = 0; i < n; ++i)
        to[i] = last[-i];
#endif
}
