#pragma once

#include <QString>

#include <optional>

// How a two-player match came out for the local learner, from the server's winner and the two counts that
// decide it (scores in a duel, round wins in a race).
struct MatchOutcome {
    bool won = false;
    bool draw = false;

    // A named winner decides alone; without one the opponent's forfeit is a win, else the counts decide.
    static MatchOutcome decide(const std::optional<QString> &winnerId, const std::optional<QString> &localId,
                               bool opponentForfeited, int myCount, int theirCount)
    {
        if (winnerId)
            return {.won = localId && *winnerId == *localId, .draw = false};
        if (opponentForfeited)
            return {.won = true, .draw = false};
        return {.won = myCount > theirCount, .draw = myCount == theirCount};
    }

    bool operator==(const MatchOutcome &) const = default;
};
