#pragma once

#include <QList>
#include <QString>

// A sound asset decoded to its end through Qt Multimedia (no audio device needed).
struct DecodedSound {
    QString error;          // empty when decoding reached the end
    double seconds = 0;
    QList<float> peaks;     // loudest absolute sample of each of `peakCount` equal slices, 0 to 1
};

DecodedSound decodeSound(const QString &resourcePath, int peakCount = 200);
