#pragma once

// Pictures kept in tests/references/ that a hand-made look is held to. A change of look fails its test until the
// reference is renewed on purpose: `scripts/renew-references` runs the tests with VANTREL_RENEW_REFERENCES=1,
// which rewrites only the references that no longer match.

#include <QImage>
#include <QString>

// How close a picture must stay to its reference. A pixel counts as changed when a channel differs by more than
// `channelTolerance` (rounding in blends; a dimmer colour over a large area moves every pixel a few shades and
// is caught), and the picture matches while at most `changedPerMillion` of each million pixels changed (an
// antialiased edge or glyph that another rasteriser or font engine version moves by a shade).
struct ReferenceTolerance {
    int channelTolerance = 2;
    int changedPerMillion = 300;
};

struct ReferenceComparison {
    bool sameSize = false;
    qsizetype changedPixels = 0;
    qsizetype allowedPixels = 0;
    QRect changedArea; // the smallest rectangle holding every changed pixel
    bool matches() const { return sameSize && changedPixels <= allowedPixels; }
};

// Compares two pictures (any format; alpha counted) under `tolerance`.
ReferenceComparison compareWithReference(const QImage &picture, const QImage &reference, ReferenceTolerance tolerance = {});

// The test fails unless `picture` matches tests/references/<name>.png. On a mismatch the picture and a map of the
// changed pixels are written beside the build's screen pictures (reference-<name>-actual.png, -changes.png). In
// renew mode a missing or mismatched reference is written instead and the test passes.
void expectMatchesReference(const QImage &picture, const QString &name, ReferenceTolerance tolerance = {});
