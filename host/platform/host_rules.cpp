/*
 * Pure rules the platform host modules share: integer scaling of a logical rectangle to a DPI, the
 * title-bar theme from an optional registry value, and the console choice from two flags.
 */
#include "host/platform/host_rules.h"

namespace host {

HostRect scaledOuterRect(const HostRect &logical, unsigned dpi)
{
    const double factor = static_cast<double>(dpi) / 96.0;
    // At 144 DPI the factor is 1.5, so {10, 10, 1280, 720} becomes {15, 15, 1920, 1080}; at 120
    // DPI, 10 × 1.25 = 12.5 truncates to 12.
    const auto scale = [factor](int value) { return static_cast<int>(value * factor); };
    return {scale(logical.x), scale(logical.y), scale(logical.width), scale(logical.height)};
}

TitleBarTheme titleBarThemeFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return TitleBarTheme::unchanged;
    // Only 0 selects dark; 1, 2 or any other value selects light.
    return *appsUseLightTheme == 0 ? TitleBarTheme::dark : TitleBarTheme::light;
}

ConsoleAction consoleActionFor(bool attachedToParentConsole, bool debuggerPresent)
{
    // A parent console wins even when a debugger is present.
    if (attachedToParentConsole)
        return ConsoleAction::keepParentConsole;
    return debuggerPresent ? ConsoleAction::createConsole : ConsoleAction::none;
}

} // namespace host
