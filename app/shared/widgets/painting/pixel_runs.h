#pragma once

#include <QRgb>

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VANTREL_PIXEL_RUNS_SSE2 1
#endif

// Runs of 32-bit pixels copied along a row, for painters that lay a frame down from kept pictures in many short
// pieces: the set-up of a library copy, or of a loop the compiler vectorises, costs more than most pieces.

// to[0..n) = from[0..n).
inline void copyPixelRun(QRgb *to, const QRgb *from, int n)
{
    if (n >= 64) { // long enough for the library's copy to pay off
        std::memcpy(to, from, static_cast<size_t>(n) * sizeof(QRgb));
        return;
    }
    int i = 0;
#ifdef VANTREL_PIXEL_RUNS_SSE2
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i)));
#endif
    for (; i < n; ++i)
        to[i] = from[i];
}

// to[i] = last[-i] for i in [0, n): a row read backwards from `last`, as the mirror image of what lies before it.
inline void copyPixelRunReversed(QRgb *to, const QRgb *last, int n)
{
    int i = 0;
#ifdef VANTREL_PIXEL_RUNS_SSE2
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(last - i - 3));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(last - i - 7));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_shuffle_epi32(a, _MM_SHUFFLE(0, 1, 2, 3)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 4), _mm_shuffle_epi32(b, _MM_SHUFFLE(0, 1, 2, 3)));
    }
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                         _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(last - i - 3)),
                                           _MM_SHUFFLE(0, 1, 2, 3)));
#endif
    for (; i < n; ++i)
        to[i] = last[-i];
}
