#pragma once

#include "app/core/utils/subscription.h"
#include "app/features/games/raduza_dired/domain/models/game_event.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/player_game_state.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class NumberNinjaGame;
struct GameSession;

// The game the duel's screen runs, as the duel drives it: its session follows the match (ready, playing on the
// match's time, over, the figures a resume gives) and its answers reach the duel. The screen owns the game;
// this only follows it.
class DuelGameLink {
public:
    struct Handlers {
        std::function<void(const GameEvent &)> correct;
        std::function<void(const GameEvent &)> wrong;
        std::function<void(const GameEvent &)> missed;
        std::function<void(const GameEvent &)> powerUp;
        std::function<void()> over;
    };

    // Follows `game` (none: lets the last one go); it plays on `timeLeft` when given, else waits ready.
    void bind(NumberNinjaGame *game, std::optional<double> timeLeft, Handlers handlers);
    void release();
    NumberNinjaGame *game() const { return m_game; }
    // The game's lives as it ended; 0 without a game.
    int lives() const;

    void play(double timeLeft);
    void stop();
    void pause();
    // After a resume: the game's loop runs on while time is left, and the tally's figures replace its own; play
    // goes on, on the match's time, only while lives remain.
    void resume(const std::optional<PlayerGameState> &tally, double timeLeft);

private:
    void change(const std::function<GameSession(const GameSession &)> &edit);

    QPointer<NumberNinjaGame> m_game;
    std::vector<Subscription> m_subscriptions;
};
