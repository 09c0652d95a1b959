/*
 * Handles every exception that escapes a fire-and-forget task. runGuarded awaits the task inside a
 * catch-all and passes any failure to the handler. The handler logs WebSocket and socket errors as
 * warnings, and logs everything else as an error and records it with the crash facade.
 */
#include "app/core/utils/guarded_zone.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/services/crashlytics_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

namespace {
bool isNetworkError(const std::exception_ptr &error)
{
    // Rethrowing lets the catch clauses test the exception's dynamic type; anything other than the
    // two socket types is not a network error.
    try {
        std::rethrow_exception(error);
    } catch (const WebSocketClientException &) {
        return true;
    } catch (const SocketException &) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

void handleGuardedZoneError(const std::exception_ptr &error)
{
    const QString text = exceptionText(error);
    if (isNetworkError(error)) {
        AppLogger::w(QStringLiteral("Bootstrap: Non-fatal network error: ") + text);
        return;
    }
    // No portable stack trace for a C++ exception; the error text carries the context.
    AppLogger::e(QStringLiteral("Bootstrap: Unhandled error in guarded zone"), text);
    CrashlyticsService::instance().recordError(text, {}, QStringLiteral("Unhandled error in guarded zone"), true);
}

QCoro::Task<void> guarded_detail::runGuarded(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        handleGuardedZoneError(std::current_exception());
    }
}
