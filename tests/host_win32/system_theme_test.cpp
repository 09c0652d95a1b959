/*
 * Checks that the host sets a window's title-bar attribute from the user's AppsUseLightTheme
 * value. Each test writes that value under the current user's Personalize key and swaps the host's
 * window-attribute setter for recordAttribute, so every attribute the host sets is appended to
 * g_calls and never reaches a real window. SetUp installs the recorder and empties g_calls.
 * TearDown passes nullptr to the same hook and deletes the registry value, so no stored theme
 * carries into the next test. The first test runs a table of stored values, and the second checks
 * which native messages make the host apply the value again.
 */
#include "host/platform/host_platform.h"
#include "host/win32/win32_host.h"
#include "tests/host_win32/test_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
};
// Shared by recordAttribute and the tests; it is cleared before each window is made, so its size
// counts only the calls caused by the step under test.
std::vector<AttributeCall> g_calls;

HRESULT WINAPI recordAttribute(HWND window, DWORD attribute, LPCVOID data, DWORD size)
{
    // A payload whose size is not sizeof(BOOL) is recorded as -1, which matches neither TRUE nor
    // FALSE, so a wrongly sized call fails the value check. Returning S_OK lets the host see the
    // call as successful.
    g_calls.push_back({window, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL *>(data) : -1});
    return S_OK;
}

// The user's theme value as the test sets it in the registry.
struct StoredValue {
    const char *name;
    DWORD type; // REG_NONE: no value at all
    DWORD number;
    const wchar_t *text;
};

void store(const StoredValue &stored)
{
    // Deleting first makes REG_NONE mean no value at all. The result is ignored because the value
    // may already be absent.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
    if (stored.type == REG_DWORD) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD, &stored.number,
                                  sizeof(DWORD)),
                  ERROR_SUCCESS);
    } else if (stored.type == REG_SZ) {
        // The size counts the terminating null: L"0" is two wide characters, 4 bytes.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_SZ, stored.text,
                                  static_cast<DWORD>((wcslen(stored.text) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
}

class SystemThemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        host::win32::setWindowAttributeSetterForTests(&recordAttribute);
    }
    void TearDown() override
    {
        host::win32::setWindowAttributeSetterForTests(nullptr);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
    }
};

TEST_F(SystemThemeTest, TheTitleBarFollowsTheStoredValueAndIsLeftAloneWhenItCannotBeRead)
{
    struct Case {
        StoredValue stored;
        std::optional<BOOL> dark; // nothing: the attribute is not set at all
    };
    // A DWORD of 0 means dark, so the attribute is TRUE. Any other number, 1 or 7, gives FALSE. A
    // missing value or a text value such as "0" sets nothing.
    const Case cases[] = {
        {{"absent", REG_NONE, 0, nullptr}, std::nullopt},
        {{"0", REG_DWORD, 0, nullptr}, TRUE},
        {{"1", REG_DWORD, 1, nullptr}, FALSE},
        {{"7", REG_DWORD, 7, nullptr}, FALSE},
        {{"text \"0\"", REG_SZ, 0, L"0"}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.name);
        store(c.stored);
        g_calls.clear();
        TestWindow window;
        host::followSystemTheme(window.handle());
        if (!c.dark) {
            EXPECT_TRUE(g_calls.empty());
            continue;
        }
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].window, window.handle());
        EXPECT_EQ(g_calls[0].attribute, 20u);
        EXPECT_EQ(g_calls[0].value, *c.dark);
    }
}

TEST_F(SystemThemeTest, AColourisationChangeReappliesTheCurrentValueToTheHostWindowOnly)
{
    store({"1", REG_DWORD, 1, nullptr});
    TestWindow hostWindow;
    TestWindow otherWindow;
    host::followSystemTheme(hostWindow.handle());
    // The stored value flips to 0 after the first apply, so the expected TRUE below can only come
    // from reading the value again when the message arrives.
    store({"0", REG_DWORD, 0, nullptr});
    g_calls.clear();

    // Neither the colourisation message to another window, nor another message to the host window,
    // nor the message under the dispatcher type may cause a call. Only the generic type sent to
    // the host window does.
    MSG toOther{otherWindow.handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0, 0, {}};
    host::handleNativeMessage("windows_generic_MSG", &toOther);
    MSG otherMessage{hostWindow.handle(), WM_SIZE, 0, 0, 0, {}};
    host::handleNativeMessage("windows_generic_MSG", &otherMessage);
    MSG toHost{hostWindow.handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0, 0, {}};
    host::handleNativeMessage("windows_dispatcher_MSG", &toHost);
    EXPECT_TRUE(g_calls.empty());

    host::handleNativeMessage("windows_generic_MSG", &toHost);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].window, hostWindow.handle());
    EXPECT_EQ(g_calls[0].value, TRUE);
}

} // namespace
