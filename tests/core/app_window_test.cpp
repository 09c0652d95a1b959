/*
 * Tests WidgetAppWindow on a shown QWidget. While close is prevented, a close attempt is refused
 * and reported once through closeRequests. Destroy hides the window without a further report, and
 * attaching another widget stops following the first.
 */
#include "app/core/desktop/widget_app_window.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A shown window that the app window follows, and the close requests it reports.
class AppWindowTest : public ::testing::Test {
protected:
    AppWindowTest()
    {
        window.show();
        appWindow.attach(&window);
    }

    QWidget window;
    WidgetAppWindow appWindow;
    int requests = 0;
    // Declared after appWindow and requests, so both exist when the listener is registered, and
    // every report increments requests.
    Subscription sub = appWindow.closeRequests().listen([this](const std::monostate &) { ++requests; });
};

TEST_F(AppWindowTest, PreventedCloseBecomesARequestAndDestroyClosesForGood)
{
    runTask(appWindow.setPreventClose(true));
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // Requests are counted only after FakeTime::flush, which runs the pending delivery.
    FakeTime::flush();
    EXPECT_EQ(requests, 1);

    runTask(appWindow.destroy());
    EXPECT_FALSE(window.isVisible());
    FakeTime::flush();
    EXPECT_EQ(requests, 1);

    window.show();
    QWidget other;
    appWindow.attach(&other);
    // With other attached, closing the first widget is no longer intercepted.
    EXPECT_TRUE(window.close()); // no longer followed
}

TEST_F(AppWindowTest, WithoutPreventionAttemptsCloseTheWindow)
{
    runTask(appWindow.setPreventClose(true));
    runTask(appWindow.setPreventClose(false));
    EXPECT_TRUE(window.close());
    FakeTime::flush();
    // Clearing prevention means the close goes through and no request is reported.
    EXPECT_EQ(requests, 0);
}

} // namespace
