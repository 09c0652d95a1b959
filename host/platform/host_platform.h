#pragma once

// What the host program asks of the operating system around its window, one set of calls on every platform.
// Windows does each step (host/win32); elsewhere the window system and Qt already do what is needed and the calls
// do nothing but pass the arguments on (host_platform_posix.cpp). No Qt and no system header here: `main` calls
// these the same way everywhere.

#include "host/platform/host_rules.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Gives a program that a debugger started without a console one of its own, with the standard streams on it; a
// program started from a console keeps that one.
void prepareDebugConsole();

// The calling thread as a single-threaded COM apartment from construction until release() or destruction.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

    // Leaves the apartment if this object entered it; later calls do nothing.
    void release();

private:
    bool entered_ = false;
};

// The program's arguments in UTF-8 without the program name. Windows reads them again from the system's command
// line (argc and argv are in the local code page there); an argument that is not valid UTF-16 becomes "".
std::vector<std::string> programArguments(int argc, char **argv);

// Puts the not yet shown top-level window `nativeWindow` at `logical` (outer rectangle, 96 DPI units) scaled by
// the DPI of the monitor nearest to its origin, without activating it or changing its Z order.
void placeWindow(void *nativeWindow, const HostRect &logical = kInitialWindowRect);

// Makes the title bar of `nativeWindow` follow the user's light or dark application theme now and whenever the
// system reports a colourisation change to it (through handleNativeMessage).
void followSystemTheme(void *nativeWindow);

// Offered every native message the UI toolkit receives (its event type and message); reacts to those that
// concern the host window. Never consumes a message: the toolkit still handles every one.
void handleNativeMessage(std::string_view eventType, void *message);

} // namespace host
