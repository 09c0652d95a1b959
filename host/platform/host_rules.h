#pragma once

// The host program's decisions that need no window system: where the window goes at a monitor's DPI, what the
// title bar does with the user's theme value, whether a debug console is made. Shared by every platform's host
// module, so the rules are tested once on Linux.

#include <cstdint>
#include <optional>

namespace host {

// A rectangle in whole pixels: origin and size.
struct HostRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const HostRect &) const = default;
};

// The window's place and size at its first start, in logical pixels (96 DPI): origin 10,10, 1280 x 720 outside.
inline constexpr HostRect kInitialWindowRect{10, 10, 1280, 720};

// `logical` scaled by dpi / 96, each number truncated towards zero.
HostRect scaledOuterRect(const HostRect &logical, unsigned dpi);

enum class TitleBarTheme { dark, light, unchanged };

// The per-user "AppsUseLightTheme" value: 0 wants dark applications, any other number light ones; a value that
// could not be read as a 32-bit number leaves the title bar as it is.
TitleBarTheme titleBarThemeFor(std::optional<std::uint32_t> appsUseLightTheme);

enum class ConsoleAction { keepParentConsole, createConsole, none };

// A program started from a console keeps it (even under a debugger); one started otherwise gets a console of its
// own only when a debugger watches it.
ConsoleAction consoleActionFor(bool attachedToParentConsole, bool debuggerPresent);

} // namespace host
