// A console for a program that a debugger started from outside a console, so its output can be read.
#include "host/platform/host_platform.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace host {
namespace {

// Reopens `stream` on the new console; when that fails, points descriptor `fd` at standard output's.
void reopenOnConsole(FILE *stream, int fd)
{
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0 || reopened == nullptr)
        _dup2(_fileno(stdout), fd);
}

} // namespace

void prepareDebugConsole()
{
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (consoleActionFor(attached, IsDebuggerPresent() != FALSE) != ConsoleAction::createConsole)
        return;
    if (!AllocConsole())
        return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
}

} // namespace host
