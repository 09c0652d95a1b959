#pragma once

// Values as SQLite stores them, and the conversions between them and the row fields.

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

// NULL, INTEGER, REAL or TEXT.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

inline bool isSqlNull(const SqlValue &v) { return std::holds_alternative<std::monostate>(v); }
// "NULL", "42", "7.0", "text" (log lines and failure messages only).
QString sqlValueText(const SqlValue &v);

// One result row, keyed by column name (or "prefix.column" for joined reads).
using SqlRow = QHash<QString, SqlValue>;
// The columns a write sets, in column order.
using ColumnMap = std::vector<std::pair<QString, SqlValue>>;
const SqlValue *findColumn(const ColumnMap &map, const QString &column);

// Date-times are stored as whole seconds since the Unix epoch; the fraction is dropped on write,
// and a read yields the local date-time of that instant.
qint64 dateTimeToSeconds(const QDateTime &value);
QDateTime dateTimeFromSeconds(qint64 seconds);

// Field types <-> SQL values. Reading a NULL into a field that is never null throws DatabaseException.
template <typename T>
struct SqlCodec;

template <>
struct SqlCodec<qint64> {
    static SqlValue write(qint64 v) { return v; }
    static qint64 read(const SqlValue &v, const QString &column);
};
template <>
struct SqlCodec<double> {
    static SqlValue write(double v) { return v; }
    static double read(const SqlValue &v, const QString &column);
};
template <>
struct SqlCodec<QString> {
    static SqlValue write(const QString &v) { return v; }
    static QString read(const SqlValue &v, const QString &column);
};
template <>
struct SqlCodec<QDateTime> {
    static SqlValue write(const QDateTime &v) { return dateTimeToSeconds(v); }
    static QDateTime read(const SqlValue &v, const QString &column);
};
template <typename T>
struct SqlCodec<std::optional<T>> {
    static SqlValue write(const std::optional<T> &v) { return v ? SqlCodec<T>::write(*v) : SqlValue{}; }
    static std::optional<T> read(const SqlValue &v, const QString &column)
    {
        if (isSqlNull(v))
            return std::nullopt;
        return SqlCodec<T>::read(v, column);
    }
};

// Text forms of field values as the row and companion text forms print them: texts as they are,
// integers in decimal, reals with at least one decimal digit, date-times as
// "YYYY-MM-DD HH:MM:SS.mmm" in local time with a trailing Z for UTC values, null as "null".
QString fieldText(qint64 v);
QString fieldText(double v);
QString fieldText(const QString &v);
QString fieldText(const QDateTime &v);
template <typename T>
QString fieldText(const std::optional<T> &v)
{
    return v ? fieldText(*v) : QStringLiteral("null");
}

// JSON forms: numbers, strings, date-times as milliseconds since the epoch, null as JSON null.
inline QJsonValue fieldJson(qint64 v) { return QJsonValue(v); }
inline QJsonValue fieldJson(double v) { return QJsonValue(v); }
inline QJsonValue fieldJson(const QString &v) { return QJsonValue(v); }
inline QJsonValue fieldJson(const QDateTime &v) { return QJsonValue(v.toMSecsSinceEpoch()); }
template <typename T>
QJsonValue fieldJson(const std::optional<T> &v)
{
    return v ? fieldJson(*v) : QJsonValue(QJsonValue::Null);
}

// Equality of field values: date-times are equal when they denote the same instant and are both UTC
// or both not UTC.
template <typename T>
bool fieldEquals(const T &a, const T &b)
{
    return a == b;
}
bool fieldEquals(const QDateTime &a, const QDateTime &b);
template <typename T>
bool fieldEquals(const std::optional<T> &a, const std::optional<T> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || fieldEquals(*a, *b);
}

size_t fieldHash(qint64 v, size_t seed);
size_t fieldHash(double v, size_t seed);
size_t fieldHash(const QString &v, size_t seed);
size_t fieldHash(const QDateTime &v, size_t seed);
template <typename T>
size_t fieldHash(const std::optional<T> &v, size_t seed)
{
    return v ? fieldHash(*v, seed) : qHash(0x9e3779b9u, seed);
}
size_t sqlValueHash(const SqlValue &v, size_t seed);
