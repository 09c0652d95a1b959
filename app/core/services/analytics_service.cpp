#include "app/core/services/analytics_service.h"

// Process-wide instance built on first use; logEvent ignores its arguments and completes at once.
AnalyticsService &AnalyticsService::instance()
{
    static AnalyticsService service;
    return service;
}

QCoro::Task<void> AnalyticsService::logEvent(const QString &, const std::optional<QVariantMap> &) { co_return; }
