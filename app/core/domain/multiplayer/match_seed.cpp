#include "app/core/domain/multiplayer/match_seed.h"

#include <QString>
#include <QVariant>

#include <cmath>

std::optional<qint64> matchSeed(const QJsonValue &value)
{
    if (value.isDouble()) {
        // A whole number the parser kept as an integer is exact in all 64 bits.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            return value.toInteger();
        const double number = value.toDouble();
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(number) || number != std::trunc(number) || number >= 9223372036854775808.0
            || number < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value.isString()) {
        const QString text = value.toString();
        if (text.isEmpty())
            return std::nullopt;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok);
        return ok ? std::optional<qint64>(parsed) : std::nullopt;
    }
    return std::nullopt;
}
