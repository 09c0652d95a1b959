#pragma once

#include "app/core/domain/random_source.h"

#include <QList>
#include <QString>

// One generated question: its text as shown, its answer and the answers that typical errors produce.
struct ArithmeticQuestion {
    QString text;
    // Whole for every generator except the halves of the decimal band.
    double answer = 0;
    // Offered first by wrongAnswers; may repeat a value. Empty for the arithmetic bands.
    QList<double> traps;

    // `count` distinct wrong answers: the first `count` traps that differ from the answer, then random
    // fillers near the answer. Never contains the answer. The draws are part of the seeded stream.
    // A count that no filler could ever reach is a programming error (std::invalid_argument).
    QList<double> wrongAnswers(RandomSource &random, int count) const;

    bool operator==(const ArithmeticQuestion &) const = default;
};

// The answer as text: a whole value as its integer digits (25.0 gives "25"), otherwise the shortest
// round-trip decimal; negatives use the ASCII hyphen-minus.
QString formatAnswer(double value);
