#include "app/platform/audio/media_decoder_log.h"

#include <QLibrary>
#include <QStringList>

#include <cstdarg>
#include <cstring>

namespace {

// FFmpeg's log levels (libavutil/log.h): a larger number is less important.
constexpr int kAvLogWarning = 24;

using AvLogCallback = void (*)(void *, int, const char *, va_list);
using AvLogSetCallback = void (*)(AvLogCallback);

AvLogCallback defaultAvLog = nullptr;

// That warning, at warning level or less important; the same text as an error is kept.
bool isMediaDecoderNoise(int level, const char *format)
{
    static constexpr char kSkippedSamples[] = "Could not update timestamps for skipped samples";
    return level >= kAvLogWarning && format && std::strncmp(format, kSkippedSamples, sizeof kSkippedSamples - 1) == 0;
}

void filteredAvLog(void *context, int level, const char *format, va_list args)
{
    if (isMediaDecoderNoise(level, format))
        return;
    defaultAvLog(context, level, format, args);
}

// The utility library the media backend links, by the names of the FFmpeg releases it may be built with.
QStringList avUtilNames()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("avutil-59"), QStringLiteral("avutil-58"), QStringLiteral("avutil-57")};
#else
    return {QStringLiteral("libavutil.so.59"), QStringLiteral("libavutil.so.58"), QStringLiteral("libavutil.so.57")};
#endif
}

} // namespace

void quietMediaDecoderNoise()
{
    if (defaultAvLog)
        return;
    for (const QString &name : avUtilNames()) {
        QLibrary library(name);
        // Stays loaded: the media backend loads the same library, and the filter lives in it.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const auto setCallback = reinterpret_cast<AvLogSetCallback>(library.resolve("av_log_set_callback"));
        const auto fallback = reinterpret_cast<AvLogCallback>(library.resolve("av_log_default_callback"));
        if (!setCallback || !fallback)
            continue;
        defaultAvLog = fallback;
        setCallback(&filteredAvLog);
        return;
    }
}
