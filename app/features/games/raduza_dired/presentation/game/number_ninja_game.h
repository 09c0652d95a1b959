#pragma once

#include "app/core/domain/questions/player_level.h"
#include "app/core/utils/stream.h"
#include "app/features/games/raduza_dired/domain/models/falling_block.h"
#include "app/features/games/raduza_dired/domain/models/game_event.h"
#include "app/features/games/raduza_dired/domain/models/game_session.h"
#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"
#include "app/features/games/raduza_dired/domain/models/ninja_star.h"
#include "app/features/games/raduza_dired/domain/models/screen_shake.h"
#include "app/features/games/raduza_dired/domain/services/math_engine.h"
#include "app/platform/game/game_loop.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppClock;
class AppLifecycle;
class AudioService;
class PreferencesStore;
class TimerFactory;
class WallClock;

// What a run reports when it ends.
struct NinjaGameResult {
    std::optional<int> finalScore;
    std::optional<int> maxCombo;

    bool operator==(const NinjaGameResult &) const = default;
};

// The Raduza Dired game: blocks carrying expressions fall, the player answers the oldest one. It keeps the
// run's session, scores answers and power-ups, ends the run when time or lives run out and reports through
// the published session and six event streams. Hosts decide the countdown, progress and networking.
class NumberNinjaGame final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<AppClock> clock;
        // Seeds a solo game's questions.
        std::shared_ptr<WallClock> wallClock;
        std::shared_ptr<AudioService> audio;
        // Audio preferences; none counts as both on.
        std::shared_ptr<PreferencesStore> preferences;
        // The window's state, which pauses the loop while hidden; none: never.
        std::shared_ptr<AppLifecycle> lifecycle;
        // Makes the question engine from the seed; none: the ordinary engine.
        std::function<std::unique_ptr<MathEngine>(std::optional<std::int64_t>)> makeEngine;
    };

    NumberNinjaGame(GameDifficulty difficulty, std::optional<std::int64_t> seed, Dependencies dependencies,
                    QObject *parent = nullptr);
    ~NumberNinjaGame() override;

    // Once, before the first frame: the question engine, the audio preferences and the music.
    void onLoad();
    // One frame of `dt` seconds of the loop.
    void update(double dt);
    // True when `value` answers the oldest block. Answers count only while takesAnswers().
    bool handleAnswer(double value);
    // A run being played whose loop runs: a paused game (a question over it, a duel's clock at 0) takes none.
    bool takesAnswers() const;
    // A fresh ready run; the loop runs again. Blocks stay until clearAllObjects.
    void resetGame();
    // Every falling block bursts (a fire effect each) and goes.
    void clearAllObjects();
    // Runs 0.016 s frames until `seconds` have passed (catching up a hidden window).
    void fastForward(double seconds);
    // The game leaves the view: later session changes are ignored, the streams are closed.
    void onRemove();

    GameLoop &loop() { return *m_loop; }

    std::optional<PlayerLevel> level() const { return m_level; }
    void setLevel(std::optional<PlayerLevel> level) { m_level = level; }
    const NinjaGameConfig &config() const { return m_config; }
    void setConfig(const NinjaGameConfig &config) { m_config = config; }

    const GameSession &session() const { return m_session; }
    // Published at the end of the frame under way, or on the next event-loop turn outside a frame.
    void setSession(GameSession session);
    // What observers last saw; sessionChanged announces each new one.
    const GameSession &publishedSession() const { return m_published; }

    // The playfield in design units; positions and the answer row follow it.
    void setViewSize(QSizeF size) { m_viewSize = size; }
    QSizeF viewSize() const { return m_viewSize; }

    // Every block on the playfield (falling, frozen or bursting), for painting.
    const std::vector<std::shared_ptr<FallingBlock>> &blocks() const { return m_blocks; }
    // The blocks still to answer, oldest first.
    const std::vector<std::shared_ptr<FallingBlock>> &fallingBlocks() const { return m_falling; }
    const std::vector<NinjaStar> &stars() const { return m_stars; }
    QPointF shakeOffset() const;
    double elapsedTime() const { return m_elapsedTime; }
    bool sfxEnabled() const { return m_sfxEnabled; }
    bool isDisposed() const { return m_disposed; }

    // Music of the game: the looping piano when the music preference is on; and stopping it.
    void playMusicIfEnabled();
    void stopMusic();

    const Stream<GameEvent> &onCorrectAnswer() const { return m_correct; }
    const Stream<GameEvent> &onWrongAnswer() const { return m_wrong; }
    const Stream<GameEvent> &onMissedAnswer() const { return m_missed; }
    const Stream<GameEvent> &onPowerUpActivated() const { return m_powerUp; }
    const Stream<NinjaGameResult> &onGameOver() const { return m_gameOver; }
    const Stream<QPointF> &onFireEffect() const { return m_fire; }

signals:
    void sessionChanged();

private:
    void spawnExpression();
    void updateChoices();
    void handleCorrect(int index);
    void handleWrong(int index);
    void handleMiss(const std::shared_ptr<FallingBlock> &block);
    void endGame();
    void onStarArrived(const NinjaStar &star);
    void publish();
    void removeBlock(const std::shared_ptr<FallingBlock> &block);
    bool preference(const QString &key) const;

    GameDifficulty m_difficulty;
    std::optional<std::int64_t> m_seed;
    Dependencies m_deps;
    std::unique_ptr<GameLoop> m_loop;
    std::unique_ptr<MathEngine> m_engine;
    std::optional<PlayerLevel> m_level;
    NinjaGameConfig m_config;
    GameSession m_session;
    GameSession m_published;
    QSizeF m_viewSize{700, 768};
    std::vector<std::shared_ptr<FallingBlock>> m_blocks;
    std::vector<std::shared_ptr<FallingBlock>> m_falling;
    std::vector<NinjaStar> m_stars;
    std::vector<ScreenShake> m_shakes;
    double m_elapsedTime = 0;
    double m_spawnTimer = 999;
    bool m_sfxEnabled = true;
    bool m_disposed = false;
    bool m_notifyScheduled = false;

    Stream<GameEvent> m_correct;
    Stream<GameEvent> m_wrong;
    Stream<GameEvent> m_missed;
    Stream<GameEvent> m_powerUp;
    Stream<NinjaGameResult> m_gameOver;
    Stream<QPointF> m_fire;
};
