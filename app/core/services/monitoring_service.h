#pragma once

#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

// Telemetry that, on the desktop, only writes log lines. Every call catches its own failures, logs them at
// error level and never throws; none of them suspends.
class MonitoringService {
public:
    static MonitoringService &instance();

    // "Analytics [Event]: <name> | Params: <parameters or null>"
    QCoro::Task<void> logEvent(const QString &name, const std::optional<QVariantMap> &parameters = std::nullopt);
    // "Analytics [Identify User]: <id>", then the crash facade's user identifier.
    QCoro::Task<void> identifyUser(const QString &userId);
    // "Analytics [Clear User]", then the crash facade's user identifier is cleared.
    QCoro::Task<void> clearUser();
    // Warning "MonitoringService [Error]: <error> | Reason: <reason or null>"; nothing for a cancelled
    // sign-in ("UserCanceledException").
    QCoro::Task<void> recordError(const QString &error, const std::optional<QString> &reason = std::nullopt);

    // "{a: 1, b: x}", or "null" when absent.
    static QString parametersText(const std::optional<QVariantMap> &parameters);

private:
    MonitoringService() = default;
};
