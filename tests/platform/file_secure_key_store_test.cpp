/*
 * Tests FileSecureKeyStore, which keeps each key as its own file in one folder. The tests check
 * the round trip of values, that odd key names stay inside the folder, and owner-only modes (0600
 * files, 0700 folder) whatever the umask or earlier modes were. They also check that a damaged
 * entry reads as an empty string with a log line, and that a blocked folder makes write return
 * false. modeOf and UmaskGuard are POSIX helpers for reading permission bits and fixing the umask
 * for one test.
 */
#include "app/platform/file_secure_key_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits; a failed stat yields 0.
    return st.st_mode & 07777;
}

class UmaskGuard {
public:
    // umask returns the previous mask, which the destructor puts back, so a changed umask does not
    // leak into later tests.
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(FileSecureKeyStoreTest, WritesReadsAndRemovesOneFilePerKey)
{
    QTemporaryDir dir;
    FileSecureKeyStore store(dir.filePath(QStringLiteral("secure")));
    // read's result holds an inner optional; an absent key gives nullopt, not an empty string.
    EXPECT_EQ(store.read(QStringLiteral("vtrl_student_session")).value(), std::nullopt);
    ASSERT_TRUE(store.write(QStringLiteral("vtrl_student_session"), QStringLiteral("{\"token\":\"é\"}")));
    ASSERT_TRUE(store.write(QStringLiteral("../escape"), QStringLiteral("x")));
    EXPECT_EQ(store.read(QStringLiteral("vtrl_student_session")).value(), QStringLiteral("{\"token\":\"é\"}"));
    EXPECT_EQ(store.read(QStringLiteral("../escape")).value(), QStringLiteral("x"));
    // A key with a `..` part still maps to a file directly inside the store's folder.
    EXPECT_TRUE(QFileInfo(store.filePath(QStringLiteral("../escape"))).absolutePath() == QFileInfo(store.folder()).absoluteFilePath());

    ASSERT_TRUE(store.remove(QStringLiteral("vtrl_student_session")));
    // Removing a key that is already gone still reports success.
    EXPECT_TRUE(store.remove(QStringLiteral("vtrl_student_session")));
    EXPECT_EQ(store.read(QStringLiteral("vtrl_student_session")).value(), std::nullopt);
}

TEST(FileSecureKeyStoreTest, FilesAreOwnerOnlyWhateverTheUmaskAndFolderIs0700)
{
    QTemporaryDir dir;
    // A umask of 0 takes away masking, so the modes checked below come only from the store.
    UmaskGuard open(0);
    const QString folder = dir.filePath(QStringLiteral("secure"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)); // world-open folder made elsewhere
    FileSecureKeyStore store(folder);

    // An older file with a loose mode is replaced by an owner-only one.
    QFile loose(store.filePath(QStringLiteral("k")));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.write("old");
    loose.close();
    ::chmod(QFile::encodeName(loose.fileName()).constData(), 0666);

    // Rewriting a key whose file already exists with mode 0666 must leave it at 0600.
    ASSERT_TRUE(store.write(QStringLiteral("k"), QStringLiteral("secret")));
    ASSERT_TRUE(store.write(QStringLiteral("fresh"), QStringLiteral("secret")));
    EXPECT_EQ(modeOf(store.filePath(QStringLiteral("k"))), 0600u);
    EXPECT_EQ(modeOf(store.filePath(QStringLiteral("fresh"))), 0600u);
    // The folder was opened up before the store was built, yet it ends at 0700.
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(FileSecureKeyStoreTest, CorruptFileReadsAsEmptyAndIsReported)
{
    QTemporaryDir dir;
    FileSecureKeyStore store(dir.filePath(QStringLiteral("secure")));
    ASSERT_TRUE(store.write(QStringLiteral("k"), QStringLiteral("v")));
    QFile file(store.filePath(QStringLiteral("k")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes written straight over the stored entry, bypassing the store.
    file.write(QByteArray("\xff\xfe\x80 broken", 10));
    file.close();
    // A damaged entry reads as an empty string rather than nullopt, and a log line names the key.
    EXPECT_EQ(store.read(QStringLiteral("k")).value(), QString());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SecureKeyStore: the entry \"k\" is unreadable")));
}

TEST(FileSecureKeyStoreTest, UnwritableFolderIsAnErrorNotACrash)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("secure"));
    // A regular file sits at the folder path, so the store cannot create its folder there.
    ASSERT_TRUE(writeTestFile(blocker)); // a file where the folder should be
    FileSecureKeyStore store(blocker);
    EXPECT_FALSE(store.write(QStringLiteral("k"), QStringLiteral("v")));
}

} // namespace
