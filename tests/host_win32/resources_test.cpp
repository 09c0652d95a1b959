// The program's resources, read back from this test program, which is linked with the same resource script.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Looks the resource up in this program's own module (the null module). An absent resource gives
// an empty view. The view points at the loaded module's memory, so it stays valid while the
// program runs.
std::string_view resourceBytes(const wchar_t *type, const wchar_t *name)
{
    const HRSRC found = FindResourceW(nullptr, name, type);
    if (!found)
        return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    return {static_cast<const char *>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

// Counts matches that do not overlap, since each search resumes after the end of the previous
// match.
std::size_t occurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Reads the version block of the running test program into data_, and an empty data_ marks it as
// unreadable. value and text return pointers into data_, which are valid only while this object
// lives.
class VersionInformation {
public:
    VersionInformation()
    {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
        data_.resize(size);
        // A size of 0 means the file has no version block, so that case and a failed read both
        // leave data_ empty.
        if (size == 0 || !GetFileVersionInfoW(path, 0, size, data_.data()))
            data_.clear();
    }
    bool valid() const { return !data_.empty(); }
    template <typename T> const T *value(const wchar_t *subBlock) const
    {
        void *found = nullptr;
        UINT length = 0;
        // A value that is found but has zero length is treated as missing too.
        if (!VerQueryValueW(data_.data(), subBlock, &found, &length) || length == 0)
            return nullptr;
        return static_cast<const T *>(found);
    }
    std::wstring text(const wchar_t *name) const
    {
        // The string table key joins language 0409 with code page 04e4, which is 1252 in hex,
        // matching the translation pair checked below.
        const auto *found = value<wchar_t>((std::wstring(L"\\StringFileInfo\\040904e4\\") + name).c_str());
        return found ? std::wstring(found) : std::wstring(L"<missing>");
    }

private:
    std::vector<char> data_;
};

TEST(ResourcesTest, VersionInformationCarriesTheProjectVersionAndTheProgramsNames)
{
    const VersionInformation info;
    ASSERT_TRUE(info.valid());
    const auto *fixed = info.value<VS_FIXEDFILEINFO>(L"\\");
    ASSERT_NE(fixed, nullptr);
    // The most significant word pair holds 1 and 1 and the least holds 9 and 31, the same numbers
    // as the text 1.1.9+31.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwFileVersionLS, (9u << 16) | 31u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionLS, (9u << 16) | 31u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

    const auto *translation = info.value<WORD>(L"\\VarFileInfo\\Translation");
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);

    const std::pair<const wchar_t *, const wchar_t *> texts[] = {
        {L"FileVersion", L"1.1.9+31"},        {L"ProductVersion", L"1.1.9+31"},
        {L"CompanyName", L"Vantrel Zuzu"},    {L"FileDescription", L"Vantrel Zuzu"},
        {L"ProductName", L"Vantrel Zuzu"},    {L"InternalName", L"vantrel_code"},
        {L"OriginalFilename", L"vantrel_code.exe"},
    };
    for (const auto &[name, expected] : texts)
        EXPECT_EQ(info.text(name), expected) << std::string(name, name + wcslen(name));
}

TEST(ResourcesTest, TheManifestAsksForInvokerRightsPerMonitorScalingAndWindows10)
{
    const std::string_view manifest = resourceBytes(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string_view::npos);
    EXPECT_NE(manifest.find(R"(uiAccess="false")"), std::string_view::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string_view::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string_view::npos);
    // The only manifest: a second one (a toolchain's default) would decide the program's rights instead.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(2), RT_MANIFEST), nullptr);
}

#pragma pack(push, 2)
// Packing to 2 keeps these layouts as stored in the resource. The header takes 6 bytes and each
// entry 14, instead of the 16 that natural alignment would give, so seven entries make 104 bytes
// in all.
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(ResourcesTest, IconGroup101HoldsSeven32BitImagesFrom16To256Pixels)
{
    const std::string_view group = resourceBytes(RT_GROUP_ICON, MAKEINTRESOURCEW(101));
    ASSERT_GE(group.size(), sizeof(IconGroupHeader));
    const auto *header = reinterpret_cast<const IconGroupHeader *>(group.data());
    ASSERT_EQ(header->count, 7);
    // The size check makes every entry read below lie inside the resource.
    ASSERT_EQ(group.size(), sizeof(IconGroupHeader) + 7 * sizeof(IconGroupEntry));
    const auto *entries = reinterpret_cast<const IconGroupEntry *>(header + 1);
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(entries[i].width == 0 ? 256 : entries[i].width, sizes[i]); // 0 stands for 256
        EXPECT_EQ(entries[i].bitCount, 32);
        // Each entry's id names a separate RT_ICON resource that must hold data.
        EXPECT_FALSE(resourceBytes(RT_ICON, MAKEINTRESOURCEW(entries[i].id)).empty());
    }
    // LoadIconW also has the system resolve the group to an icon.
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), nullptr);
}

TEST(ResourcesTest, TheUpdateKeyIsOnePemPublicKey)
{
    const std::string_view key = resourceBytes(L"DSAPEM", L"DSAPUB");
    ASSERT_FALSE(key.empty());
    // Both markers end with a newline. A single BEGIN with no PRIVATE anywhere keeps the resource
    // to one public key.
    EXPECT_TRUE(key.starts_with("-----BEGIN PUBLIC KEY-----\n"));
    EXPECT_TRUE(key.ends_with("-----END PUBLIC KEY-----\n"));
    EXPECT_EQ(occurrences(key, "-----BEGIN"), 1u);
    EXPECT_EQ(occurrences(key, "PRIVATE"), 0u);
}

} // namespace
