/*
 * Decodes a sound file into its length in seconds and a coarse waveform of peak levels, or else
 * into an error text. The file goes to a QAudioDecoder as a device, and a local event loop runs
 * until the decoder finishes, fails or a 30 s timer fires. Each buffer is reduced to one magnitude
 * per frame as it arrives. After the loop, the magnitudes are cut into peakCount equal slices, and
 * each slice keeps its largest value.
 */
#include "tests/assets/sound_decoding.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cmath>

DecodedSound decodeSound(const QString &resourcePath, int peakCount)
{
    DecodedSound result;
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot open %1").arg(resourcePath);
        return result;
    }
    QAudioDecoder decoder;
    if (!decoder.isSupported()) {
        result.error = QStringLiteral("Qt Multimedia has no decoding backend (install libqt6multimedia6 with its "
                                      "FFmpeg backend, QT_MEDIA_BACKEND=%1)")
                           .arg(qEnvironmentVariable("QT_MEDIA_BACKEND"));
        return result;
    }
    QList<float> samples; // mono magnitudes
    qint64 frames = 0;
    int rate = 0;
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        // For each frame, the largest absolute sample over all channels is kept, scaled to 0..1 by
        // the sample format: an Int16 value of -16384 gives 0.5. An unknown format counts as 0.
        const QAudioBuffer buffer = decoder.read();
        const QAudioFormat format = buffer.format();
        // The rate is taken from every buffer, and the last one received is used for the length.
        rate = format.sampleRate();
        frames += buffer.frameCount();
        const int channels = format.channelCount();
        for (qsizetype f = 0; f < buffer.frameCount(); ++f) {
            float peak = 0;
            for (int c = 0; c < channels; ++c) {
                const qsizetype i = f * channels + c;
                float v = 0;
                switch (format.sampleFormat()) {
                case QAudioFormat::Int16: v = buffer.constData<qint16>()[i] / 32768.0f; break;
                case QAudioFormat::Int32: v = buffer.constData<qint32>()[i] / 2147483648.0f; break;
                case QAudioFormat::Float: v = buffer.constData<float>()[i]; break;
                // 8-bit samples are centred on 128: 0 maps to -1 and 255 to about 0.99.
                case QAudioFormat::UInt8: v = (buffer.constData<quint8>()[i] - 128) / 128.0f; break;
                default: break;
                }
                peak = std::max(peak, std::abs(v));
            }
            samples.append(peak);
        }
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
        result.error = QStringLiteral("decoding %1 failed: %2").arg(resourcePath, decoder.errorString());
        loop.quit();
    });
    // A safety net for a backend that never reports an end; decoding takes well under a second.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        result.error = QStringLiteral("decoding %1 did not finish").arg(resourcePath);
        loop.quit();
    });
    // The decoder does not open "qrc:" URLs itself; it reads the resource through a device.
    decoder.setSourceDevice(&file);
    decoder.start();
    guard.start(30000);
    loop.exec();
    // Decoding is stopped however the loop ended, timeout included.
    decoder.stop();
    // Finishing with no error but with no frames or no rate is still a failure, which also keeps
    // the length below from dividing by zero.
    if (result.error.isEmpty() && (rate <= 0 || frames == 0))
        result.error = QStringLiteral("%1 decoded to no sound").arg(resourcePath);
    if (!result.error.isEmpty())
        return result;
    // For example, 66150 frames at 44100 Hz give 1.5 s.
    result.seconds = double(frames) / rate;
    for (int p = 0; p < peakCount; ++p) {
        // Slice bounds come from integer division: 1000 magnitudes in 600 slices give slices of
        // one or two. With fewer magnitudes than slices, some slices are empty and their peak
        // stays 0.
        const qsizetype from = samples.size() * p / peakCount, to = samples.size() * (p + 1) / peakCount;
        float peak = 0;
        for (qsizetype i = from; i < to; ++i)
            peak = std::max(peak, samples[i]);
        result.peaks.append(peak);
    }
    return result;
}
