#include "app/features/games/maths_challenge/domain/models/round_outcome.h"

#include <algorithm>

QString roundOutcomeLabel(RoundOutcome outcome)
{
    switch (outcome) {
    case RoundOutcome::you: return QStringLiteral("YOU");
    case RoundOutcome::opponent: return QStringLiteral("OPPONENT");
    case RoundOutcome::tie: return QStringLiteral("TIE");
    }
    return QStringLiteral("TIE");
}

std::optional<RoundOutcome> parseRoundOutcome(const QString &label)
{
    for (const RoundOutcome outcome : {RoundOutcome::you, RoundOutcome::opponent, RoundOutcome::tie}) {
        if (label == roundOutcomeLabel(outcome))
            return outcome;
    }
    return std::nullopt;
}

int roundsWith(const QStringList &roundWinners, RoundOutcome outcome)
{
    return static_cast<int>(std::ranges::count_if(
        roundWinners, [outcome](const QString &label) { return parseRoundOutcome(label) == outcome; }));
}
