/*
 * Sends every log call through one process-wide state. Entries below the threshold are dropped and
 * the rest go to a replaceable sink. Error entries also go to a replaceable crash reporter once
 * crash reporting is on, unless they match the identity-service noise filter. By default the sink
 * writes one debug line and the reporter forwards to CrashlyticsService. Exceptions thrown by
 * either are swallowed, so logging cannot propagate a failure to its caller.
 */
#include "app/core/utils/app_logger.h"

#include "app/core/services/crashlytics_service.h"

#include <QDebug>
#include <QtGlobal>

namespace {

// Writes one line such as "[AppLogger] error: msg | err", followed by the stack trace on the next
// lines when there is one.
void writeToDebugLog(const LogEntry &entry)
{
    QString line = QStringLiteral("[AppLogger] %1: %2").arg(logLevelName(entry.level), entry.message);
    if (!entry.error.isEmpty())
        line += QStringLiteral(" | %1").arg(entry.error);
    if (!entry.stackTrace.isEmpty())
        line += QStringLiteral("\n%1").arg(entry.stackTrace);
    qDebug().noquote() << line;
}

void reportToCrashFacade(const LogEntry &entry)
{
    // Without an error object the message itself is the reported error.
    if (entry.error.isEmpty())
        CrashlyticsService::instance().recordError(entry.message, entry.stackTrace);
    else
        CrashlyticsService::instance().recordError(entry.error, entry.stackTrace, entry.message);
}

// Shared by every static method through state(), which builds it on first use; the threshold is
// read from the environment at that moment.
struct LoggerState {
    AppLogger::Sink sink = writeToDebugLog;
    AppLogger::CrashReporter crashReporter = reportToCrashFacade;
    LogLevel threshold = AppLogger::defaultThreshold();
    bool crashReporting = false;
};

LoggerState &state()
{
    static LoggerState s;
    return s;
}

} // namespace

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::debug: return QStringLiteral("debug");
    case LogLevel::info: return QStringLiteral("info");
    case LogLevel::warning: return QStringLiteral("warning");
    case LogLevel::error: return QStringLiteral("error");
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return QStringLiteral("unknown");
}

LogLevel AppLogger::defaultThreshold()
{
    // The match ignores case, so "DEBUG" picks debug; an unset or unknown value falls through to
    // the build default.
    const QByteArray fromEnv = qgetenv("VANTREL_LOG_LEVEL").toLower();
    if (fromEnv == "debug") return LogLevel::debug;
    if (fromEnv == "info") return LogLevel::info;
    if (fromEnv == "warning") return LogLevel::warning;
    if (fromEnv == "error") return LogLevel::error;
#ifdef NDEBUG
    return LogLevel::error;
#else
    return LogLevel::warning;
#endif
}

void AppLogger::d(const QString &message) { write({LogLevel::debug, message, {}, {}}); }
void AppLogger::i(const QString &message) { write({LogLevel::info, message, {}, {}}); }
void AppLogger::w(const QString &message) { write({LogLevel::warning, message, {}, {}}); }
void AppLogger::e(const QString &message, const QString &error, const QString &stackTrace)
{
    write({LogLevel::error, message, error, stackTrace});
}
void AppLogger::apiReq(const QString &message) { i(QStringLiteral("🚀 ") + message); }
void AppLogger::apiRes(const QString &message) { d(QStringLiteral("✅ ") + message); }
void AppLogger::setCustomKey() {}

// A null sink restores the default writer, so write() always has a callable sink.
void AppLogger::setSink(Sink sink) { state().sink = sink ? std::move(sink) : Sink(writeToDebugLog); }
void AppLogger::resetSink() { state().sink = writeToDebugLog; }
void AppLogger::setThreshold(LogLevel level) { state().threshold = level; }
LogLevel AppLogger::threshold() { return state().threshold; }
// This is a logical OR: once the flag is true, a later call with false leaves it true.
void AppLogger::setCrashReportingEnabled(bool enabled) { state().crashReporting = state().crashReporting || enabled; }
bool AppLogger::crashReportingEnabled() { return state().crashReporting; }
void AppLogger::resetCrashReportingForTests() { state().crashReporting = false; }
void AppLogger::setCrashReporter(CrashReporter reporter)
{
    state().crashReporter = reporter ? std::move(reporter) : CrashReporter(reportToCrashFacade);
}

void AppLogger::write(LogEntry entry)
{
    auto &s = state();
    // Relies on the enum order debug < info < warning < error: with threshold warning, debug and
    // info entries stop here.
    if (static_cast<int>(entry.level) < static_cast<int>(s.threshold))
        return;
    // A broken sink must never take the caller down with it.
    try {
        s.sink(entry);
    } catch (...) {
    }
    if (entry.level != LogLevel::error || !s.crashReporting)
        return;
    // Identity-service noise is never reported.
    const QString probe =
        ((entry.error.isEmpty() ? QStringLiteral("null") : entry.error) + QLatin1Char(' ') + entry.message).toLower();
    if (probe.contains(QStringLiteral("firebase_auth/unknown")) || probe.contains(QStringLiteral("missing bearer token")))
        return;
    try {
        s.crashReporter(entry);
    } catch (...) {
    }
}
