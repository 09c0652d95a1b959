#pragma once

#include "app/core/desktop/app_window.h"

// A window whose close requests the test makes; it records whether closing is held back and how often it
// was destroyed.
class FakeAppWindow final : public AppWindow {
public:
    bool preventClose = false;
    int destroyed = 0;
    Stream<std::monostate> requests;
    const Stream<std::monostate> &closeRequests() const override { return requests; }
    QCoro::Task<void> setPreventClose(bool prevent) override
    {
        preventClose = prevent;
        co_return;
    }
    QCoro::Task<void> destroy() override
    {
        ++destroyed;
        co_return;
    }
};
