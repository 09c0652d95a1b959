/*
 * Formats the race screens' texts from plain values: round and position labels, the runner's bar
 * fraction, the breather lines from the list of round winners, and the match result. The result
 * comes from MatchOutcome::decide, with round tallies from roundsWith. The breather helpers share
 * one rule for the latest round: the list's last entry, or the tie label when the list is empty.
 */
#include "app/features/games/maths_challenge/presentation/widgets/race_view_texts.h"

#include <algorithm>

namespace race_view_texts {

QString roundLabel(int round) { return QStringLiteral("Round %1 of 3").arg(round); }

QString positionLabel(int metres) { return QStringLiteral("%1/100m").arg(metres); }

// Clamps before dividing, so 140 metres gives 1.0 and -5 gives 0.0.
double runnerFraction(int metres) { return std::clamp(metres, 0, 100) / 100.0; }

namespace {
QString raceViewTextsLastWinner(const QStringList &roundWinners)
{
    return roundWinners.isEmpty() ? roundOutcomeLabel(RoundOutcome::tie) : roundWinners.last();
}
} // namespace

QString breatherVerdict(const QStringList &roundWinners)
{
    // An entry that parseRoundOutcome cannot read counts as a lost round.
    switch (parseRoundOutcome(raceViewTextsLastWinner(roundWinners)).value_or(RoundOutcome::opponent)) {
    case RoundOutcome::you: return QStringLiteral("Round Won! \U0001F389");
    case RoundOutcome::tie: return QStringLiteral("Round Tied! \U0001F91D");
    case RoundOutcome::opponent: break;
    }
    // Reached for the opponent case; it sits after the switch so every path returns a value.
    return QStringLiteral("Round Lost! \U0001F622");
}

QString breatherWinner(const QStringList &roundWinners)
{
    return QStringLiteral("Winner: ") + raceViewTextsLastWinner(roundWinners);
}

QString scoreLine(const QStringList &roundWinners)
{
    return QStringLiteral("Score: %1 - %2")
        .arg(roundsWith(roundWinners, RoundOutcome::you))
        .arg(roundsWith(roundWinners, RoundOutcome::opponent));
}

MatchOutcome outcome(const QStringList &roundWinners, const std::optional<QString> &winnerId,
                     const std::optional<QString> &localUserId, bool opponentForfeited)
{
    return MatchOutcome::decide(winnerId, localUserId, opponentForfeited,
                                roundsWith(roundWinners, RoundOutcome::you),
                                roundsWith(roundWinners, RoundOutcome::opponent));
}

QString resultEmoji(bool playerForfeited, bool opponentForfeited, const MatchOutcome &o)
{
    // A forfeit by either side overrides the match outcome, and both forfeits show the same emoji.
    if (playerForfeited || opponentForfeited)
        return QStringLiteral("\U0001F3C3\u200D\u2642\uFE0F\U0001F4A8");
    if (o.draw)
        return QStringLiteral("\U0001F91D");
    return o.won ? QStringLiteral("\U0001F3C6") : QStringLiteral("\U0001F3C1");
}

QString resultTitle(bool playerForfeited, bool opponentForfeited, const MatchOutcome &o)
{
    // The order decides the title: own forfeit first, then the opponent's, then a draw, then a win
    // or a loss.
    if (playerForfeited)
        return QStringLiteral("You Forfeited! \U0001F494");
    if (opponentForfeited)
        return QStringLiteral("OPPONENT FORFEITED! \U0001F389");
    if (o.draw)
        return QStringLiteral("It's a Draw! \U0001F91D");
    return o.won ? QStringLiteral("Match Victory! \U0001F389") : QStringLiteral("Defeat! \U0001F494");
}

} // namespace race_view_texts
