#pragma once

#include <QJsonValue>
#include <QString>

#include <expected>

// A racer's "race:submit_race_answer" as the server reads it. The sender is the connection's learner; the
// frame names no player.
struct RaceAnswer {
    QString matchId;
    QString problemId;
    QString chosenAnswer; // empty when the racer's question clock ran out
    qint64 timeTakenMs = 0;
    int hintsUsed = 0;
};

// The frame's data: an object with a non-empty match id and problem id, the chosen answer as text, a whole
// time of 0 or more and 0 to 3 hints. Anything else is refused with the reason (never the frame's text).
std::expected<RaceAnswer, QString> readRaceAnswer(const QJsonValue &data);
