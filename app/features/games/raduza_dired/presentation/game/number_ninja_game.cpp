/*
 * Runs one Number Ninja round. Each frame, the game loop calls update, which counts the clock
 * down, spawns expression blocks at the difficulty's rate, moves blocks and stars, and ages screen
 * shakes. Answers are checked only against the oldest block in m_falling. m_blocks holds every
 * block still on the playfield, including frozen and bursting ones. Every session change goes
 * through setSession, which folds a frame's changes into one sessionChanged. Events reach
 * listeners through the m_correct, m_wrong, m_missed, m_powerUp, m_fire and m_gameOver channels,
 * and only while the game is not disposed.
 */
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"

#include "app/core/utils/event_dispatch.h"
#include "app/features/games/raduza_dired/domain/services/answer_row_layout.h"
#include "app/features/games/raduza_dired/domain/services/difficulty_config.h"
#include "app/features/games/raduza_dired/domain/services/scoring_service.h"
#include "app/features/games/raduza_dired/presentation/game/block_label.h"
#include "app/platform/audio/audio_service.h"
#include "app/platform/preferences_store.h"
#include "app/platform/timer_factory.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
using namespace std::chrono_literals;
constexpr double kFastForwardStep = 0.016;
// A wrong answer's star flies this far sideways, away from the centre, to a point above the top of
// the view.
constexpr double kMissedStarDrift = 200;
constexpr double kMissedStarY = -100;
constexpr double kVolume = 0.5;
const QString musicFile = QStringLiteral("piano.mp3");
const QString hitFile = QStringLiteral("boom.mp3");
} // namespace

NumberNinjaGame::NumberNinjaGame(GameDifficulty difficulty, std::optional<std::int64_t> seed, Dependencies dependencies,
                                 QObject *parent)
    : QObject(parent), m_difficulty(difficulty), m_seed(seed), m_deps(std::move(dependencies)),
      m_session(GameSession::fresh(difficulty)), m_published(m_session)
{
    // The loop advances the game by each frame's dt through update. The loop is owned here, so the
    // captured this outlives its calls.
    m_loop = std::make_unique<GameLoop>(GameLoop::Dependencies{m_deps.timers, m_deps.clock, m_deps.lifecycle});
    m_loop->setUpdate([this](double dt) { update(dt); });
}

// Destruction goes through onRemove, which only marks the game disposed.
NumberNinjaGame::~NumberNinjaGame() { onRemove(); }

void NumberNinjaGame::onLoad()
{
    // The engine is built once, lazily: from the injected makeEngine when one is given, otherwise
    // as a MathEngine seeded with m_seed, which may be empty.
    if (!m_engine) {
        m_engine = m_deps.makeEngine ? m_deps.makeEngine(m_seed)
                                     : std::make_unique<MathEngine>(m_seed, m_deps.wallClock.get());
    }
    m_sfxEnabled = preference(QStringLiteral("sfx_enabled"));
    if (m_deps.audio) {
        m_deps.audio->setAssetPrefix(QStringLiteral("assets/sounds/"));
        m_deps.audio->initialiseMusic();
        // Music is stopped first, so playMusicIfEnabled alone decides whether it plays.
        m_deps.audio->stopMusic();
    }
    playMusicIfEnabled();
}

bool NumberNinjaGame::preference(const QString &key) const
{
    // Without a store every preference reads true, and so does a key that was never written.
    if (!m_deps.preferences)
        return true;
    return m_deps.preferences->getBool(key).value_or(true);
}

void NumberNinjaGame::playMusicIfEnabled()
{
    if (m_deps.audio && preference(QStringLiteral("bgm_enabled")))
        m_deps.audio->playMusicLoop(musicFile, kVolume);
}

void NumberNinjaGame::stopMusic()
{
    if (m_deps.audio)
        m_deps.audio->stopMusic();
}

void NumberNinjaGame::setSession(GameSession session)
{
    // After removal the session is frozen: there are no more changes and no notifications.
    if (m_disposed)
        return;
    m_session = std::move(session);
    // Later changes before the scheduled publish only overwrite m_session, and the single publish
    // carries the latest one.
    if (m_notifyScheduled)
        return;
    m_notifyScheduled = true;
    // Inside a frame the publish waits until the frame ends, so all of a frame's changes cause one
    // sessionChanged.
    if (m_loop->isInFrame()) {
        m_loop->addPostFrameCallback([this]() { publish(); });
    } else {
        // Outside a frame (a click, a host, a paused loop) nobody waits for a frame that may never come.
        QPointer<NumberNinjaGame> self(this);
        // The QPointer drops the publish if the game is destroyed before the event loop runs it.
        postToEventLoop([self]() {
            if (self)
                self->publish();
        });
    }
}

