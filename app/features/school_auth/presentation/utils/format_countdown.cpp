/*
 * Formats remaining seconds as a clock: 125 gives "2:05" and 3725 gives "1:02:05", with minutes
 * and seconds zero-padded only after a leading field.
 */
#include "app/features/school_auth/presentation/utils/format_countdown.h"

QString formatCountdown(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 secs = seconds % 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (hours == 0)
        return QString::number(minutes) + QLatin1Char(':') + two(secs);
    return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
}
