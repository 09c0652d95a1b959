#pragma once

// A plain hidden top-level window for the tests, as the UI toolkit makes one before it is shown.

#include <windows.h>

class TestWindow {
public:
    TestWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"HostWin32TestWindow";
        RegisterClassW(&windowClass); // fails harmlessly when an earlier test registered it
        handle_ = CreateWindowExW(0, L"HostWin32TestWindow", L"Vantrel Zuzu", WS_OVERLAPPEDWINDOW, 300, 200, 400, 300,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TestWindow()
    {
        if (handle_)
            DestroyWindow(handle_);
    }
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    HWND handle() const { return handle_; }

private:
    HWND handle_ = nullptr;
};
