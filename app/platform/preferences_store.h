#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The typed key-value preferences file: {"key": {"t": "int", "v": 2}, ...}, written atomically on every change.
// A read with the wrong type yields none and a warning, so a value never silently changes its meaning.
class PreferencesStore {
public:
    // `filePath` empty: "preferences.json" in the per-user application data folder.
    explicit PreferencesStore(QString filePath = {});

    static QString defaultFilePath();
    const QString &filePath() const { return filePath_; }

    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;

    // Each setter returns false when the file could not be written (the value stays in memory).
    bool setString(const QString &key, const QString &value);
    bool setInt(const QString &key, qint64 value);
    bool setBool(const QString &key, bool value);
    bool setDouble(const QString &key, double value);
    bool setStringList(const QString &key, const QStringList &value);

    bool containsKey(const QString &key) const { return values_.contains(key); }
    QStringList getKeys() const { return values_.keys(); }
    bool remove(const QString &key);
    // Removes every key of `keys` in one write: the file loses all of them or, when it cannot be written, none
    // (they are gone from memory either way, like the other writers' values stay in memory).
    bool removeKeys(const QStringList &keys);
    bool clear();
    // Re-reads the file (another process or a test changed it).
    void reload();

private:
    std::optional<QJsonValue> typed(const QString &key, const QString &type) const;
    bool set(const QString &key, const QString &type, const QJsonValue &value);
    bool save() const;

    QString filePath_;
    QJsonObject values_;
};
