// The program's arguments from the system's command line, in UTF-8.
#include "host/platform/host_platform.h"
#include "host/win32/win32_host.h"

#include <shellapi.h>

namespace host::win32 {
namespace {

std::string utf8FromWide(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    // WC_ERR_INVALID_CHARS: a lone surrogate fails the conversion instead of turning into U+FFFD.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string result(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, result.data(), size, nullptr, nullptr) != size)
        return {};
    result.resize(static_cast<std::size_t>(size) - 1); // the terminating zero
    return result;
}

} // namespace

std::vector<std::string> argumentsFromCommandLine(const wchar_t *commandLine)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(commandLine, &count);
    if (!argv)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(utf8FromWide(argv[i]));
    LocalFree(argv);
    return arguments;
}

} // namespace host::win32

namespace host {

std::vector<std::string> programArguments(int, char **)
{
    return win32::argumentsFromCommandLine(GetCommandLineW());
}

} // namespace host
