#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QString>

#include <initializer_list>
#include <optional>

// What the school records share for their printed form, hash and debug output.
namespace school_model_text {

// An optional field as printed: its text, or "null".
inline QString shown(const std::optional<QString> &value) { return value ? *value : QStringLiteral("null"); }

// The record's fields hashed in order (a missing optional counts as an empty text).
inline size_t hashed(size_t seed, std::initializer_list<QString> fields)
{
    QtPrivate::QHashCombine combine;
    for (const QString &field : fields)
        seed = combine(seed, field);
    return seed;
}

// The record's printed form on a debug stream, unquoted.
inline QDebug streamed(QDebug debug, const QString &printed)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << printed;
    return debug;
}

} // namespace school_model_text
