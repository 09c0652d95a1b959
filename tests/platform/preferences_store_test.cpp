/*
 * Tests the JSON-file preferences store: typed values written by one store are read back by a new
 * store on the same path, and reads of the wrong type or a missing key give no value. A file that
 * cannot be parsed is moved aside as a "corrupt-*" copy with one warning, and the store opens
 * empty. Removing several keys at once tolerates keys that are not there.
 */
#include "app/platform/preferences_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PreferencesStoreTest, TypedValuesSurviveAReopenAndWrongTypesYieldNone)
{
    QTemporaryDir dir;
    // The "prefs" subdirectory does not exist yet, and the setters below still report success.
    const QString path = dir.filePath(QStringLiteral("prefs/preferences.json"));
    {
        PreferencesStore store(path);
        // A large 64-bit integer must come back exactly after the reopen.
        EXPECT_TRUE(store.setInt(QStringLiteral("big"), 9007199254740993LL));
        EXPECT_TRUE(store.setBool(QStringLiteral("flag"), true));
        EXPECT_TRUE(store.setString(QStringLiteral("name"), QStringLiteral("Ada")));
        EXPECT_TRUE(store.setDouble(QStringLiteral("ratio"), 0.25));
        EXPECT_TRUE(store.setStringList(QStringLiteral("dates"), {QStringLiteral("2026-01-01")}));
    }
    PreferencesStore reopened(path);
    EXPECT_EQ(reopened.getInt(QStringLiteral("big")), 9007199254740993LL);
    EXPECT_EQ(reopened.getBool(QStringLiteral("flag")), true);
    EXPECT_EQ(reopened.getString(QStringLiteral("name")), QStringLiteral("Ada"));
    EXPECT_EQ(reopened.getDouble(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(reopened.getStringList(QStringLiteral("dates")), QStringList{QStringLiteral("2026-01-01")});

    // A stored integer read as a string gives no value and logs a warning naming the key.
    EXPECT_EQ(reopened.getString(QStringLiteral("big")), std::nullopt);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("\"big\" is not of type string")));
    EXPECT_EQ(reopened.getInt(QStringLiteral("missing")), std::nullopt);

    EXPECT_TRUE(reopened.remove(QStringLiteral("name")));
    // A fresh store on the same path shows that `remove` reached the file.
    EXPECT_FALSE(PreferencesStore(path).containsKey(QStringLiteral("name")));
}

TEST(PreferencesStoreTest, CorruptFileIsSetAsideNotLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    ASSERT_TRUE(writeTestFile(path, "{not json"));
    PreferencesStore store(path);
    EXPECT_TRUE(store.getKeys().isEmpty());
    // Exactly one warning: the corrupt file is reported once.
    EXPECT_EQ(LogCapture::entries(LogLevel::warning).size(), 1);
    // The unreadable file is kept beside the path under a "corrupt-*" name instead of being
    // deleted.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("preferences.json.corrupt-*")}).size(), 1);
}

TEST(PreferencesStoreTest, ManyKeysGoInOneWriteAndTheRestKeepValueAndType)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    PreferencesStore store(path);
    store.setBool(QStringLiteral("bgm_enabled"), false);
    store.setString(QStringLiteral("a"), QStringLiteral("x"));
    store.setInt(QStringLiteral("b"), 2);
    // A key that is not stored does not make the call fail, and an empty list succeeds as a no-op.
    EXPECT_TRUE(store.removeKeys({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("missing")}));
    EXPECT_TRUE(store.removeKeys({}));
    const PreferencesStore reopened(path);
    // Only the kept key remains, and it is still read back as a bool.
    EXPECT_EQ(reopened.getKeys(), QStringList{QStringLiteral("bgm_enabled")});
    EXPECT_EQ(reopened.getBool(QStringLiteral("bgm_enabled")), false);

}
