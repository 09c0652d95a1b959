#pragma once

#include <QString>

#include <exception>
#include <functional>

// Queued work outside the guarded spawn: runs `callback` on the next turn of the UI thread's event loop.
// An exception escaping it goes to the dispatcher error hook instead of unwinding through Qt.
void postToEventLoop(std::function<void()> callback);

// Runs `callback` now; an escaping exception goes to the dispatcher error hook.
void runDispatched(const std::function<void()> &callback);

// Text form of an exception, for logs.
QString exceptionText(const std::exception_ptr &error);
QString exceptionText(const std::exception &error);

// Where exceptions escaping queued callbacks go. The default logs "Platform Dispatcher Error: ...".
using DispatcherErrorHook = std::function<void(const std::exception_ptr &)>;
void setDispatcherErrorHook(DispatcherErrorHook hook);
