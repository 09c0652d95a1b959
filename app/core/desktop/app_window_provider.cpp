/*
 * Provides a fresh widget-backed window that follows no widget yet.
 */
#include "app/core/desktop/app_window_provider.h"

#include "app/core/desktop/widget_app_window.h"

const Provider<std::shared_ptr<AppWindow>> appWindowProvider(
    QStringLiteral("appWindowProvider"), [](Ref &) -> std::shared_ptr<AppWindow> { return std::make_shared<WidgetAppWindow>(); });
