#include "app/core/desktop/widget_app_window.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(AppWindowTest, PreventedCloseBecomesARequestAndDestroyClosesForGood)
{
    QWidget window;
    window.show();
    WidgetAppWindow appWindow;
    appWindow.attach(&window);
    int requests = 0;
    Subscription sub = appWindow.closeRequests().listen([&](const std::monostate &) { ++requests; });

    runTask(appWindow.setPreventClose(true));
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    FakeTime::flush();
    EXPECT_EQ(requests, 1);

    runTask(appWindow.destroy());
    EXPECT_FALSE(window.isVisible());
    FakeTime::flush();
    EXPECT_EQ(requests, 1);

    window.show();
    QWidget other;
    appWindow.attach(&other);
    EXPECT_TRUE(window.close()); // no longer followed
}

TEST(AppWindowTest, WithoutPreventionAttemptsCloseTheWindow)
{
    QWidget window;
    window.show();
    WidgetAppWindow appWindow;
    appWindow.attach(&window);
    int requests = 0;
    Subscription sub = appWindow.closeRequests().listen([&](const std::monostate &) { ++requests; });
    runTask(appWindow.setPreventClose(true));
    runTask(appWindow.setPreventClose(false));
    EXPECT_TRUE(window.close());
    FakeTime::flush();
    EXPECT_EQ(requests, 0);
}

} // namespace
