// The title bar in the user's light or dark application theme, at creation and after each colourisation change.
#include "host/platform/host_platform.h"
#include "host/win32/win32_host.h"

#include <dwmapi.h>

#include <optional>

namespace host::win32 {
namespace {

WindowAttributeSetter g_attributeSetter = nullptr;
// The one window whose title bar follows the theme.
HWND g_themedWindow = nullptr;

std::optional<std::uint32_t> appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

} // namespace

void setWindowAttributeSetterForTests(WindowAttributeSetter setter)
{
    g_attributeSetter = setter;
}

void applySystemTheme(HWND window)
{
    const TitleBarTheme theme = titleBarThemeFor(appsUseLightTheme());
    if (theme == TitleBarTheme::unchanged)
        return;
    const BOOL dark = theme == TitleBarTheme::dark ? TRUE : FALSE;
    const WindowAttributeSetter set = g_attributeSetter ? g_attributeSetter : &DwmSetWindowAttribute;
    set(window, kUseImmersiveDarkModeAttribute, &dark, sizeof(dark));
}

} // namespace host::win32

namespace host {

void followSystemTheme(void *nativeWindow)
{
    win32::g_themedWindow = static_cast<HWND>(nativeWindow);
    if (win32::g_themedWindow)
        win32::applySystemTheme(win32::g_themedWindow);
}

void handleNativeMessage(std::string_view eventType, void *message)
{
    // Qt hands every message of its windows' procedures over as "windows_generic_MSG".
    if (eventType != "windows_generic_MSG" || !message || !win32::g_themedWindow)
        return;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && msg->hwnd == win32::g_themedWindow)
        win32::applySystemTheme(msg->hwnd);
}

} // namespace host
