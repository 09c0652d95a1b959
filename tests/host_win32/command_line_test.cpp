/*
 * Checks how a Windows wide command line becomes UTF-8 arguments: the program name is dropped,
 * quotes hold blanks together, an empty quoted argument is kept and an unencodable character gives
 * an empty string. It also checks that the program's own arguments come from the process command
 * line.
 */
#include "host/platform/host_platform.h"
#include "host/win32/win32_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, ArgumentsAfterTheProgramNameInUtf8)
{
    struct Case {
        const char *name;
        const wchar_t *commandLine;
        std::vector<std::string> arguments;
    };
    // Built element by element because a wide literal cannot spell an unpaired surrogate such as
    // 0xD800.
    const wchar_t loneSurrogate[] = {L'v', L'a', L'n', L'.', L'e', L'x', L'e', L' ', L'a', L' ', 0xD800, L' ', L'b', 0};
    const Case cases[] = {
        {"none", L"\"C:\\Program Files\\vantrel_code.exe\"", {}},
        {"two, the second quoted with a blank", L"\"C:\\Program Files\\vantrel_code.exe\" a \"b c\"", {"a", "b c"}},
        {"an empty argument stays", L"vantrel_code.exe \"\"", {""}},
        {"outside ASCII", L"vantrel_code.exe Zo\u00eb", {"Zo\xc3\xab"}},
        {"a lone surrogate becomes empty", loneSurrogate, {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::win32::argumentsFromCommandLine(c.commandLine), c.arguments);
    }
}

// Passing 0 and nullptr shows the result does not come from argc and argv.
TEST(CommandLineTest, TheProgramsOwnArgumentsComeFromTheSystemsCommandLine)
{
    // The test run starts this program with two arguments, the second with a blank in it (a "b c").
    EXPECT_EQ(host::programArguments(0, nullptr), (std::vector<std::string>{"a", "b c"}));
}

} // namespace
