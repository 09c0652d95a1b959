#include "app/core/services/notification_service.h"

NotificationService &NotificationService::instance()
{
    static NotificationService service;
    return service;
}

QCoro::Task<std::optional<QString>> NotificationService::getToken() { co_return std::nullopt; }
QCoro::Task<void> NotificationService::subscribeToTopic(const QString &) { co_return; }
QCoro::Task<void> NotificationService::firebaseMessagingBackgroundHandler(const QVariantMap &) { co_return; }
