#include "app/platform/audio/media_decoder_log.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

using AvLog = void (*)(void *, int, const char *, ...);

// What FFmpeg's log writes to stderr while `body` runs.
QByteArray mediaLogStderr(const std::function<void()> &body)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QFile read(file.fileName());
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    return read.readAll();
}

} // namespace

// Through FFmpeg's own log, as the decoder raises it: the skipped-samples warning is dropped, the same text as an
// error and every other warning still reach stderr.
TEST(MediaDecoderLog, DropsTheSkippedSamplesWarningOnly)
{
    quietMediaDecoderNoise();
    QLibrary library(QStringLiteral("libavutil.so.57"));
    auto avLog = reinterpret_cast<AvLog>(library.resolve("av_log"));
    if (!avLog)
        GTEST_SKIP() << "FFmpeg's utility library is not installed";
    const QByteArray written = mediaLogStderr([&] {
        avLog(nullptr, 24, "Could not update timestamps for skipped samples.\n");
        avLog(nullptr, 16, "Could not update timestamps for skipped samples.\n");
        avLog(nullptr, 24, "Invalid frame header\n");
    });
    EXPECT_EQ(written.count("Could not update timestamps"), 1) << written.toStdString();
    EXPECT_TRUE(written.contains("Invalid frame header")) << written.toStdString();
}