void NumberNinjaGame::publish()
{
    m_notifyScheduled = false;
    // The publish is skipped when the session equals the one last published, for example a change
    // undone before the publish.
    if (m_disposed || m_session == m_published)
        return;
    m_published = m_session;
    emit sessionChanged();
}

void NumberNinjaGame::update(double dt)
{
    // Nothing moves unless the run is playing.
    if (m_session.status != GameStatus::playing)
        return;
    m_elapsedTime += dt;
    setSession(m_session.copyWith({.timeLeft = m_session.timeLeft - dt}));
    // The rest of this frame still runs after endGame, but handleMiss charges nothing once the
    // status is gameOver.
    if (m_session.timeLeft <= 0)
        endGame();
    m_spawnTimer += dt;
    // The timer restarts at 0, so any time beyond the rate is dropped. The rate depends on the
    // difficulty and the current score.
    if (m_spawnTimer >= DifficultyConfig::getSpawnRate(m_difficulty, m_session.score, m_config)) {
        spawnExpression();
        m_spawnTimer = 0;
    }

    // Blocks: a landing or a finished burst takes the block off the playfield.
    const auto blocks = m_blocks;
    // The loop walks a copy, because handleMiss and removeBlock change m_blocks while it runs.
    for (const auto &block : blocks) {
        if (std::find(m_blocks.begin(), m_blocks.end(), block) == m_blocks.end())
            continue; // cleared by an earlier step of this frame
        switch (block->update(dt, m_viewSize)) {
        case FallingBlock::Outcome::none: break;
        case FallingBlock::Outcome::landed:
            handleMiss(block);
            removeBlock(block);
            break;
        case FallingBlock::Outcome::gone: removeBlock(block); break;
        }
    }
    // Stars: an arrival may clear the playfield or end nothing else.
    std::vector<NinjaStar> arrived;
    // Arrived stars are moved out in one pass and then handled in arrival order.
    for (auto it = m_stars.begin(); it != m_stars.end();) {
        if (it->update(dt)) {
            arrived.push_back(std::move(*it));
            it = m_stars.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto &star : arrived)
        onStarArrived(star);
    // A shake stays only while its update returns true.
    std::erase_if(m_shakes, [dt](ScreenShake &shake) { return !shake.update(dt); });
}

void NumberNinjaGame::spawnExpression()
{
    // A spawn before onLoad sets up the engine, and audio, on demand.
    if (!m_engine)
        onLoad();
    const MathExpression expression = m_engine->generateExpression(m_difficulty, m_level, m_elapsedTime);
    auto block = std::make_shared<FallingBlock>();
    block->expression = expression;
    block->fallDuration = DifficultyConfig::getFallTime(m_difficulty, m_session.score, m_config);
    // The block's own draws follow the expression's, from the same generator.
    RandomSource &random = m_engine->random();
    // The palette draw happens even for a power-up, whose colour overrides it, so the later draws
    // stay in step.
    const QColor palette = blockPaletteColour(static_cast<int>(random.nextInt(6)));
    block->blockColor = expression.isPowerUp ? powerUpBlockColour() : palette;
    block->depthColor = blockDepthColour(block->blockColor);
    block->randomFraction = random.nextDouble();
    block->updatePosition(0, m_viewSize);
    // The label is rendered once, with its ink rows found, so each frame only copies it.
    block->label = renderBlockLabel(expression.text, block->size);
    block->labelRows = labelInkRows(block->label);
    // m_falling is oldest first and holds only blocks still waiting for an answer.
    m_falling.push_back(block);
    m_blocks.push_back(block);
    // Choices always show the oldest falling block's, so a new block changes them only when it is
    // the only one falling.
    updateChoices();
}

void NumberNinjaGame::updateChoices()
{
    // With nothing falling, the previous choices stay shown.
    if (m_falling.empty())
        return;
    setSession(m_session.copyWith({.currentChoices = m_falling.front()->expression.choices}));
}

bool NumberNinjaGame::takesAnswers() const { return m_session.status == GameStatus::playing && !m_loop->isPaused(); }

bool NumberNinjaGame::handleAnswer(double value)
{
    // Answers are refused while paused, after the run, or with nothing falling, and return false
    // as a wrong answer does.
    if (!takesAnswers() || m_falling.empty())
        return false;
    const auto &oldest = m_falling.front();
    const auto &choices = oldest->expression.choices;
    const auto found = std::find(choices.begin(), choices.end(), value);
    // index is the tapped choice's slot, or -1 when the value is not among the choices; it only
    // places the star.
    const int index = found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
    if (value == oldest->expression.answer) {
        handleCorrect(index);
        return true;
    }
    handleWrong(index);
    return false;
}

void NumberNinjaGame::handleCorrect(int index)
{
    // Held by value, because the erase below would otherwise destroy what a reference points to.
    const std::shared_ptr<FallingBlock> oldest = m_falling.front();
    const MathExpression &expression = oldest->expression;
    // The reaction time, in game time since the spawn, feeds the points.
    const double reaction = m_elapsedTime - expression.spawnTime;
    const int points = ScoringService::calculatePoints(m_session.combo, m_session.isDoublePoints, reaction);
    bool isDouble = m_session.isDoublePoints;
    bool hasShield = m_session.hasShield;
    int bonus = 0;
    bool bomb = false;
    if (expression.isPowerUp && expression.powerUpType) {
        const PowerUpType type = *expression.powerUpType;
        if (!m_disposed)
            m_powerUp.add(GameEvent{.powerUp = type, .duration = ScoringService::kPowerUpSeconds});
        switch (type) {
        case PowerUpType::double_:
            isDouble = true;
            // Never cancelled: a second double within the 5 s ends with the first one's delay.
            m_deps.timers->singleShot(std::chrono::milliseconds(qRound64(ScoringService::kPowerUpSeconds * 1000)), this, [this]() {
                setSession(m_session.copyWith({.isDoublePoints = false}));
            });
            break;
        case PowerUpType::shield: hasShield = true; break;
        case PowerUpType::bomb:
            // The bonus counts every other falling block: with four falling it is three times
            // kBombBonusPerBlock.
            bonus = ScoringService::kBombBonusPerBlock * static_cast<int>(m_falling.size() - 1);
            bomb = true;
            break;
        // Freeze changes nothing here beyond its power-up event.
        case PowerUpType::freeze: break;
        }
    }
    // The points use the combo from before this answer.
    const int combo = m_session.combo + 1;
    setSession(m_session.copyWith(
        {.score = m_session.score + points + bonus, .combo = combo, .isDoublePoints = isDouble, .hasShield = hasShield}));
    if (!m_disposed)
        m_correct.add(GameEvent{.points = points + bonus, .combo = combo});

    // The answered block leaves m_falling at once but stays in m_blocks, frozen, until its burst
    // reports gone.
    m_falling.erase(m_falling.begin());
    oldest->freeze();
    // The other frozen blocks stay answerable until the bomb's star arrives and clears them.
    if (bomb) {
        for (const auto &block : m_falling)
            block->freeze();
    }
    // The row uses the answered block's choices, still current because updateChoices runs last.
    const AnswerRowLayout row{m_viewSize.width(), static_cast<int>(m_session.currentChoices.size())};
    NinjaStar star;
    star.startPosition = row.starStart(index, m_viewSize.height());
    star.targetPosition = oldest->centre();
    star.isHit = true;
    star.target = oldest;
    star.clearsAll = bomb;
    m_stars.push_back(std::move(star));
    updateChoices();
}

void NumberNinjaGame::handleWrong(int index)
{
    // A shield absorbs one wrong answer: no penalty, no event, no shake and no star.
    if (m_session.hasShield) {
        setSession(m_session.copyWith({.hasShield = false}));
        return;
    }
    // The score stops at 0: 3 points minus a larger penalty leaves 0.
    setSession(m_session.copyWith({.score = std::max(0, m_session.score - ScoringService::kWrongPenalty)}));
    if (!m_disposed)
        m_wrong.add(GameEvent{.points = -ScoringService::kWrongPenalty});
    m_shakes.push_back(ScreenShake{});
    const AnswerRowLayout row{m_viewSize.width(), static_cast<int>(m_session.currentChoices.size())};
    NinjaStar star;
    star.startPosition = row.starStart(index, m_viewSize.height());
    const double x = star.startPosition.x();
    // Stars right of centre fly further right, the others further left, up past the top.
    star.targetPosition = QPointF(x > m_viewSize.width() / 2 ? x + kMissedStarDrift : x - kMissedStarDrift, kMissedStarY);
    m_stars.push_back(std::move(star));
}

void NumberNinjaGame::handleMiss(const std::shared_ptr<FallingBlock> &block)
{
    // A block that was already answered or cleared is not in m_falling and costs nothing.
    const auto it = std::find(m_falling.begin(), m_falling.end(), block);
    if (it == m_falling.end())
        return;
    m_falling.erase(it);
    // A block landing in the frame the run ended costs nothing: the run is already over.
    if (m_session.status != GameStatus::playing) {
        updateChoices();
        return;
    }
    // The shield absorbs one landed block too, keeping the lives and the combo.
    if (m_session.hasShield) {
        setSession(m_session.copyWith({.hasShield = false}));
        updateChoices();
        return;
    }
    const int lives = m_session.lives - 1;
    setSession(m_session.copyWith({.combo = 0, .lives = lives}));
    if (!m_disposed)
        m_missed.add(GameEvent{.lives = lives});
    updateChoices();
    // The run ends when no lives are left.
    if (lives < 1)
        endGame();
}

void NumberNinjaGame::endGame()
{
    // A run ends once.
    if (m_session.status == GameStatus::gameOver)
        return;
    setSession(m_session.copyWith({.status = GameStatus::gameOver}));
    // The loop is paused here, and within this code only resetGame resumes it.
    m_loop->pause();
    if (!m_disposed)
        m_gameOver.add(NinjaGameResult{m_session.score, m_session.combo});
}

void NumberNinjaGame::onStarArrived(const NinjaStar &star)
{
    // Missed stars only fly off. Only a hitting star plays the sound, bursts its block and may
    // clear the field.
    if (!star.isHit)
        return;
    if (m_sfxEnabled && m_deps.audio && !m_disposed)
        m_deps.audio->playEffect(hitFile, kVolume);
    if (star.target) {
        star.target->triggerSuccess();
        if (!m_disposed)
            m_fire.add(star.target->centre());
    }
    // A bomb clears every block falling when its star arrives, including blocks spawned since the
    // answer.
    if (star.clearsAll)
        clearAllObjects();
}

void NumberNinjaGame::clearAllObjects()
{
    // m_falling is emptied first, so the updateChoices below keeps the last choices.
    const auto falling = std::move(m_falling);
    m_falling.clear();
    for (const auto &block : falling) {
        removeBlock(block);
        if (!m_disposed)
            m_fire.add(block->centre());
    }
    updateChoices();
}

void NumberNinjaGame::removeBlock(const std::shared_ptr<FallingBlock> &block) { std::erase(m_blocks, block); }

void NumberNinjaGame::resetGame()
{
    m_elapsedTime = 0;
    // A high start makes the first frame pass the spawn check for any rate below 999, so a block
    // appears at once.
    m_spawnTimer = 999;
    // A star still flying from the last run would otherwise strike the next run's first block.
    m_stars.clear();
    m_shakes.clear();
    setSession(GameSession::fresh(m_difficulty));
    m_loop->resume();
    updateChoices();
}

void NumberNinjaGame::fastForward(double seconds)
{
    // The condition is written this way so that NaN is rejected along with zero and negative
    // values.
    if (!(seconds > 0))
        return;
    // Fixed steps: one second runs 63 updates, covering 1.008 s.
    for (double passed = 0; passed < seconds; passed += kFastForwardStep)
        update(kFastForwardStep);
}

void NumberNinjaGame::onRemove()
{
    // Calling it again does nothing; it only sets the flag that silences events and session
    // changes.
    if (m_disposed)
        return;
    m_disposed = true;
}

QPointF NumberNinjaGame::shakeOffset() const
{
    // Active shakes add up, so overlapping wrong answers shake harder.
    QPointF offset;
    for (const auto &shake : m_shakes)
        offset += shake.offset();
    return offset;
}
