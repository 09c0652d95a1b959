#pragma once

#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

#include <variant>

// The application window as the classroom close guard sees it: it can keep the window open when the user
// closes it (turning the attempt into a close request) and close it for good.
class AppWindow {
public:
    virtual ~AppWindow() = default;
    // One event per attempt to close the window.
    virtual const Stream<std::monostate> &closeRequests() const = 0;
    // True: an attempt to close leaves the window open and only adds a close request. False: it closes.
    virtual QCoro::Task<void> setPreventClose(bool prevent) = 0;
    // Closes the window for good, whatever the interception setting.
    virtual QCoro::Task<void> destroy() = 0;
};
