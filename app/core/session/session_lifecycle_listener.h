#pragma once

#include "app/platform/app_lifecycle.h"

#include <functional>
#include <memory>

// Calls one handler when the application goes to the background and another when it comes back, for as long
// as it exists.
class SessionLifecycleListener final : public AppLifecycleObserver {
public:
    SessionLifecycleListener(std::shared_ptr<AppLifecycle> lifecycle, std::function<void()> onPaused,
                             std::function<void()> onResumed);
    ~SessionLifecycleListener() override;
    SessionLifecycleListener(const SessionLifecycleListener &) = delete;
    SessionLifecycleListener &operator=(const SessionLifecycleListener &) = delete;

    void didChangeAppLifecycleState(AppLifecycleState state) override;

private:
    std::shared_ptr<AppLifecycle> lifecycle_;
    std::function<void()> onPaused_;
    std::function<void()> onResumed_;
};
