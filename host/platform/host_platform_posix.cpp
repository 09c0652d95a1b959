// Linux and other non-Windows systems: the desktop and Qt place, scale and decorate the window, and the program
// has no console or COM to prepare.
#include "host/platform/host_platform.h"

namespace host {

void prepareDebugConsole() {}

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;
void ComApartment::release() {}

std::vector<std::string> programArguments(int argc, char **argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

void placeWindow(void *, const HostRect &) {}
void followSystemTheme(void *) {}
void handleNativeMessage(std::string_view, void *) {}

} // namespace host
