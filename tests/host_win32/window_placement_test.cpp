#include "host/platform/host_platform.h"
#include "host/win32/win32_host.h"
#include "tests/host_win32/test_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// scripts/wine-test starts each run of this program with the DPI it set in Wine's registry.
unsigned dpiOfThisRun()
{
    const char *value = std::getenv("VANTREL_WINE_DPI");
    return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : 96;
}

TEST(WindowPlacementTest, TheHiddenWindowTakesTheOuterRectangleScaledForTheMonitorsDpi)
{
    const unsigned dpi = dpiOfThisRun();
    // The manifest makes the program per-monitor aware, so the system reports the monitor's real DPI.
    ASSERT_EQ(host::win32::dpiOfMonitorNearest(10, 10), dpi);

    TestWindow window;
    ASSERT_NE(window.handle(), nullptr);
    host::placeWindow(window.handle());

    RECT outer{};
    ASSERT_TRUE(GetWindowRect(window.handle(), &outer));
    const RECT expected = dpi == 144 ? RECT{15, 15, 1935, 1095} : RECT{10, 10, 1290, 730};
    EXPECT_EQ(outer.left, expected.left);
    EXPECT_EQ(outer.top, expected.top);
    EXPECT_EQ(outer.right, expected.right);
    EXPECT_EQ(outer.bottom, expected.bottom);
    EXPECT_FALSE(IsWindowVisible(window.handle())) << "placing must not show the window";
}

TEST(WindowPlacementTest, NoWindowIsIgnored)
{
    host::placeWindow(nullptr);
}

} // namespace
