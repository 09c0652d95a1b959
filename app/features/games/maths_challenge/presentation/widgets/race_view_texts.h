#pragma once

#include "app/core/domain/multiplayer/match_outcome.h"
#include "app/features/games/maths_challenge/domain/models/round_outcome.h"

#include <QString>
#include <QStringList>

// The words and figures the speed race's pages show, from the race's values.
namespace race_view_texts {

// "Round 2 of 3".
QString roundLabel(int round);
// The lane's figure as the server gave it: "140/100m".
QString positionLabel(int metres);
// Where a runner stands along its bar, 0 at the start and 1 at the flag (the figure clamped to 0..100).
double runnerFraction(int metres);

// The breather's verdict and winner line, from the last decided round ("TIE" before any).
QString breatherVerdict(const QStringList &roundWinners);
QString breatherWinner(const QStringList &roundWinners);

// "Score: 2 - 1": own round wins, then the opponent's.
QString scoreLine(const QStringList &roundWinners);
MatchOutcome outcome(const QStringList &roundWinners, const std::optional<QString> &winnerId,
                     const std::optional<QString> &localUserId, bool opponentForfeited);
QString resultEmoji(bool playerForfeited, bool opponentForfeited, const MatchOutcome &outcome);
QString resultTitle(bool playerForfeited, bool opponentForfeited, const MatchOutcome &outcome);

} // namespace race_view_texts
