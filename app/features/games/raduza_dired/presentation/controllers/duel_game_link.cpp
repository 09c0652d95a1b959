/*
 * Lets the duel drive a bound NumberNinjaGame. Every session edit goes through change(), which
 * reads the game's current session, edits it and writes it back, and does nothing when no game is
 * bound. bind subscribes the duel's handlers to the game's answer and game-over streams and keeps
 * those subscriptions until the next bind or a release. m_game is a QPointer, so a game the screen
 * has destroyed reads as null here.
 */
#include "app/features/games/raduza_dired/presentation/controllers/duel_game_link.h"

#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"

void DuelGameLink::bind(NumberNinjaGame *game, std::optional<double> timeLeft, Handlers handlers)
{
    m_game = game;
    // The previous game's subscriptions are dropped first, even when game is null, so a rebind
    // never leaves old handlers attached.
    m_subscriptions.clear();
    if (!game)
        return;
    // A match that is already playing starts the game on the match's time; otherwise the game
    // waits in ready.
    if (timeLeft)
        play(*timeLeft);
    else
        change([](const GameSession &s) { return s.copyWith({.status = GameStatus::ready}); });
    m_subscriptions.push_back(game->onCorrectAnswer().listen(std::move(handlers.correct)));
    m_subscriptions.push_back(game->onWrongAnswer().listen(std::move(handlers.wrong)));
    m_subscriptions.push_back(game->onMissedAnswer().listen(std::move(handlers.missed)));
    m_subscriptions.push_back(game->onPowerUpActivated().listen(std::move(handlers.powerUp)));
    // The game's result is discarded; the duel reads the lives through lives() instead.
    m_subscriptions.push_back(game->onGameOver().listen([over = std::move(handlers.over)](const NinjaGameResult &) { over(); }));
}

void DuelGameLink::release()
{
    m_game = nullptr;
    m_subscriptions.clear();
}

int DuelGameLink::lives() const
{
    return m_game ? m_game->session().lives : 0;
}

void DuelGameLink::change(const std::function<GameSession(const GameSession &)> &edit)
{
    if (m_game)
        m_game->setSession(edit(m_game->session()));
}

void DuelGameLink::play(double timeLeft)
{
    // The match clock ends play: the game's own timer starts from the match's time.
    change([timeLeft](const GameSession &s) { return s.copyWith({.timeLeft = timeLeft, .status = GameStatus::playing}); });
}

void DuelGameLink::stop()
{
    change([](const GameSession &s) { return s.copyWith({.status = GameStatus::gameOver}); });
}

void DuelGameLink::pause()
{
    if (m_game)
        m_game->loop().pause();
}

void DuelGameLink::resume(const std::optional<PlayerGameState> &tally, double timeLeft)
{
    // With no time left the loop stays paused; without a tally the loop is the only thing touched.
    if (m_game && timeLeft > 0)
        m_game->loop().resume();
    if (!tally)
        return;
    change([tally = *tally, timeLeft](const GameSession &s) {
        GameSession next = s.copyWith({.score = tally.score, .combo = tally.comboMultiplier, .lives = tally.livesRemaining});
        // With no lives or no time, the figures are still replaced, but the status is left as the
        // game had it.
        if (tally.livesRemaining > 0 && timeLeft > 0)
            next = next.copyWith({.timeLeft = timeLeft, .status = GameStatus::playing});
        return next;
    });
}
