#pragma once

// The Windows host module's pieces below the neutral interface of host/platform/host_platform.h, for the
// functions that take the system's types and for the tests that drive them directly.

#include <windows.h>

#include <string>
#include <vector>

namespace host::win32 {

// The arguments of `commandLine` (as GetCommandLineW returns it) after the program name, each converted to UTF-8;
// an argument that is not valid UTF-16 becomes "". Nothing when the system cannot split the line.
std::vector<std::string> argumentsFromCommandLine(const wchar_t *commandLine);

// The DPI of the monitor nearest to the screen point x, y; 96 when the system cannot tell.
unsigned dpiOfMonitorNearest(int x, int y);

// Sets a desktop-window-manager attribute of a window; DwmSetWindowAttribute by default.
using WindowAttributeSetter = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);
// Replaces the setter the title-bar theme goes through (nullptr: the system's again). Tests only.
void setWindowAttributeSetterForTests(WindowAttributeSetter setter);

// The attribute that asks for a dark title bar (DWMWA_USE_IMMERSIVE_DARK_MODE, missing from older SDKs).
inline constexpr DWORD kUseImmersiveDarkModeAttribute = 20;

// Reads the user's "AppsUseLightTheme" now and sets the title bar of `window` from it.
void applySystemTheme(HWND window);

} // namespace host::win32
