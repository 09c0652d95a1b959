/*
 * Checks three platform-free decisions from tables of cases: the first window rectangle scaled by
 * the monitor's DPI, the title bar theme from an optional value, and the console action from two
 * flags.
 */
#include "host/platform/host_rules.h"

#include <gtest/gtest.h>

namespace {

using host::ConsoleAction;
using host::HostRect;
using host::TitleBarTheme;

TEST(HostRulesTest, TheFirstWindowRectangleScalesWithTheMonitorsDpiTruncated)
{
    struct Case {
        unsigned dpi;
        HostRect outer;
    };
    // The factor is dpi / 96: 120 gives 1.25, so 10 becomes 12.5 and is cut to 12, while 1280
    // becomes 1600.
    const Case cases[] = {
        {96, {10, 10, 1280, 720}},
        {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}},
        // 1.0417: 10.4 and 750.0 -> 10 and 750, never rounded up.
        {100, {10, 10, 1333, 750}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(host::scaledOuterRect(host::kInitialWindowRect, c.dpi), c.outer);
    }
}

TEST(HostRulesTest, TheTitleBarIsDarkOnlyForZeroAndUnchangedWhenTheValueCannotBeRead)
{
    EXPECT_EQ(host::titleBarThemeFor(0u), TitleBarTheme::dark);
    EXPECT_EQ(host::titleBarThemeFor(1u), TitleBarTheme::light);
    EXPECT_EQ(host::titleBarThemeFor(7u), TitleBarTheme::light);
    EXPECT_EQ(host::titleBarThemeFor(std::nullopt), TitleBarTheme::unchanged);
}

TEST(HostRulesTest, AConsoleIsMadeOnlyUnderADebuggerWithoutAParentConsole)
{
    // A true first argument keeps the parent console whatever the second is; only false then true
    // creates one.
    EXPECT_EQ(host::consoleActionFor(true, true), ConsoleAction::keepParentConsole);
    EXPECT_EQ(host::consoleActionFor(true, false), ConsoleAction::keepParentConsole);
    EXPECT_EQ(host::consoleActionFor(false, true), ConsoleAction::createConsole);
    EXPECT_EQ(host::consoleActionFor(false, false), ConsoleAction::none);
}

} // namespace
