#include "app/core/utils/number_format.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

std::optional<QString> nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return std::nullopt;
}

// A negative value that rounds to zero is shown without its sign.
QString withoutNegativeZero(QString text)
{
    if (text.startsWith(QLatin1Char('-')) && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    return text;
}

int clampDecimals(int decimals) { return decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals); }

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
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, clampDecimals(decimals));
    return withoutNegativeZero(QString::fromLatin1(buffer.data(), result.ptr - buffer.data()));
}

QString NumberFormat::fixedTiesAway(double value, int decimals)
{
    if (auto text = nonFinite(value))
        return *text;
    const int digits = clampDecimals(decimals);
    // Every double has at most 1074 digits after the point, so this prints its exact value; rounding the
    // decimal text then decides ties on the stored value, not on a rounded copy of it.
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1100);
    std::string exact(buffer.data(), result.ptr);
    const bool negative = !exact.empty() && exact.front() == '-';
    if (negative)
        exact.erase(0, 1);
    const std::size_t point = exact.find('.');
    const bool roundUp = exact[point + 1 + digits] >= '5';
    std::string kept = exact.substr(0, digits > 0 ? point + 1 + digits : point);
    if (roundUp) {
        // Adds one unit in the last kept place, carrying over the point and into a new leading digit.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '.')
                continue;
            if (kept[i] == '9') {
                kept[i] = '0';
                continue;
            }
            ++kept[i];
            break;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    return withoutNegativeZero(QString::fromLatin1(negative ? "-" + kept : kept));
}

bool NumberFormat::isWhole(double value)
{
    return std::isfinite(value) && value == std::round(value);
}
