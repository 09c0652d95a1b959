#pragma once

#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

// The analytics facade; analytics is inactive on the desktop, so every call completes at once.
class AnalyticsService {
public:
    static AnalyticsService &instance();
    QCoro::Task<void> logEvent(const QString &name, const std::optional<QVariantMap> &parameters = std::nullopt);

private:
    AnalyticsService() = default;
};
