#pragma once

#include <QJsonObject>
#include <QString>

#include <variant>

// What the race's messages become once they are read (the wire is the maths repository's). The three events
// that carry `data` hold the server's object as received; the rules read "nextProblem", "isCorrect" and
// "winnerId" from it.

// Whole seconds left on the server's round clock.
struct RoundTimerTickEvent {
    int secondsLeft = 0;
    bool operator==(const RoundTimerTickEvent &) const = default;
};

// The track positions of the two sides, by the server's keys.
struct PlayerPositionsEvent {
    int p1 = 0;
    int p2 = 0;
    bool operator==(const PlayerPositionsEvent &) const = default;
};

// The round's winner as the server names it (a user id or a side key); "TIE" when it names none.
struct RoundEndedEvent {
    QString roundWinner;
    bool operator==(const RoundEndedEvent &) const = default;
};

struct AnswerResultEvent {
    QJsonObject data;
    bool operator==(const AnswerResultEvent &) const = default;
};

struct NextRoundStartedEvent {
    QJsonObject data;
    bool operator==(const NextRoundStartedEvent &) const = default;
};

struct MatchResultsEvent {
    QJsonObject data;
    bool operator==(const MatchResultsEvent &) const = default;
};

using SpeedRaceEvent = std::variant<RoundTimerTickEvent, PlayerPositionsEvent, RoundEndedEvent, AnswerResultEvent,
                                    NextRoundStartedEvent, MatchResultsEvent>;
