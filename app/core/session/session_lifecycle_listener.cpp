/*
 * Registers itself with the shared lifecycle when built and unregisters when destroyed, so the two
 * handlers fire only while the listener lives; a null lifecycle leaves it inert.
 */
#include "app/core/session/session_lifecycle_listener.h"

SessionLifecycleListener::SessionLifecycleListener(std::shared_ptr<AppLifecycle> lifecycle, std::function<void()> onPaused,
                                                   std::function<void()> onResumed)
    : lifecycle_(std::move(lifecycle)), onPaused_(std::move(onPaused)), onResumed_(std::move(onResumed))
{
    if (lifecycle_)
        lifecycle_->addObserver(this);
}

SessionLifecycleListener::~SessionLifecycleListener()
{
    if (lifecycle_)
        lifecycle_->removeObserver(this);
}

void SessionLifecycleListener::didChangeAppLifecycleState(AppLifecycleState state)
{
    // Any state other than paused or resumed is ignored, and so is a state whose handler is empty.
    if (state == AppLifecycleState::paused && onPaused_)
        onPaused_();
    else if (state == AppLifecycleState::resumed && onResumed_)
        onResumed_();
}
