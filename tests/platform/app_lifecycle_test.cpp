/*
 * Checks that MainWindowLifecycle turns a real widget's visibility and focus into lifecycle states
 * and tells each registered observer once per change. It also checks that an observer may
 * unregister others from inside its own notification. Recorder is the shared observer: it logs
 * each state name it hears and can run a hook on every change, which the second test uses to
 * remove observers mid-notification.
 */
#include "app/platform/main_window_lifecycle.h"
#include "tests/support/fake_app_lifecycle.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
struct Recorder : AppLifecycleObserver {
    QStringList seen;
    std::function<void()> onChange;
    // Appends the state's name before running the hook, so a hook that removes this observer still
    // leaves the current state logged.
    void didChangeAppLifecycleState(AppLifecycleState state) override
    {
        seen << appLifecycleStateName(state);
        if (onChange)
            onChange();
    }
};
} // namespace

TEST(AppLifecycleTest, MainWindowVisibilityAndFocusDriveTheState)
{
    QWidget window;
    MainWindowLifecycle lifecycle;
    lifecycle.attach(&window);
    Recorder recorder;
    lifecycle.addObserver(&recorder);
    // The same recorder is added twice; the expected list further down holds each state once, so a
    // second add must not create a second registration.
    lifecycle.addObserver(&recorder);
    window.show();
    // Lets the initial show settle before the measured sequence starts; states from that first
    // show stay in `seen` but precede the sequence the test compares.
    QCoreApplication::processEvents();

    // Visibility (focus changes that the platform sends on the way are left out of the comparison).
    const auto visibility = [&] {
        // Works on a copy, so the focus check below still sees the raw log.
        QStringList out = recorder.seen;
        out.removeAll(QStringLiteral("inactive"));
        return out;
    };
    window.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::paused);
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::resumed);
    window.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::paused);
    window.show();
    QCoreApplication::processEvents();
    // Minimize and hide each give "hidden" then "paused", and each return to normal gives
    // "resumed": two rounds make six entries.
    EXPECT_EQ(visibility(), (QStringList{QStringLiteral("hidden"), QStringLiteral("paused"), QStringLiteral("resumed"),
                                         QStringLiteral("hidden"), QStringLiteral("paused"), QStringLiteral("resumed")}))
        << "one registration per observer, hidden before paused";

    // Some platforms leave the shown window unfocused, so the state may still be inactive; a
    // synthetic activate brings it to resumed before focus is tested alone.
    if (lifecycle.state() == AppLifecycleState::inactive) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);
    }
    ASSERT_EQ(lifecycle.state(), AppLifecycleState::resumed);
    // Clears the log so only the two synthetic focus events below are compared.
    recorder.seen.clear();
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    // Deactivate and activate go through sendEvent, which delivers at once, so the log is complete
    // without processing events.
    EXPECT_EQ(recorder.seen, (QStringList{QStringLiteral("inactive"), QStringLiteral("resumed")}));
}

TEST(AppLifecycleTest, ObserversMayRemoveThemselvesWhileBeingTold)
{
    FakeAppLifecycle lifecycle;
    Recorder first, second;
    // During its first notification, `first` removes itself and `second`, which has not been told
    // yet.
    first.onChange = [&] { lifecycle.removeObserver(&first); lifecycle.removeObserver(&second); };
    lifecycle.addObserver(&first);
    lifecycle.addObserver(&second);
    lifecycle.set(AppLifecycleState::paused);
    // By now no observer remains, so this and the next change reach nobody, whatever the lifecycle
    // does with a repeated state.
    lifecycle.set(AppLifecycleState::paused);
    lifecycle.set(AppLifecycleState::resumed);
    EXPECT_EQ(first.seen, QStringList{QStringLiteral("paused")});
    EXPECT_TRUE(second.seen.isEmpty()) << "removed before its turn";
}
