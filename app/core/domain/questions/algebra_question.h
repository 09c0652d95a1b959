#pragma once

#include "app/core/domain/questions/arithmetic_question.h"

// A question on one equation, or on two equations separated by a single "\n".
struct AlgebraQuestion : ArithmeticQuestion {
    // The letter asked for: "x" or "y".
    QString variable = QStringLiteral("x");

    bool isSimultaneous() const { return text.contains(QLatin1Char('\n')); }

    bool operator==(const AlgebraQuestion &) const = default;
};
