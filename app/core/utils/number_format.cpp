#include "app/core/utils/number_format.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

std::optional<QString> nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return std::nullopt;
}

} // namespace

QString NumberFormat::shortest(double value)
{
    if (auto text = nonFinite(value))
        return *text;
    // Adding +0.0 turns -0.0 into 0.0.
    value += 0.0;
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString NumberFormat::fixed(double value, int decimals)
{
    if (auto text = nonFinite(value))
        return *text;
    std::array<char, 400> buffer{};
    const int digits = decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, digits);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // A negative value that rounds to zero is shown without its sign.
    if (text.startsWith(QLatin1Char('-')) && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    return text;
}

bool NumberFormat::isWhole(double value)
{
    return std::isfinite(value) && value == std::round(value);
}
