/*
 * Stores secret strings, one file per key, in a folder restricted to its owner. Keys become file
 * names directly or, when unusual, in hex. Values are UTF-8 sealed with the Windows
 * data-protection API for the current user, and stored as plain bytes elsewhere. Writes go through
 * QSaveFile, so a file is either fully replaced or untouched. Reads treat a missing file as no
 * value and an undecodable one as empty text.
 */
#include "app/platform/file_secure_key_store.h"

#include "app/core/utils/app_logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dpapi.h>
#endif

namespace {
// Owner read, write and enter only (0700).
constexpr QFileDevice::Permissions kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Owner read and write only (0600).
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

#ifdef Q_OS_WIN
// Encrypts for the current Windows user without ever showing a prompt. The output buffer belongs
// to the system, so it is copied and then freed with LocalFree.
std::optional<QByteArray> protect(const QByteArray &plain)
{
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE *>(const_cast<char *>(plain.constData()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"Vantrel Zuzu", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(out.pbData), static_cast<qsizetype>(out.cbData));
    LocalFree(out.pbData);
    return result;
}

std::optional<QByteArray> unprotect(const QByteArray &sealed)
{
    DATA_BLOB in{static_cast<DWORD>(sealed.size()), reinterpret_cast<BYTE *>(const_cast<char *>(sealed.constData()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(out.pbData), static_cast<qsizetype>(out.cbData));
    // The decrypted bytes are zeroed before the system buffer is freed.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}
#else
// Elsewhere the bytes are stored as they are, so confidentiality rests only on the folder and file
// modes.
std::optional<QByteArray> protect(const QByteArray &plain) { return plain; }
std::optional<QByteArray> unprotect(const QByteArray &sealed) { return sealed; }
#endif
} // namespace

// An empty folder argument falls back to defaultFolder.
FileSecureKeyStore::FileSecureKeyStore(QString folder) : folder_(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

QString FileSecureKeyStore::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("secure"));
}

QString FileSecureKeyStore::filePath(const QString &key) const
{
    // Up to 100 ASCII letters, digits, underscores or hyphens are used as the file name directly.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    // Anything else becomes "x" plus the hex of its UTF-8 bytes. For example, "a b" becomes
    // "x612062.key". Empty keys and keys over 100 characters are also hex-encoded.
    const QString name = plain.match(key).hasMatch() ? key : QStringLiteral("x") + QString::fromLatin1(key.toUtf8().toHex());
    return QDir(folder_).filePath(name + QStringLiteral(".key"));
}

std::expected<void, QString> FileSecureKeyStore::ensureFolder() const
{
    QDir dir(folder_);
    // mkpath creates any missing parent folders as well.
    if (!dir.exists() && !QDir().mkpath(folder_))
        return std::unexpected(QStringLiteral("cannot create the key folder"));
    // Tighten an existing folder too; another program may have created it with the umask's mode.
    if (!QFile::setPermissions(folder_, kFolderMode))
        return std::unexpected(QStringLiteral("cannot restrict the key folder"));
    return {};
}

std::expected<std::optional<QString>, QString> FileSecureKeyStore::read(const QString &key)
{
    QFile file(filePath(key));
    // A missing file reads as an empty optional, which is distinct from a stored empty string.
    if (!file.exists())
        return std::optional<QString>();
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("cannot read \"%1\": %2").arg(key, file.errorString()));
    const QByteArray sealed = file.readAll();
    file.close();
    const std::optional<QByteArray> plain = unprotect(sealed);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = plain ? decoder.decode(*plain) : QString();
    // Both a failed decryption and invalid UTF-8 end here, and they yield an empty string rather
    // than an error.
    if (!plain || decoder.hasError()) {
        // A damaged entry is as good as none; say so once, never fail the caller over it.
        AppLogger::w(QStringLiteral("SecureKeyStore: the entry \"%1\" is unreadable and counts as empty").arg(key));
        return std::optional<QString>(QString());
    }
    return std::optional<QString>(std::move(text));
}

std::expected<void, QString> FileSecureKeyStore::write(const QString &key, const QString &value)
{
    if (auto ok = ensureFolder(); !ok)
        return ok;
    const std::optional<QByteArray> sealed = protect(value.toUtf8());
    if (!sealed)
        return std::unexpected(QStringLiteral("cannot encrypt \"%1\"").arg(key));
    // QSaveFile writes to a temporary file that commit renames over the target, so readers never
    // see a partial value.
    QSaveFile file(filePath(key));
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(QStringLiteral("cannot write \"%1\": %2").arg(key, file.errorString()));
    // QSaveFile creates its temporary file with the umask's mode: restrict it before any byte is written.
    if (!file.setPermissions(kFileMode)) {
        // Discards the temporary file, so the old value, if any, stays in place.
        file.cancelWriting();
        return std::unexpected(QStringLiteral("cannot restrict \"%1\"").arg(key));
    }
    // A short write or a failed commit reports an error, and the old file is left in place.
    if (file.write(*sealed) != sealed->size() || !file.commit())
        return std::unexpected(QStringLiteral("cannot write \"%1\": %2").arg(key, file.errorString()));
    return {};
}

std::expected<void, QString> FileSecureKeyStore::remove(const QString &key)
{
    QFile file(filePath(key));
    // Removing a key that has no file counts as success.
    if (!file.exists())
        return {};
    if (!file.remove())
        return std::unexpected(QStringLiteral("cannot delete \"%1\": %2").arg(key, file.errorString()));
    return {};
}
