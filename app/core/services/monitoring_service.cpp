/*
 * A telemetry singleton that only writes log lines. Each coroutine runs its work inside guarded(),
 * which turns any exception into an error log line so callers never see a failure, and then
 * completes without suspending. parametersText renders the optional parameter map for the event
 * line.
 */
#include "app/core/services/monitoring_service.h"

#include "app/core/services/crashlytics_service.h"
#include "app/core/utils/app_logger.h"

#include <QStringList>

#include <exception>

namespace {
// Runs body and swallows whatever it throws. A std::exception is logged under failureText with its
// what() text; anything else is logged as "unknown exception".
template <typename F>
void guarded(const QString &failureText, F &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        AppLogger::e(failureText, QString::fromUtf8(e.what()));
    } catch (...) {
        AppLogger::e(failureText, QStringLiteral("unknown exception"));
    }
}
} // namespace

MonitoringService &MonitoringService::instance()
{
    // A function-local static: built on first use, with initialization the language makes
    // thread-safe, and kept until program exit.
    static MonitoringService service;
    return service;
}

QString MonitoringService::parametersText(const std::optional<QVariantMap> &parameters)
{
    if (!parameters)
        return QStringLiteral("null");
    QStringList parts;
    // QVariantMap iterates in key order, so {b: 2, a: 1} prints as "{a: 1, b: 2}". A null value
    // prints as null, and a value with no string conversion prints as empty text.
    for (auto it = parameters->cbegin(); it != parameters->cend(); ++it)
        parts << it.key() + QStringLiteral(": ") + (it.value().isNull() ? QStringLiteral("null") : it.value().toString());
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QCoro::Task<void> MonitoringService::logEvent(const QString &name, const std::optional<QVariantMap> &parameters)
{
    // guarded() calls the lambda immediately, before the coroutine's only co_return, so the
    // reference captures are used while the arguments are still in scope.
    guarded(QStringLiteral("MonitoringService: Failed to log event (") + name + QLatin1Char(')'), [&] {
        AppLogger::i(QStringLiteral("Analytics [Event]: ") + name + QStringLiteral(" | Params: ")
                     + parametersText(parameters));
    });
    co_return;
}

QCoro::Task<void> MonitoringService::identifyUser(const QString &userId)
{
    guarded(QStringLiteral("MonitoringService: Failed to identify user"), [&] {
        AppLogger::i(QStringLiteral("Analytics [Identify User]: ") + userId);
        CrashlyticsService::instance().setUserIdentifier(userId);
    });
    co_return;
}

QCoro::Task<void> MonitoringService::clearUser()
{
    guarded(QStringLiteral("MonitoringService: Failed to reset user"), [] {
        AppLogger::i(QStringLiteral("Analytics [Clear User]"));
        CrashlyticsService::instance().setUserIdentifier(QString());
    });
    co_return;
}

QCoro::Task<void> MonitoringService::recordError(const QString &error, const std::optional<QString> &reason)
{
    guarded(QStringLiteral("MonitoringService: Failed to record error"), [&] {
        // This is a plain substring test. Any error text containing that name, anywhere in it, is
        // skipped without a log line.
        if (error.contains(QStringLiteral("UserCanceledException")))
            return;
        AppLogger::w(QStringLiteral("MonitoringService [Error]: ") + error + QStringLiteral(" | Reason: ")
                     + reason.value_or(QStringLiteral("null")));
    });
    co_return;
}
