/*
 * Converts between the SqlValue variant and typed fields, and gives values their text forms,
 * equality and hashes. Each reader accepts its own alternative or a numeric one that converts
 * without loss; anything else goes to wrongType, which throws DatabaseException naming the column
 * and the value found. Date-times travel as whole seconds and are read back as local time.
 */
#include "app/core/db/sql_value.h"

#include "app/core/db/database_exception.h"

#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace {
[[noreturn]] void wrongType(const QString &column, const char *expected, const SqlValue &v)
{
    // NULL gets its own message, since it means a field that is never null met a NULL.
    if (isSqlNull(v))
        throw DatabaseException(QStringLiteral("Column %1 is NULL but its field is never null").arg(column));
    throw DatabaseException(
        QStringLiteral("Column %1 holds %2, expected %3").arg(column, sqlValueText(v), QLatin1String(expected)));
}
} // namespace

QString sqlValueText(const SqlValue &v)
{
    if (isSqlNull(v))
        return QStringLiteral("NULL");
    if (auto i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (auto d = std::get_if<double>(&v))
        return fieldText(*d);
    return std::get<QString>(v);
}

const SqlValue *findColumn(const ColumnMap &map, const QString &column)
{
    for (const auto &[name, value] : map)
        if (name == column)
            return &value;
    return nullptr;
}

// Integer division truncates towards zero, e.g. 1500 ms gives 1 and -1500 ms gives -1.
qint64 dateTimeToSeconds(const QDateTime &value)
{
    // Truncates towards zero, dropping the fraction of a second.
    return value.toMSecsSinceEpoch() / 1000;
}

QDateTime dateTimeFromSeconds(qint64 seconds)
{
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
}

qint64 SqlCodec<qint64>::read(const SqlValue &v, const QString &column)
{
    if (auto i = std::get_if<qint64>(&v))
        return *i;
    // A real is taken only when it is finite, whole and below 9.2e18, which keeps the cast within
    // qint64: 3.0 reads as 3, while 3.5 or NaN throws.
    if (auto d = std::get_if<double>(&v); d && std::isfinite(*d) && *d == std::trunc(*d)
                                          && std::abs(*d) < 9.2e18)
        return static_cast<qint64>(*d);
    wrongType(column, "an integer", v);
}

double SqlCodec<double>::read(const SqlValue &v, const QString &column)
{
    if (auto d = std::get_if<double>(&v))
        return *d;
    // Integers above 2^53 can lose their lowest digits in this conversion.
    if (auto i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    wrongType(column, "a real", v);
}

QString SqlCodec<QString>::read(const SqlValue &v, const QString &column)
{
    if (auto s = std::get_if<QString>(&v))
        return *s;
    wrongType(column, "a text", v);
}

QDateTime SqlCodec<QDateTime>::read(const SqlValue &v, const QString &column)
{
    const qint64 seconds = SqlCodec<qint64>::read(v, column);
    // Beyond this the milliseconds overflow; such a number is not a date-time this application wrote.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    // Lets a read of the integer 10^17, for example, fail here with a column message rather than
    // produce an out-of-range millisecond value.
    if (seconds > limit || seconds < -limit)
        wrongType(column, "a date-time in seconds", v);
    return dateTimeFromSeconds(seconds);
}

QString fieldText(qint64 v) { return QString::number(v); }

QString fieldText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Shortest form that reads back to the same double; when it has neither a point nor an
    // exponent, ".0" is added, so 7 prints "7.0" while 1e+20 stays as it is.
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString fieldText(const QString &v) { return v; }

QString fieldText(const QDateTime &v)
{
    const bool utc = v.timeSpec() == Qt::UTC;
    QString text = v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return utc ? text + u'Z' : text;
}

bool fieldEquals(const QDateTime &a, const QDateTime &b)
{
    if (a.isValid() != b.isValid())
        return false;
    // QDateTime equality compares instants, so the extra UTC test keeps a UTC value and a local
    // value of the same instant apart.
    return (a.timeSpec() == Qt::UTC) == (b.timeSpec() == Qt::UTC) && a == b;
}

size_t fieldHash(qint64 v, size_t seed) { return qHash(v, seed); }
size_t fieldHash(double v, size_t seed) { return qHash(v, seed); }
size_t fieldHash(const QString &v, size_t seed) { return qHash(v, seed); }
size_t fieldHash(const QDateTime &v, size_t seed)
{
    // The low bit marks UTC values, so values that fieldEquals tells apart by UTC alone hash
    // differently.
    return qHash(v.toMSecsSinceEpoch(), seed) ^ (v.timeSpec() == Qt::UTC ? 1u : 0u);
}

size_t sqlValueHash(const SqlValue &v, size_t seed)
{
    return std::visit(
        [seed](const auto &x) -> size_t {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return qHash(0, seed);
            else
                return qHash(x, seed);
        },
        v);
}
