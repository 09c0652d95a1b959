#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/notification_service.h"

// The process-wide NotificationService.
extern const Provider<NotificationService *> notificationServiceProvider;
