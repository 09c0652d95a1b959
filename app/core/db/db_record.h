#pragma once

// The shared behaviour of row classes and companions, driven by each record's field list
// (`static constexpr auto fields()`: a tuple of field(name, column, member) in column order) and its
// `className`. Rows hold plain values; companions hold ColumnValue<...> fields.

#include "app/core/db/column_value.h"
#include "app/core/db/sql_value.h"

#include <QDebug>
#include <QJsonObject>
#include <QStringList>

#include <tuple>
#include <vector>

template <typename C, typename T>
struct RecordField {
    const char *name;
    const char *column;
    T C::*member;
};

template <typename C, typename T>
constexpr RecordField<C, T> field(const char *name, const char *column, T C::*member)
{
    return {name, column, member};
}

template <typename R>
concept DbRecord = requires(const R &r) {
    { R::className } -> std::convertible_to<const char *>;
    R::fields();
};

namespace record_detail {
template <typename R, typename F>
void forEachField(F &&fn)
{
    std::apply([&](const auto &...f) { (fn(f), ...); }, R::fields());
}
} // namespace record_detail

// "MathsProgressData(id: 1, totalXp: 0, ..., lastSyncedLocal: null)"; companions print every field as
// present(value) or absent.
template <DbRecord R>
QString recordToString(const R &record)
{
    QStringList parts;
    record_detail::forEachField<R>([&](const auto &f) {
        const auto &value = record.*(f.member);
        using V = std::decay_t<decltype(value)>;
        QString text;
        if constexpr (IsColumnValue<V>::value)
            text = value.present() ? QStringLiteral("present(%1)").arg(fieldText(value.value())) : QStringLiteral("absent");
        else
            text = fieldText(value);
        parts << QLatin1String(f.name) + QStringLiteral(": ") + text;
    });
    return QLatin1String(R::className) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

// The column map to write. A row yields every field that is not null; a companion exactly its present
// fields (a present null becomes SQL NULL).
template <DbRecord R>
ColumnMap recordToColumns(const R &record)
{
    ColumnMap map;
    record_detail::forEachField<R>([&](const auto &f) {
        const auto &value = record.*(f.member);
        using V = std::decay_t<decltype(value)>;
        if constexpr (IsColumnValue<V>::value) {
            if (value.present())
                map.emplace_back(QLatin1String(f.column), value.toSql());
        } else {
            SqlValue sql = SqlCodec<V>::write(value);
            if (!isSqlNull(sql))
                map.emplace_back(QLatin1String(f.column), std::move(sql));
        }
    });
    return map;
}

// Rows only: one key per field in order; null fields give JSON null.
template <DbRecord R>
QJsonObject recordToJson(const R &record)
{
    QJsonObject json;
    record_detail::forEachField<R>([&](const auto &f) { json.insert(QLatin1String(f.name), fieldJson(record.*(f.member))); });
    return json;
}

// Rows only: builds the row from a result row; `prefix` selects "prefix.column" keys.
template <DbRecord R>
R recordFromSql(const SqlRow &row, const QString &prefix = {})
{
    R record{};
    record_detail::forEachField<R>([&](const auto &f) {
        using V = std::decay_t<decltype(record.*(f.member))>;
        const QString key = prefix.isEmpty() ? QLatin1String(f.column) : prefix + u'.' + QLatin1String(f.column);
        auto it = row.constFind(key);
        record.*(f.member) = SqlCodec<V>::read(it == row.constEnd() ? SqlValue{} : *it, key);
    });
    return record;
}

// The column names of a row class, in field order.
template <DbRecord R>
std::vector<QString> recordColumns()
{
    std::vector<QString> names;
    record_detail::forEachField<R>([&](const auto &f) { names.push_back(QLatin1String(f.column)); });
    return names;
}

// Rows only: builds the row from values by field position: `valueAt(i)` is field i's SQL value and
// `columns[i]` its column name (for the error of a null in a field that is never null).
template <DbRecord R, typename ValueAt>
R recordFromFields(ValueAt &&valueAt, const std::vector<QString> &columns)
{
    R record{};
    size_t i = 0;
    record_detail::forEachField<R>([&](const auto &f) {
        using V = std::decay_t<decltype(record.*(f.member))>;
        record.*(f.member) = SqlCodec<V>::read(valueAt(i), columns[i]);
        ++i;
    });
    return record;
}

template <DbRecord R>
bool recordEquals(const R &a, const R &b)
{
    bool equal = true;
    record_detail::forEachField<R>([&](const auto &f) {
        using V = std::decay_t<decltype(a.*(f.member))>;
        if constexpr (IsColumnValue<V>::value)
            equal = equal && a.*(f.member) == b.*(f.member);
        else
            equal = equal && fieldEquals(a.*(f.member), b.*(f.member));
    });
    return equal;
}

// Companions compare by their column maps (a companion with nothing present equals the empty one).
template <DbRecord R>
bool companionEquals(const R &a, const R &b)
{
    return recordToColumns(a) == recordToColumns(b);
}

template <DbRecord R>
size_t qHash(const R &record, size_t seed = 0)
{
    size_t h = seed;
    record_detail::forEachField<R>([&](const auto &f) {
        using V = std::decay_t<decltype(record.*(f.member))>;
        if constexpr (IsColumnValue<V>::value) {
            // Companions hash their column maps, like their equality.
        } else {
            h = fieldHash(record.*(f.member), h);
        }
    });
    if constexpr (requires { typename R::RowType; }) {
        for (const auto &[column, value] : recordToColumns(record))
            h = sqlValueHash(value, qHash(column, h));
    }
    return h;
}

template <DbRecord R>
QDebug operator<<(QDebug debug, const R &record)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << recordToString(record);
    return debug;
}
