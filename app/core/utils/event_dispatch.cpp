/*
 * Gives callbacks one exception boundary. runDispatched catches anything a callback throws and
 * passes it to a replaceable hook, whose default logs it as an error. postToEventLoop queues a
 * callback on the application object and later runs it through that same boundary.
 */
#include "app/core/utils/event_dispatch.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

void logDispatcherError(const std::exception_ptr &error)
{
    const QString text = exceptionText(error);
    AppLogger::e(QStringLiteral("Platform Dispatcher Error: ") + text, text);
}

DispatcherErrorHook &hook()
{
    static DispatcherErrorHook h = logDispatcherError;
    return h;
}

} // namespace

QString exceptionText(const std::exception_ptr &error)
{
    // A null pointer gives "null" instead of being rethrown, since rethrowing a null exception_ptr
    // is undefined.
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return exceptionText(e);
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

QString exceptionText(const std::exception &error)
{
    // App exceptions give their own toString text; other standard exceptions give what().
    if (const auto *app = dynamic_cast<const AppException *>(&error))
        return app->toString();
    return QString::fromUtf8(error.what());
}

void setDispatcherErrorHook(DispatcherErrorHook h) { hook() = h ? std::move(h) : DispatcherErrorHook(logDispatcherError); }

void runDispatched(const std::function<void()> &callback)
{
    try {
        callback();
    } catch (...) {
        hook()(std::current_exception());
    }
}

void postToEventLoop(std::function<void()> callback)
{
    auto *app = QCoreApplication::instance();
    // Without an application object, the callback is silently dropped.
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [cb = std::move(callback)]() { runDispatched(cb); }, Qt::QueuedConnection);
}
