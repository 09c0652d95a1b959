#pragma once

#include "app/features/games/maths_challenge/domain/models/math_problem.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The server's answer to a resume request ("race:resume_state"), read from this player's side.
struct RaceResumeSnapshot {
    // The message's myKey, else the race's stored key, else "p1".
    QString localKey;
    // The decided rounds labelled "YOU", "OPPONENT" or "TIE".
    QStringList roundWinners;
    // "in_round", "round_results", "breather" or anything else the server sent; none when absent.
    std::optional<QString> phase;
    std::optional<int> currentRound;
    // ceil(roundTimeRemainingMs / 1000); 0 when absent.
    int matchTimer = 0;
    std::optional<int> playerPosition;
    std::optional<int> opponentPosition;
    std::optional<MathProblem> currentProblem;

    bool operator==(const RaceResumeSnapshot &) const = default;
};

// A history entry's label: "tie" or "DRAW" is a tie, the local key is this player, anything else ("TIE" in
// upper case and user ids included) the opponent.
QString raceHistoryLabel(const QString &entry, const QString &localKey);

// Reads the data of a "race:resume_state". Its round, time and positions must be JSON integers (12.5 is an
// error); a wrong type anywhere throws FormatException and nothing is read.
RaceResumeSnapshot readRaceResumeSnapshot(const QJsonObject &data, const std::optional<QString> &storedKey);
