#pragma once

#include "app/core/domain/multiplayer/match_start_error.h"
#include "app/features/games/maths_challenge/domain/models/math_problem.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The phase of a speed race, in the order a race passes through them. `feedback` is accepted by the race's
// event handling but never entered.
enum class RaceStatus { searching, countdown, playing, feedback, breather, results };

QString raceStatusName(RaceStatus status);
// "RaceStatus.playing"
QString raceStatusText(RaceStatus status);

// The whole state of one speed race as the race screens see it. Positions, the round clock, round ends and the
// match winner come from the server; the client keeps its answer lock, hints, gestures and the round tally.
struct RaceGameData {
    RaceStatus status = RaceStatus::searching;
    // The match id the server confirmed at the start.
    std::optional<QString> duelId;
    int currentRound = 1;
    // Track positions as the server reports them (drawn clamped; the number is kept as sent).
    int playerPosition = 0;
    int opponentPosition = 0;
    // Whole seconds left on the server's round clock.
    int matchTimer = 60;
    // One entry per decided round from this player's side: "YOU", "OPPONENT" or "TIE".
    QStringList roundWinners;
    std::optional<MathProblem> currentProblem;
    // The option submitted for the current problem ("" after a time-out); while set the answers are locked.
    std::optional<QString> selectedAnswer;
    int activeHintLevel = 0;
    // "wave" (or the text received) while a gesture bubble is shown.
    std::optional<QString> opponentGesture;
    std::optional<QString> playerGesture;
    int breatherTimer = 5;
    int countdownTimer = 3;
    bool opponentForfeited = false;
    // Lost by forfeit: the server refused to resume this player.
    bool playerForfeited = false;
    // The winner's user id from the server's results; none for a draw.
    std::optional<QString> matchWinnerId;
    bool isReconnecting = false;
    bool isOpponentReconnecting = false;
    // The connection went while the race was still being set up.
    bool connectionLostError = false;
    // This player's side in the server's per-player maps, "p1" or "p2".
    std::optional<QString> myPlayerKey;
    // Why the race failed to start or was ended by the server without a result.
    std::optional<MatchStartError> startError;
    QString opponentName = QStringLiteral("Opponent");

    // A field left out keeps its value. For the eight optional fields the outer optional says whether the field
    // is given at all, so `.matchWinnerId = std::optional<QString>{}` clears the winner.
    struct Changes {
        std::optional<RaceStatus> status{};
        std::optional<std::optional<QString>> duelId{};
        std::optional<int> currentRound{};
        std::optional<int> playerPosition{};
        std::optional<int> opponentPosition{};
        std::optional<int> matchTimer{};
        std::optional<QStringList> roundWinners{};
        std::optional<std::optional<MathProblem>> currentProblem{};
        std::optional<std::optional<QString>> selectedAnswer{};
        std::optional<int> activeHintLevel{};
        std::optional<std::optional<QString>> opponentGesture{};
        std::optional<std::optional<QString>> playerGesture{};
        std::optional<int> breatherTimer{};
        std::optional<int> countdownTimer{};
        std::optional<bool> opponentForfeited{};
        std::optional<bool> playerForfeited{};
        std::optional<std::optional<QString>> matchWinnerId{};
        std::optional<bool> isReconnecting{};
        std::optional<bool> isOpponentReconnecting{};
        std::optional<bool> connectionLostError{};
        std::optional<std::optional<QString>> myPlayerKey{};
        std::optional<std::optional<MatchStartError>> startError{};
        std::optional<QString> opponentName{};
    };
    RaceGameData copyWith(const Changes &changes) const;

    QString toText() const;

    bool operator==(const RaceGameData &) const = default;
};

size_t qHash(const RaceGameData &data, size_t seed = 0);

// One key per field; the status and the start error by their value's name, an absent value as null. A QJsonObject
// keeps its keys sorted; no reader depends on their order.
QJsonObject toJson(const RaceGameData &data);
