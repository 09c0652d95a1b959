#pragma once

#include "app/core/utils/app_logger.h"

#include <QList>

// Every entry written through AppLogger while the tests run (the test main installs it at debug level).
class LogCapture {
public:
    static void install();
    static QList<LogEntry> entries();
    static QList<LogEntry> entries(LogLevel level);
    static void clear();
    // True when any captured message, error or stack trace contains `text`.
    static bool contains(const QString &text);
    static QString dump();
};
