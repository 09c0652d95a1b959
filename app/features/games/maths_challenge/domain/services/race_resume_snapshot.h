#pragma once

#include "app/features/games/maths_challenge/domain/models/math_problem.h"
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"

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

// The race as the snapshot leaves it: its rounds, problem (unanswered), round, clock and positions; in a round
// it counts down to play again, between rounds it plays on. Not reconnecting any more.
RaceGameData resumedRace(RaceGameData race, const RaceResumeSnapshot &snapshot);

// What the start handshake's answer gives the race: the confirmed id (matchId, else duelId, else the id asked
// for), this player's key, the first problem and the opponent's name ("Opponent" when absent). A field of the
// wrong type throws.
struct RaceStart {
    QString raceId;
    std::optional<QString> playerKey;
    std::optional<MathProblem> initialProblem;
    QString opponentName;
};
RaceStart readRaceStart(const QJsonObject &payload, const QString &askedId);
