#pragma once

#include <QString>

#include <functional>

// Severity of a log entry, lowest first.
enum class LogLevel { debug, info, warning, error };

struct LogEntry {
    LogLevel level = LogLevel::debug;
    QString message;
    QString error;       // text form of the error object, empty when none
    QString stackTrace;  // empty when none
};

QString logLevelName(LogLevel level);

// The one logging facade. Entries below the threshold are dropped; the rest go to the sink.
// The sink is replaceable so tests can capture every entry.
class AppLogger {
public:
    using Sink = std::function<void(const LogEntry &)>;

    static void d(const QString &message);
    static void i(const QString &message);
    static void w(const QString &message);
    static void e(const QString &message, const QString &error = {}, const QString &stackTrace = {});
    static void apiReq(const QString &message);
    static void apiRes(const QString &message);
    // Forwards a custom key to crash reporting; crash reporting is inactive on the desktop.
    static void setCustomKey();

    static void setSink(Sink sink);
    static void resetSink();
    static void setThreshold(LogLevel level);
    static LogLevel threshold();
    // Crash-reporting flag: set once by the start-up service, never cleared.
    static void setCrashReportingEnabled(bool enabled);
    static bool crashReportingEnabled();
    // Tests only: clears the crash-reporting flag again.
    static void resetCrashReportingForTests();
    // Where error entries go once the crash-reporting flag is set (after the identity-noise filter).
    // The default hands them to CrashlyticsService, which does nothing on the desktop; tests observe it here.
    using CrashReporter = std::function<void(const LogEntry &)>;
    static void setCrashReporter(CrashReporter reporter);

    // Release builds write errors only; debug builds and the development run also write warnings.
    static LogLevel defaultThreshold();

private:
    static void write(LogEntry entry);
};
