// The window's first place and size, scaled for the DPI of the monitor it opens on.
#include "host/platform/host_platform.h"
#include "host/win32/win32_host.h"

#include <shellscalingapi.h>

namespace host::win32 {

unsigned dpiOfMonitorNearest(int x, int y)
{
    const HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (!monitor || FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0)
        return USER_DEFAULT_SCREEN_DPI;
    return dpiX;
}

} // namespace host::win32

namespace host {

void placeWindow(void *nativeWindow, const HostRect &logical)
{
    const auto window = static_cast<HWND>(nativeWindow);
    if (!window)
        return;
    const HostRect outer = scaledOuterRect(logical, win32::dpiOfMonitorNearest(logical.x, logical.y));
    SetWindowPos(window, nullptr, outer.x, outer.y, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace host
