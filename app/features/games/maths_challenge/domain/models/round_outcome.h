#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Who took a decided round of a speed race, from this player's side. The race's state and its resume keep
// each round as its label ("YOU", "OPPONENT", "TIE"); everything that decides by a round reads it here.
enum class RoundOutcome { you, opponent, tie };

QString roundOutcomeLabel(RoundOutcome outcome);
// The outcome a label stands for; none for any other text.
std::optional<RoundOutcome> parseRoundOutcome(const QString &label);
// How many of the labelled rounds came out as `outcome`.
int roundsWith(const QStringList &roundWinners, RoundOutcome outcome);
// The label of a round the server says `winner` took: "tie" or a tie label is a tie; this learner's user id or
// race key is this player; anyone else the opponent.
QString roundLabelOf(const QString &winner, const std::optional<QString> &userId, const std::optional<QString> &playerKey);
// "win", "loss" or "draw" once the rounds decide the race (two rounds to one side, or three played); none before.
std::optional<QString> raceResultOf(const QStringList &roundWinners);
