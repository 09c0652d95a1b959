#pragma once

#include <QString>

#include <expected>
#include <optional>

// Small secrets (tokens) kept per user, one entry per key. Errors are returned as text, never thrown.
class SecureKeyStore {
public:
    virtual ~SecureKeyStore() = default;
    // The stored text; none when the key has no entry.
    virtual std::expected<std::optional<QString>, QString> read(const QString &key) = 0;
    virtual std::expected<void, QString> write(const QString &key, const QString &value) = 0;
    // Removing a key that has no entry succeeds.
    virtual std::expected<void, QString> remove(const QString &key) = 0;
};
