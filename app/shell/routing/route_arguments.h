#pragma once

#include "app/core/domain/question_topic.h"
#include "app/shared/routing/route_match.h"
#include "app/features/games/raduza_dired/domain/models/game_difficulty.h"
#include "app/features/global_players/domain/models/global_player.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The arguments each route hands its screen, read from the query and the extra map. A value of the wrong
// type counts as absent.

struct LoginArgs {
    bool openOnSchoolTab = false;
    bool operator==(const LoginArgs &) const = default;
};
struct RegisterAvatarArgs {
    bool isEditing = false;
    bool operator==(const RegisterAvatarArgs &) const = default;
};
struct GlobalPlayersArgs {
    std::optional<QString> gameType;
    bool operator==(const GlobalPlayersArgs &) const = default;
};
struct NinjaSoloArgs {
    GameDifficulty difficulty = GameDifficulty::medium;
    bool operator==(const NinjaSoloArgs &) const = default;
};
// The two-player games (Raduza Dired duel, speed race).
struct MatchArgs {
    std::optional<qint64> seed;
    QString matchId;
    std::optional<QString> opponentName;
    bool operator==(const MatchArgs &) const = default;
};
struct ZunoPlayArgs {
    int level = 1;
    bool operator==(const ZunoPlayArgs &) const = default;
};
struct MathsSoloArgs {
    int difficultyStep = 2;
    QuestionTopic topic = QuestionTopic::arithmetic;
    bool operator==(const MathsSoloArgs &) const = default;
};
struct WaitingRoomArgs {
    GlobalPlayer opponent;
    std::optional<QDateTime> startTime;
    std::optional<QString> challengeId;
    bool operator==(const WaitingRoomArgs &) const = default;
};
struct MatchFoundArgs {
    GlobalPlayer opponent;
    QString gameType = QStringLiteral("speed_race");
    std::optional<qint64> seed;
    std::optional<QString> matchId;
    bool operator==(const MatchFoundArgs &) const = default;
};

namespace route_args {

RegisterAvatarArgs registerAvatar(const RouteMatch &match);
GlobalPlayersArgs globalPlayers(const RouteMatch &match);
NinjaSoloArgs ninjaSolo(const RouteMatch &match);
// None without a text "matchId" (the route then redirects to its game's hub).
std::optional<MatchArgs> match(const RouteMatch &match);
ZunoPlayArgs zunoPlay(const RouteMatch &match);
MathsSoloArgs mathsSolo(const RouteMatch &match);
// None without a GlobalPlayer "opponent" (the route then shows the not-found page).
std::optional<WaitingRoomArgs> waitingRoom(const RouteMatch &match);
std::optional<MatchFoundArgs> matchFound(const RouteMatch &match);

} // namespace route_args
