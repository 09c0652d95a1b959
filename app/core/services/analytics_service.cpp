#include "app/core/services/analytics_service.h"

#include "app/core/utils/app_logger.h"

#include <QStringList>

AnalyticsService &AnalyticsService::instance()
{
    static AnalyticsService service;
    return service;
}

QCoro::Task<void> AnalyticsService::logEvent(const QString &name, const std::optional<QVariantMap> &parameters)
{
    // Nothing is sent on the desktop; the debug line lets a developer (and the tests) see what would be.
    QStringList fields;
    if (parameters)
        for (auto it = parameters->cbegin(); it != parameters->cend(); ++it)
            fields << it.key() + QLatin1Char('=') + it.value().toString();
    AppLogger::d(QStringLiteral("Analytics: %1 {%2}").arg(name, fields.join(QStringLiteral(", "))));
    co_return;
}
