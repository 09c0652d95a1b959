#pragma once

#include <QString>

#include <optional>

// A small, independent reader of the question texts, used as an oracle: + − - × ÷, brackets, ² and √,
// "p% of n", juxtaposed products (3x, 4(x + 2)) and the letters x and y. A leading or bracket-opening
// minus is a sign. Returns nothing when the text does not parse.
class ExpressionEvaluator {
public:
    static std::optional<double> evaluate(const QString &text, double x = 0, double y = 0);
    // Both sides of "left = right" evaluated; nothing when there is no single " = " or a side does not parse.
    static std::optional<std::pair<double, double>> sides(const QString &equation, double x = 0, double y = 0);
};
