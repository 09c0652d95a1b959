/*
 * Maps the three round outcomes to and from their upper-case labels, and works out the race's
 * result from a list of labels. roundLabelOf turns the server's winner name into a label.
 * raceResultOf counts labels through roundsWith, which parses each one, so unknown text counts for
 * neither side.
 */
#include "app/features/games/maths_challenge/domain/models/round_outcome.h"

#include <algorithm>

QString roundOutcomeLabel(RoundOutcome outcome)
{
    switch (outcome) {
    case RoundOutcome::you: return QStringLiteral("YOU");
    case RoundOutcome::opponent: return QStringLiteral("OPPONENT");
    case RoundOutcome::tie: return QStringLiteral("TIE");
    }
    // Reached only for a value outside the three enumerators, which then reads as a tie.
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

QString roundLabelOf(const QString &winner, const std::optional<QString> &userId, const std::optional<QString> &playerKey)
{
    // Accepts both the label "TIE" and the server's lower-case "tie".
    if (parseRoundOutcome(winner) == RoundOutcome::tie || winner == QLatin1String("tie"))
        return roundOutcomeLabel(RoundOutcome::tie);
    if ((userId && winner == *userId) || (playerKey && winner == *playerKey))
        return roundOutcomeLabel(RoundOutcome::you);
    return roundOutcomeLabel(RoundOutcome::opponent);
}

std::optional<QString> raceResultOf(const QStringList &roundWinners)
{
    const int mine = roundsWith(roundWinners, RoundOutcome::you);
    const int theirs = roundsWith(roundWinners, RoundOutcome::opponent);
    // The win check comes first: ["YOU", "OPPONENT", "YOU"] is 2 to 1 and gives "win"; ["YOU",
    // "TIE", "OPPONENT"] gives no side two rounds and, with three played, gives "draw".
    if (mine >= 2)
        return QStringLiteral("win");
    if (theirs >= 2)
        return QStringLiteral("loss");
    if (roundWinners.size() >= 3)
        return QStringLiteral("draw");
    return std::nullopt;
}
