/*
 * Captures log entries into one process-wide list held in a function-local static. install()
 * lowers the threshold to debug and makes the sink append to that list, and every query reads the
 * same list until clear() empties it.
 */
#include "tests/support/log_capture.h"

namespace {
QList<LogEntry> &captured()
{
    static QList<LogEntry> list;
    return list;
}
} // namespace

void LogCapture::install()
{
    AppLogger::setThreshold(LogLevel::debug);
    AppLogger::setSink([](const LogEntry &entry) { captured().append(entry); });
}

QList<LogEntry> LogCapture::entries() { return captured(); }

QList<LogEntry> LogCapture::entries(LogLevel level)
{
    QList<LogEntry> result;
    for (const auto &entry : captured())
        if (entry.level == level)
            result.append(entry);
    return result;
}

void LogCapture::clear() { captured().clear(); }

bool LogCapture::contains(const QString &text)
{
    for (const auto &entry : captured())
        if (entry.message.contains(text) || entry.error.contains(text) || entry.stackTrace.contains(text))
            return true;
    return false;
}

// Writes one line per entry: the level, the message, then " | " and the error only when there is
// one. Stack traces are left out.
QString LogCapture::dump()
{
    QString out;
    for (const auto &entry : captured())
        out += logLevelName(entry.level) + QStringLiteral(": ") + entry.message
               + (entry.error.isEmpty() ? QString() : QStringLiteral(" | ") + entry.error) + QLatin1Char('\n');
    return out;
}
