/*
 * Crash-reporting singleton whose live work is installing an error hook on the event dispatcher
 * and routing framework errors into the log; the recording, identifier, custom-key and log calls
 * have empty bodies.
 */
#include "app/core/services/crashlytics_service.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <QDebug>

CrashlyticsService &CrashlyticsService::instance()
{
    static CrashlyticsService service;
    return service;
}

void CrashlyticsService::setupErrorHandlers()
{
    // Set before the hook goes in, so handleFrameworkError writes to the error log from this call
    // on.
    installed_ = true;
    // The hook turns the escaped exception into text and logs it at error level, passing the text
    // twice.
    setDispatcherErrorHook([](const std::exception_ptr &error) {
        const QString text = exceptionText(error);
        // Logged and handled: the run goes on.
        AppLogger::e(QStringLiteral("Platform Dispatcher Error: ") + text, text);
    });
}

void CrashlyticsService::handleFrameworkError(const QString &text)
{
    // Both markers must appear: a mouse tracker line without "Failed assertion" is still reported.
    if (text.contains(mouseTrackerSource()) && text.contains(QStringLiteral("Failed assertion")))
        return;
    // Before setup the line goes to qWarning unquoted, so early framework errors still appear
    // somewhere.
    if (!installed_) {
        qWarning().noquote() << toolkitName() + QStringLiteral(" Framework Error: ") + text;
        return;
    }
    AppLogger::e(toolkitName() + QStringLiteral(" Framework Error: ") + text, text);
}

void CrashlyticsService::recordError(const QString &, const QString &, const QString &, bool) {}
void CrashlyticsService::setUserIdentifier(const QString &) {}
void CrashlyticsService::setCustomKey(const QString &, const QVariant &) {}
void CrashlyticsService::log(const QString &) {}
