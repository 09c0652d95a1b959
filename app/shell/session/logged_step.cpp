/*
 * Runs one session step and turns any exception into a warning prefixed with `what`, including one
 * thrown while start builds the task.
 */
#include "app/shell/session/logged_step.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <exception>

QCoro::Task<void> runLoggingFailure(std::function<QCoro::Task<void>()> start, QString what)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<void> step = start();
        co_await std::move(step);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        AppLogger::w(what + exceptionText(failure));
}
