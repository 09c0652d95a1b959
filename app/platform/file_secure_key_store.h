#pragma once

#include "app/platform/secure_key_store.h"

// One file per key in a folder only its owner may enter (0700). On Windows the content is encrypted for the
// current user with the data-protection API; elsewhere each file is readable by its owner only (0600, set
// before the first byte is written). Writes are atomic. A file that cannot be decoded reads as empty text
// and is reported in the log.
class FileSecureKeyStore final : public SecureKeyStore {
public:
    // `folder` empty: "secure" beside the preferences file, in the per-user application data folder.
    explicit FileSecureKeyStore(QString folder = {});

    static QString defaultFolder();
    const QString &folder() const { return folder_; }
    // The file that holds `key` (key names outside [A-Za-z0-9_-] are hex-encoded).
    QString filePath(const QString &key) const;

    std::expected<std::optional<QString>, QString> read(const QString &key) override;
    std::expected<void, QString> write(const QString &key, const QString &value) override;
    std::expected<void, QString> remove(const QString &key) override;

private:
    std::expected<void, QString> ensureFolder() const;

    QString folder_;
};
