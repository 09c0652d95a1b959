#pragma once

#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

// The push-messaging facade. No push service exists on the desktop: there is never a token and no message
// arrives; subscriptions complete at once.
class NotificationService {
public:
    static NotificationService &instance();

    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<void> subscribeToTopic(const QString &topic);
    // Entry for a push message received in the background; never called on the desktop.
    QCoro::Task<void> firebaseMessagingBackgroundHandler(const QVariantMap &message);

private:
    NotificationService() = default;
};
