#pragma once

#include "app/core/domain/multiplayer/match_start_error.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/multiplayer_match.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_match_status.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/player_game_state.h"

#include <QString>

#include <optional>

// The duel as its controller holds it and its screen shows it.
struct NinjaMultiplayerData {
    static constexpr double kMatchSeconds = 60.0;
    static constexpr int kCountdownFrom = 3;

    NinjaMatchStatus status = NinjaMatchStatus::searching;
    // Present from the countdown on.
    std::optional<MultiplayerMatch> match;
    std::optional<PlayerGameState> playerState;
    // As last reported.
    std::optional<PlayerGameState> opponentState;
    // Seconds left, never below 0.
    double matchTimer = kMatchSeconds;
    // Each shown for 3 s.
    std::optional<QString> opponentGesture;
    std::optional<QString> playerGesture;
    int countdownSeconds = kCountdownFrom;
    bool opponentForfeited = false;
    // The learner left, or lost because the server refused to resume.
    bool playerForfeited = false;
    // The local connection dropped mid-match and is not yet restored.
    bool isReconnecting = false;
    bool isOpponentReconnecting = false;
    // The connection dropped before the start: the duel was abandoned.
    bool connectionLostError = false;
    // None for a draw or before the results.
    std::optional<QString> matchWinnerId;
    std::optional<MatchStartError> startError;

    // An absent field keeps its value, so the match, the tallies, the winner and the start error are never
    // cleared here; only the two gestures can be, by their flags (which win over a gesture given with them).
    struct Changes {
        std::optional<NinjaMatchStatus> status{};
        std::optional<MultiplayerMatch> match{};
        std::optional<PlayerGameState> playerState{};
        std::optional<PlayerGameState> opponentState{};
        std::optional<double> matchTimer{};
        std::optional<QString> opponentGesture{};
        std::optional<QString> playerGesture{};
        std::optional<int> countdownSeconds{};
        std::optional<bool> opponentForfeited{};
        std::optional<bool> playerForfeited{};
        std::optional<bool> isReconnecting{};
        std::optional<bool> isOpponentReconnecting{};
        std::optional<bool> connectionLostError{};
        std::optional<QString> matchWinnerId{};
        std::optional<MatchStartError> startError{};
        bool clearOpponentGesture = false;
        bool clearPlayerGesture = false;
    };
    NinjaMultiplayerData copyWith() const { return *this; }
    NinjaMultiplayerData copyWith(const Changes &changes) const
    {
        NinjaMultiplayerData copy = *this;
        if (changes.status)
            copy.status = *changes.status;
        if (changes.match)
            copy.match = changes.match;
        if (changes.playerState)
            copy.playerState = changes.playerState;
        if (changes.opponentState)
            copy.opponentState = changes.opponentState;
        if (changes.matchTimer)
            copy.matchTimer = *changes.matchTimer;
        if (changes.opponentGesture)
            copy.opponentGesture = changes.opponentGesture;
        if (changes.playerGesture)
            copy.playerGesture = changes.playerGesture;
        if (changes.countdownSeconds)
            copy.countdownSeconds = *changes.countdownSeconds;
        if (changes.opponentForfeited)
            copy.opponentForfeited = *changes.opponentForfeited;
        if (changes.playerForfeited)
            copy.playerForfeited = *changes.playerForfeited;
        if (changes.isReconnecting)
            copy.isReconnecting = *changes.isReconnecting;
        if (changes.isOpponentReconnecting)
            copy.isOpponentReconnecting = *changes.isOpponentReconnecting;
        if (changes.connectionLostError)
            copy.connectionLostError = *changes.connectionLostError;
        if (changes.matchWinnerId)
            copy.matchWinnerId = changes.matchWinnerId;
        if (changes.startError)
            copy.startError = changes.startError;
        if (changes.clearOpponentGesture)
            copy.opponentGesture.reset();
        if (changes.clearPlayerGesture)
            copy.playerGesture.reset();
        return copy;
    }

    bool operator==(const NinjaMultiplayerData &) const = default;
};

inline const NinjaMultiplayerData kInitialNinjaMultiplayerData{};
