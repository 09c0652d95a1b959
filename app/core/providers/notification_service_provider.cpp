#include "app/core/providers/notification_service_provider.h"

const Provider<NotificationService *> notificationServiceProvider(
    "notificationServiceProvider", [](Ref &) { return &NotificationService::instance(); });
