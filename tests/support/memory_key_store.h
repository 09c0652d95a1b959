/*
 * Stands in for the secure key store with a plain map. Each call first appends "read <key>",
 * "write <key>" or "remove <key>" to `calls`, even when it then fails. A set fail flag returns an
 * error string and leaves `entries` untouched.
 */
#pragma once

#include "app/platform/secure_key_store.h"

#include <QMap>
#include <QStringList>

// An in-memory key store whose reads, writes and deletes can be made to fail.
class MemoryKeyStore final : public SecureKeyStore {
public:
    QMap<QString, QString> entries;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;
    QStringList calls;

    std::expected<std::optional<QString>, QString> read(const QString &key) override
    {
        calls << QStringLiteral("read ") + key;
        if (failReads)
            return std::unexpected(QStringLiteral("read failed"));
        // A missing key is a successful read of an empty optional, not an error.
        if (!entries.contains(key))
            return std::optional<QString>();
        return std::optional<QString>(entries.value(key));
    }
    std::expected<void, QString> write(const QString &key, const QString &value) override
    {
        calls << QStringLiteral("write ") + key;
        if (failWrites)
            return std::unexpected(QStringLiteral("write failed"));
        entries.insert(key, value);
        return {};
    }
    std::expected<void, QString> remove(const QString &key) override
    {
        calls << QStringLiteral("remove ") + key;
        if (failRemoves)
            return std::unexpected(QStringLiteral("delete failed"));
        entries.remove(key);
        return {};
    }
};
