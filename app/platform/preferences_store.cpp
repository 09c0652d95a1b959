/*
 * Keeps every preference in one in-memory JSON object loaded at construction. Each entry wraps its
 * value with a type tag under "t" and the value under "v". Getters check the tag through typed,
 * then the JSON kind. Each setter and removal changes the object and then rewrites the whole file
 * through save. The file is read again only when reload is called.
 */
#include "app/platform/preferences_store.h"

#include "app/core/utils/app_logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace {
const QString kType = QStringLiteral("t");
const QString kValue = QStringLiteral("v");
} // namespace

PreferencesStore::PreferencesStore(QString filePath) : filePath_(filePath.isEmpty() ? defaultFilePath() : std::move(filePath))
{
    reload();
}

QString PreferencesStore::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("preferences.json"));
}

void PreferencesStore::reload()
{
    // Cleared first, so a missing or unreadable file leaves an empty store rather than the
    // previous values.
    values_ = {};
    QFile file(filePath_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        AppLogger::w(QStringLiteral("PreferencesStore: could not read %1: %2").arg(filePath_, file.errorString()));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // A valid JSON array or scalar counts as unreadable too. The file is renamed to, for example,
    // "preferences.json.corrupt-1700000000", and the store starts empty.
    if (!doc.isObject()) {
        // Keep the unreadable file aside instead of overwriting it on the next write.
        const QString aside = filePath_ + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentSecsSinceEpoch());
        QFile::rename(filePath_, aside);
        AppLogger::w(QStringLiteral("PreferencesStore: unreadable preferences moved to %1 (%2)").arg(aside, error.errorString()));
        return;
    }
    values_ = doc.object();
}

std::optional<QJsonValue> PreferencesStore::typed(const QString &key, const QString &type) const
{
    const QJsonValue entry = values_.value(key);
    // A missing key gives none without a warning. Only an entry that exists but has another tag
    // logs one.
    if (entry.isUndefined())
        return std::nullopt;
    const QJsonObject object = entry.toObject();
    // An entry that is not an object reads as an empty object, so its tag is empty and it takes
    // the warning path.
    if (object.value(kType).toString() != type) {
        AppLogger::w(QStringLiteral("PreferencesStore: \"%1\" is not of type %2").arg(key, type));
        return std::nullopt;
    }
    return object.value(kValue);
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    const auto v = typed(key, QStringLiteral("string"));
    // Right tag but wrong JSON kind gives none without a warning.
    if (!v || !v->isString())
        return std::nullopt;
    return v->toString();
}

std::optional<qint64> PreferencesStore::getInt(const QString &key) const
{
    const auto v = typed(key, QStringLiteral("int"));
    if (!v)
        return std::nullopt;
    // Integers are stored as text so 64-bit values survive the JSON double.
    bool ok = false;
    // A non-string value gives empty text here, so ok stays false and the result is none.
    // "9007199254740993" parses exactly, where a double would round it to 9007199254740992.
    const qint64 value = v->toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const auto v = typed(key, QStringLiteral("bool"));
    if (!v || !v->isBool())
        return std::nullopt;
    return v->toBool();
}

std::optional<double> PreferencesStore::getDouble(const QString &key) const
{
    const auto v = typed(key, QStringLiteral("double"));
    if (!v || !v->isDouble())
        return std::nullopt;
    return v->toDouble();
}

std::optional<QStringList> PreferencesStore::getStringList(const QString &key) const
{
    const auto v = typed(key, QStringLiteral("stringList"));
    if (!v || !v->isArray())
        return std::nullopt;
    QStringList list;
    // Non-string items become empty strings instead of failing the whole list.
    for (const auto &item : v->toArray())
        list.append(item.toString());
    return list;
}

bool PreferencesStore::setString(const QString &key, const QString &value) { return set(key, QStringLiteral("string"), value); }
bool PreferencesStore::setInt(const QString &key, qint64 value) { return set(key, QStringLiteral("int"), QString::number(value)); }
bool PreferencesStore::setBool(const QString &key, bool value) { return set(key, QStringLiteral("bool"), value); }
bool PreferencesStore::setDouble(const QString &key, double value)
{
    // JSON cannot hold NaN or infinities. The value is refused before memory changes, so the old
    // value stays.
    if (!std::isfinite(value)) {
        AppLogger::w(QStringLiteral("PreferencesStore: refusing a non-finite value for \"%1\"").arg(key));
        return false;
    }
    return set(key, QStringLiteral("double"), value);
}
bool PreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    return set(key, QStringLiteral("stringList"), QJsonArray::fromStringList(value));
}

bool PreferencesStore::set(const QString &key, const QString &type, const QJsonValue &value)
{
    // Replaces any earlier entry under the key, whatever its type.
    values_.insert(key, QJsonObject{{kType, type}, {kValue, value}});
    return save();
}

bool PreferencesStore::remove(const QString &key)
{
    // Removing an absent key succeeds without a write.
    if (!values_.contains(key))
        return true;
    values_.remove(key);
    return save();
}

bool PreferencesStore::removeKeys(const QStringList &keys)
{
    bool changed = false;
    for (const QString &key : keys) {
        if (values_.contains(key)) {
            values_.remove(key);
            changed = true;
        }
    }
    // When no key matched, nothing is written and the result is true.
    return changed ? save() : true;
}

bool PreferencesStore::clear()
{
    // Always writes, even when already empty, leaving "{}" on disk.
    values_ = {};
    return save();
}

bool PreferencesStore::save() const
{
    // Creates the folder on the first write. A failure here shows up as the open failing below.
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly)) {
        AppLogger::e(QStringLiteral("PreferencesStore: could not write %1").arg(filePath_), file.errorString());
        return false;
    }
    // QSaveFile writes a temporary file that commit moves into place, so a failed write leaves the
    // previous file as it was.
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        AppLogger::e(QStringLiteral("PreferencesStore: could not write %1").arg(filePath_), file.errorString());
        return false;
    }
    return true;
}
