/*
 * These tests drive NumberNinjaGame through a fixture that builds it on fake time, a steered
 * random source, recorded audio and a preferences file in a temporary directory. The fixture then
 * steps its loop by hand at 60 frames a second. Tests set the session directly with copyWith, step
 * frames or advance the fake clock, and check the session, the blocks, the stars and the events
 * gathered from the game's streams. FakeTime::flush runs queued work, so tests call it before
 * reading gathered events or published state.
 */
#include "app/features/games/raduza_dired/domain/services/answer_row_layout.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/core/services/audio_settings_notifier.h"
#include "app/platform/preferences_store.h"
#include "tests/raduza_dired/steered_random.h"
#include "tests/support/fake_time.h"
#include "tests/support/recording_audio.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// One frame at 60 Hz; seconds() rounds to whole frames, so seconds(0.55) is lround(33.0) = 33
// frames and seconds(7.1) is 426.
constexpr double kFrame = 1.0 / 60.0;
// The view width feeds AnswerRowLayout and block placement: a block at fraction 0.5 lands at x =
// 20 + (700 - 130 - 40) * 0.5 = 285.
const QSizeF kView(700, 768);

class NumberNinjaGameTest : public ::testing::Test {
protected:
    // A game on fake time, seeded questions, recorded audio; `steered` decides power-ups.
    void make(GameDifficulty difficulty = GameDifficulty::easy, NinjaGameConfig config = {})
    {
        NumberNinjaGame::Dependencies deps;
        deps.timers = time;
        deps.clock = time;
        deps.wallClock = time;
        deps.audio = audio;
        deps.preferences = preferences;
        // The seed argument is ignored. The engine owns the SteeredRandom and `steered` only
        // borrows it, so it is valid while this game lives and is replaced by each make().
        deps.makeEngine = [this](std::optional<std::int64_t>) {
            auto random = std::make_unique<SteeredRandom>(7);
            steered = random.get();
            return std::make_unique<MathEngine>(std::move(random));
        };
        game = std::make_unique<NumberNinjaGame>(difficulty, std::nullopt, deps);
        game->setViewSize(kView);
        game->setConfig(config);
        game->onLoad();
        // Forcing `playing` here makes the first stepped frame spawn a block at once; the flush
        // delivers anything queued by load and this change.
        game->setSession(game->session().copyWith({.status = GameStatus::playing}));
        FakeTime::flush();
    }
    // Blocks every half second that fall for half a minute: several on the field at once.
    static NinjaGameConfig crowded()
    {
        // Easy and minimum values are set alike, so blocks come every half second and take 30 s to
        // fall. Tests force a landing by setting a block's elapsed to 30.
        NinjaGameConfig c;
        c.spawnRateEasy = 0.5;
        c.minSpawnRate = 0.5;
        c.fallTimeEasy = 30;
        c.minFallTime = 30;
        return c;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            game->loop().step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    // Reads the oldest falling block, so at least one must be falling.
    double correctAnswer() const { return game->fallingBlocks().front()->expression.answer; }
    // Returns the first choice that differs from the answer; if every choice equals the answer,
    // answer + 1000 is used so the result is still wrong.
    double wrongAnswer() const
    {
        const auto &e = game->fallingBlocks().front()->expression;
        for (double c : e.choices)
            if (c != e.answer)
                return c;
        return e.answer + 1000;
    }
    template <typename T>
    static Subscription collect(const Stream<T> &stream, QList<T> &into)
    {
        // The lambda holds `into` by reference, so the list must outlive the returned
        // Subscription, and the Subscription must be kept for events to arrive.
        return stream.listen([&into](const T &v) { into << v; });
    }

    // Declared before `preferences` so the directory exists when the store's path is built, since
    // members are initialised in declaration order.
    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<PreferencesStore> preferences =
        std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    // Null until make() calls the engine factory; tests queue power-ups only after make().
    SteeredRandom *steered = nullptr;
    std::unique_ptr<NumberNinjaGame> game;
};

} // namespace

// Each case builds a fresh game, spawns a block if wanted, then overrides the status. The answer
// must be refused with session, blocks and stars unchanged; 3 is just some value for the case with
// no block.
TEST_F(NumberNinjaGameTest, AnswersOutsideARunOrWithoutABlockChangeNothing)
{
    struct Case {
        const char *name;
        GameStatus status;
        bool withBlock;
    };
    for (const Case &c : {Case{"ready", GameStatus::ready, true}, Case{"gameOver", GameStatus::gameOver, true},
                          Case{"no block", GameStatus::playing, false}}) {
        SCOPED_TRACE(c.name);
        make();
        if (c.withBlock)
            frames(1);
        game->setSession(game->session().copyWith({.status = c.status}));
        FakeTime::flush();
        const GameSession before = game->session();
        const auto blocks = game->fallingBlocks().size();
        const double value = c.withBlock ? correctAnswer() : 3;
        EXPECT_FALSE(game->handleAnswer(value));
        EXPECT_EQ(game->session(), before);
        EXPECT_EQ(game->fallingBlocks().size(), blocks);
        EXPECT_TRUE(game->stars().empty());
    }
}

TEST_F(NumberNinjaGameTest, CorrectAndWrongAnswersScoreAndThrowStars)
{
    make();
    QList<GameEvent> correct, wrong;
    auto s1 = collect(game->onCorrectAnswer(), correct);
    auto s2 = collect(game->onWrongAnswer(), wrong);
    frames(1);
    ASSERT_EQ(game->fallingBlocks().size(), 1u);
    const auto block = game->fallingBlocks().front();
    const int n = static_cast<int>(game->session().currentChoices.size());
    const AnswerRowLayout row{kView.width(), n};

    // A value that is no choice at all: wrong, and the star leaves one slot left of the first button.
    EXPECT_FALSE(game->handleAnswer(-12345));
    ASSERT_EQ(game->stars().size(), 1u);
    EXPECT_NEAR(game->stars()[0].startPosition.x(), row.slotCentreX(0) - row.slotWidth(), 1e-9);
    EXPECT_DOUBLE_EQ(game->stars()[0].startPosition.y(), kView.height() - 80);
    EXPECT_FALSE(game->stars()[0].isHit);
    EXPECT_EQ(game->session().score, 0); // never below 0
    EXPECT_EQ(game->fallingBlocks().size(), 1u);

    // A correct answer within a second: 2 + 10 points; the star flies from its button to the block's centre.
    const int index = static_cast<int>(game->session().currentChoices.indexOf(block->expression.answer));
    EXPECT_TRUE(game->handleAnswer(block->expression.answer));
    EXPECT_EQ(game->session().score, 12);
    EXPECT_EQ(game->session().combo, 1);
    EXPECT_TRUE(game->fallingBlocks().empty());
    EXPECT_TRUE(block->isFrozen);
    ASSERT_EQ(game->stars().size(), 2u);
    EXPECT_DOUBLE_EQ(game->stars()[1].startPosition.x(), row.slotCentreX(index));
    EXPECT_EQ(game->stars()[1].targetPosition, block->centre());

    // A wrong answer costs 2 but keeps the combo; the event says -2 even when less was taken.
    frames(7 * 60);
    ASSERT_EQ(game->fallingBlocks().size(), 1u);
    EXPECT_FALSE(game->handleAnswer(wrongAnswer()));
    EXPECT_EQ(game->session().score, 10);
    EXPECT_EQ(game->session().combo, 1);
    FakeTime::flush();
    ASSERT_EQ(correct.size(), 1);
    EXPECT_EQ(correct[0], (GameEvent{.points = 12, .combo = 1}));
    // Two wrong events: the first, at score 0, still reports -2.
    ASSERT_EQ(wrong.size(), 2);
    EXPECT_EQ(wrong[0], GameEvent{.points = -2});
    frames(1);
    EXPECT_GT(game->shakeOffset().x(), 0); // shaking after the wrong answer
}

TEST_F(NumberNinjaGameTest, ShieldTakesOneWrongAnswerOrOneLandingAndNeverStacks)
{
    for (const bool landing : {false, true}) {
        SCOPED_TRACE(landing ? "landing" : "wrong answer");
        make(GameDifficulty::easy, crowded());
        QList<GameEvent> wrong, missed;
        auto s1 = collect(game->onWrongAnswer(), wrong);
        auto s2 = collect(game->onMissedAnswer(), missed);
        // Two shield blocks: one at the first frame, the next 0.5 s later, reached by the 0.55 s
        // step.
        steered->queuePowerUp(PowerUpType::shield);
        steered->queuePowerUp(PowerUpType::shield);
        frames(1);
        seconds(0.55); // the second shield block
        ASSERT_TRUE(game->handleAnswer(correctAnswer()));
        // Answering the second shield while one is held must not give two.
        ASSERT_TRUE(game->handleAnswer(correctAnswer()));
        EXPECT_TRUE(game->session().hasShield);
        seconds(0.55);
        ASSERT_FALSE(game->fallingBlocks().empty());
        // Snapshot after the first shield is taken, to show the absorbed hit changes score, lives
        // and combo not at all.
        const GameSession shielded = game->session();
        if (landing) {
            // 30 equals the crowded fall time, so the block lands in the next frame.
            game->fallingBlocks().front()->elapsed = 30;
            frames(1);
        } else {
            EXPECT_FALSE(game->handleAnswer(wrongAnswer()));
        }
        EXPECT_FALSE(game->session().hasShield);
        EXPECT_EQ(game->session().score, shielded.score);
        EXPECT_EQ(game->session().lives, 3);
        EXPECT_EQ(game->session().combo, shielded.combo);
        // The second hit of either kind counts: one shield, not two.
        seconds(0.55);
        ASSERT_FALSE(game->fallingBlocks().empty());
        if (landing) {
            game->fallingBlocks().front()->elapsed = 30;
            frames(1);
            EXPECT_EQ(game->session().lives, 2);
            EXPECT_EQ(game->session().combo, 0);
        } else {
            EXPECT_FALSE(game->handleAnswer(wrongAnswer()));
            EXPECT_EQ(game->session().score, shielded.score - 2);
        }
        FakeTime::flush();
        // Only the second hit raises an event; the absorbed one raises neither a wrong nor a
        // missed event.
        EXPECT_EQ(wrong.size() + missed.size(), 1);
    }
}

TEST_F(NumberNinjaGameTest, BombWithFourBlocksAddsNinetyAndBurstsTheRestWhenItsStarLands)
{
    make(GameDifficulty::easy, crowded());
    QList<QPointF> fires;
    auto s = collect(game->onFireEffect(), fires);
    steered->queuePowerUp(PowerUpType::bomb);
    frames(1);
    // Blocks spawn at 0, 0.5, 1.0 and 1.5 s, so after 1.6 s four are falling, the bomb block
    // first.
    seconds(1.6);
    ASSERT_EQ(game->fallingBlocks().size(), 4u);
    const auto others = std::vector(game->fallingBlocks().begin() + 1, game->fallingBlocks().end());
    ASSERT_TRUE(game->handleAnswer(correctAnswer()));
    // The speed part is 5 instead of 10 because the answer comes 1.6 s after the spawn, and the
    // bomb adds 90 with three other blocks on the field.
    EXPECT_EQ(game->session().score, 2 + 5 + 90); // answered after 1.6 s
    for (const auto &b : others)
        EXPECT_TRUE(b->isFrozen);
    // The bomb block leaves at once, but the other three only freeze; they burst when the star
    // lands within the next 0.2 s.
    EXPECT_EQ(game->fallingBlocks().size(), 3u); // until the star lands
    seconds(0.2);
    EXPECT_TRUE(game->fallingBlocks().empty());
    FakeTime::flush();
    EXPECT_EQ(fires.size(), 4); // the bomb block and the three others
    for (const auto &b : others)
        EXPECT_TRUE(std::find(game->blocks().begin(), game->blocks().end(), b) == game->blocks().end());
}

TEST_F(NumberNinjaGameTest, DoublePointsStartWithTheNextAnswerAndEndFiveSecondsAfterTheFirst)
{
    make(GameDifficulty::easy, crowded());
    // Blocks spawn at 0, 0.5 and 1.0 s as double, plain, double; each is answered in turn as it
    // becomes the oldest.
    steered->queuePowerUp(PowerUpType::double_);
    steered->queuePlain();
    steered->queuePowerUp(PowerUpType::double_);
    frames(1);
    ASSERT_TRUE(game->handleAnswer(correctAnswer()));
    EXPECT_EQ(game->session().score, 12); // that answer is normal
    EXPECT_TRUE(game->session().isDoublePoints);
    seconds(0.55);
    ASSERT_TRUE(game->handleAnswer(correctAnswer()));
    EXPECT_EQ(game->session().score, 12 + 24); // combo 1: 2 + 10, doubled
    // Only the fake clock moves here, with no frames, so the double-points delay runs while no
    // block falls.
    time->advance(3s);
    seconds(0.55);
    ASSERT_TRUE(game->handleAnswer(correctAnswer())); // a second double within the five seconds
    // The second double started 3 s later, but the first one's 5 s delay ends the state anyway.
    time->advance(2s); // five seconds after the first: the first delay ends both
    FakeTime::flush();
    EXPECT_FALSE(game->session().isDoublePoints);
}

TEST_F(NumberNinjaGameTest, ARunEndsOnceAlsoWhenABlockLandsInItsLastFrame)
{
    // With 1 and 3 lives alike, the time running out and a landing fall in the same frame, and the
    // run must still end exactly once.
    for (const int lives : {1, 3}) {
        SCOPED_TRACE(lives);
        make();
        QList<NinjaGameResult> overs;
        QList<GameEvent> missed;
        auto s1 = collect(game->onGameOver(), overs);
        auto s2 = collect(game->onMissedAnswer(), missed);
        frames(1);
        ASSERT_TRUE(game->handleAnswer(correctAnswer()));
        // 7.1 s passes the 7 s easy interval, so one new block is falling.
        seconds(7.1);
        ASSERT_EQ(game->fallingBlocks().size(), 1u);
        // Half a frame left, so the next step uses up the time.
        game->setSession(game->session().copyWith({.lives = lives, .timeLeft = kFrame / 2}));
        // 9 s is the easy fall time, so this block lands in that same step. No life is taken and
        // no missed event is raised.
        game->fallingBlocks().front()->elapsed = 9; // lands in this frame
        frames(1);
        FakeTime::flush();
        EXPECT_EQ(game->session().status, GameStatus::gameOver);
        EXPECT_TRUE(game->loop().isPaused());
        EXPECT_EQ(game->session().lives, lives);
        ASSERT_EQ(overs.size(), 1);
        // The result holds the score and combo from the one correct answer, 12 and 1.
        EXPECT_EQ(overs[0], (NinjaGameResult{12, 1}));
        EXPECT_TRUE(missed.isEmpty());
        // Nothing moves once the run is over.
        const QPointF where = game->blocks().empty() ? QPointF() : game->blocks().front()->position;
        // The loop is paused at game over, so sixty more frames must leave any remaining block
        // where it was.
        frames(60);
        if (!game->blocks().empty()) {
            EXPECT_EQ(game->blocks().front()->position, where);
        }
    }
}

TEST_F(NumberNinjaGameTest, LosingTheLastLifeEndsTheRunWithTheComboAtThatMoment)
{
    make(GameDifficulty::easy, crowded());
    QList<NinjaGameResult> overs;
    auto s = collect(game->onGameOver(), overs);
    frames(1);
    // One life left and a forced landing: the run ends with lives 0 and the combo of that moment,
    // which is 0 with nothing answered.
    game->setSession(game->session().copyWith({.lives = 1}));
    game->fallingBlocks().front()->elapsed = 30;
    frames(1);
    FakeTime::flush();
    ASSERT_EQ(overs.size(), 1);
    EXPECT_EQ(overs[0], (NinjaGameResult{0, 0}));
    EXPECT_EQ(game->session().lives, 0);
}

TEST_F(NumberNinjaGameTest, SpawnIntervalsAndFallTimesFollowTheDifficulty)
{
    struct Case {
        GameDifficulty difficulty;
        double interval;
        double fall;
    };
    // Spawn interval and fall time in seconds per difficulty; easy is 7 and 9, so 420 and 540
    // frames.
    for (const Case &c : {Case{GameDifficulty::easy, 7, 9}, Case{GameDifficulty::medium, 4, 6.5},
                          Case{GameDifficulty::hard, 3, 4}}) {
        SCOPED_TRACE(gameDifficultyName(c.difficulty).toStdString());
        make(c.difficulty);
        QList<GameEvent> missed;
        auto s = collect(game->onMissedAnswer(), missed);
        frames(1); // the first playing frame spawns at once
        ASSERT_EQ(game->blocks().size(), 1u);
        const auto first = game->blocks().front();
        EXPECT_DOUBLE_EQ(first->fallDuration, c.fall);
        const int intervalFrames = static_cast<int>(std::lround(c.interval / kFrame));
        // After 1 + 418 frames the next spawn is still two frames off; three more frames, 422 in
        // all, must bring it.
        frames(intervalFrames - 2);
        EXPECT_EQ(game->blocks().size(), 1u);
        frames(3);
        EXPECT_EQ(game->blocks().size(), 2u);
        // Paused time does not count: the block lands after `fall` seconds of playing frames only.
        game->setSession(game->session().copyWith({.status = GameStatus::ready}));
        frames(600);
        game->setSession(game->session().copyWith({.status = GameStatus::playing}));
        const int fallFrames = static_cast<int>(std::lround(c.fall / kFrame));
        // For easy, 540 - 422 - 2 = 116 more frames make 538 playing frames: the block is still
        // falling. Three more make 541 and it has landed.
        frames(fallFrames - (intervalFrames + 2) - 2);
        EXPECT_TRUE(std::find(game->blocks().begin(), game->blocks().end(), first) != game->blocks().end());
        frames(3);
        EXPECT_TRUE(std::find(game->blocks().begin(), game->blocks().end(), first) == game->blocks().end());
        FakeTime::flush();
        EXPECT_EQ(missed.size(), 1);
    }
}

TEST_F(NumberNinjaGameTest, OneSpawnDrawsTheExpressionThenTheColourThenThePlace)
{
    NumberNinjaGame::Dependencies deps;
    deps.timers = time;
    deps.clock = time;
    deps.audio = audio;
    ScriptedRandom *script = nullptr;
    deps.makeEngine = [&](std::optional<std::int64_t>) {
        auto random = std::make_unique<ScriptedRandom>();
        script = random.get();
        return std::make_unique<MathEngine>(std::move(random));
    };
    game = std::make_unique<NumberNinjaGame>(GameDifficulty::easy, 5, deps);
    game->setViewSize(kView);
    game->onLoad();
    // No power-up; 4 + 6; choices 10, 10+(6-5)=11, 10+(2-5)=7, shuffled; the id; colour 3; place 0.5.
    script->script(QStringLiteral("d0.5 11:4 11:6 10:6 10:2 3:0 2:1 1000000:42 6:3 d0.5"));
    game->setSession(game->session().copyWith({.status = GameStatus::playing}));
    frames(1);
    EXPECT_EQ(script->remaining(), 0);
    ASSERT_EQ(game->blocks().size(), 1u);
    const auto &block = *game->blocks().front();
    EXPECT_EQ(block.expression.text, QStringLiteral("4 + 6"));
    EXPECT_EQ(block.expression.id, QStringLiteral("math_42"));
    EXPECT_EQ(block.blockColor, QColor(0xFFB319));
    EXPECT_DOUBLE_EQ(block.randomFraction, 0.5);
    // The drawn fraction 0.5 is placed inside the view width minus 130 and two 20-pixel margins.
    EXPECT_DOUBLE_EQ(block.position.x(), 20 + (700 - 130 - 40) * 0.5);
}

TEST_F(NumberNinjaGameTest, SeveralChangesInAFrameArePublishedOnceAndOutsideAFrameOnTheNextTurn)
{
    make(GameDifficulty::easy, crowded());
    int publications = 0;
    QObject::connect(game.get(), &NumberNinjaGame::sessionChanged, [&]() { ++publications; });
    game->loop().addPostFrameCallback([&]() {}); // harmless extra callback
    // The update is replaced so two session changes happen inside one frame; observers must see
    // one publication with the last score, 41.
    game->loop().setUpdate([&](double dt) {
        game->update(dt);
        game->setSession(game->session().copyWith({.score = 40}));
        game->setSession(game->session().copyWith({.score = 41}));
    });
    frames(1);
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(game->publishedSession().score, 41);
    EXPECT_EQ(game->publishedSession(), game->session());

    // A host's change while the loop is paused still reaches observers, on the next event-loop turn.
    game->loop().pause();
    // Paused, so no frame publishes; the change waits for the next turn, which the flush runs.
    game->setSession(game->session().copyWith({.status = GameStatus::gameOver}));
    EXPECT_EQ(publications, 1);
    FakeTime::flush();
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(game->publishedSession().status, GameStatus::gameOver);
}

TEST_F(NumberNinjaGameTest, HitSoundOnlyForAHitWithSoundEffectsOn)
{
    for (const bool sfx : {true, false}) {
        SCOPED_TRACE(sfx);
        // The preference is written before make(), which reads it when the game loads.
        preferences->setBool(QStringLiteral("sfx_enabled"), sfx);
        audio->calls.clear();
        make();
        frames(1);
        EXPECT_FALSE(game->handleAnswer(wrongAnswer()));
        // 0.3 s lets each star reach its target before audio is checked.
        seconds(0.3);
        EXPECT_TRUE(audio->effects().isEmpty()); // a missed star is silent
        ASSERT_TRUE(game->handleAnswer(correctAnswer()));
        seconds(0.3);
        EXPECT_EQ(audio->effects(), sfx ? QStringList{QStringLiteral("effect boom.mp3 0.5")} : QStringList{});
    }
}

TEST_F(NumberNinjaGameTest, LoadPlaysTheMusicOnlyWhenItIsOn)
{
    for (const bool bgm : {true, false}) {
        preferences->setBool(QStringLiteral("bgm_enabled"), bgm);
        audio->calls.clear();
        make();
        // Load sets the sound prefix, initialises and stops any playing sound, and only then
        // starts the music when it is on.
        QStringList expected{QStringLiteral("prefix assets/sounds/"), QStringLiteral("init"), QStringLiteral("stop")};
        if (bgm)
            expected << QStringLiteral("music piano.mp3 0.5");
        EXPECT_EQ(audio->calls, expected);
    }
}

TEST_F(NumberNinjaGameTest, TheSettingsSwitchesTurnedOffSilenceTheNextRun)
{
    // The notifier writes to the same preferences store the game reads, so turning both switches
    // off silences a game made afterwards.
    AudioSettingsNotifier switches(preferences);
    switches.toggleBgm(false);
    switches.toggleSfx(false);
    audio->calls.clear();
    make();
    frames(1);
    ASSERT_TRUE(game->handleAnswer(correctAnswer()));
    seconds(0.3);
    EXPECT_FALSE(audio->calls.contains(QStringLiteral("music piano.mp3 0.5")));
    EXPECT_TRUE(audio->effects().isEmpty()) << "no boom.mp3";
}

TEST_F(NumberNinjaGameTest, ResetStartsAFreshRunAndDropsStarsInFlight)
{
    make(GameDifficulty::easy, crowded());
    steered->queuePowerUp(PowerUpType::bomb);
    frames(1);
    seconds(0.55);
    // A bomb is answered and its star is still in flight when the run is reset.
    ASSERT_TRUE(game->handleAnswer(correctAnswer()));
    game->setSession(game->session().copyWith({.status = GameStatus::gameOver}));
    game->loop().pause();
    game->resetGame();
    EXPECT_FALSE(game->loop().isPaused());
    EXPECT_TRUE(game->stars().empty());
    EXPECT_EQ(game->session().status, GameStatus::ready);
    EXPECT_EQ(game->session().score, 0);
    // Reset keeps falling blocks; clearAllObjects below removes them so the new run starts empty.
    EXPECT_EQ(game->fallingBlocks().size(), 1u); // the old block waits for the countdown's end
    game->clearAllObjects();
    game->setSession(game->session().copyWith({.status = GameStatus::playing}));
    frames(1);
    ASSERT_EQ(game->fallingBlocks().size(), 1u);
    seconds(0.3);
    // The dropped bomb star never lands, so the new block does not explode and the score stays 0.
    EXPECT_FALSE(game->fallingBlocks().front()->isExploding);
    EXPECT_EQ(game->session().score, 0);
}

TEST_F(NumberNinjaGameTest, FastForwardCatchesUpPlayingTime)
{
    make();
    // Zero and NaN durations must not advance the game at all.
    game->fastForward(0);
    game->fastForward(std::nan(""));
    EXPECT_EQ(game->elapsedTime(), 0);
    game->fastForward(2.0);
    // Catching up steps whole frames, so 2 s may differ by a fraction of a frame; easy spawns only
    // once in that time.
    EXPECT_NEAR(game->elapsedTime(), 2.0, 0.02);
    EXPECT_EQ(game->blocks().size(), 1u);
}

TEST_F(NumberNinjaGameTest, TwoGamesWithOneSeedAndNoLevelSeeTheSameBlocks)
{
    QList<QStringList> seen;
    for (int run = 0; run < 2; ++run) {
        NumberNinjaGame::Dependencies deps;
        deps.timers = time;
        deps.clock = time;
        deps.audio = audio;
        // No engine factory is given, so the seed passed here decides the draws. Hard spawns every
        // 3 s, so 3.5 s gives two blocks to compare by text and place.
        NumberNinjaGame duel(GameDifficulty::hard, 987654, deps);
        duel.setViewSize(kView);
        duel.onLoad();
        duel.setSession(duel.session().copyWith({.status = GameStatus::playing}));
        duel.fastForward(3.5);
        QStringList texts;
        for (const auto &b : duel.blocks())
            texts << b->expression.text + QStringLiteral("@") + QString::number(b->randomFraction);
        seen << texts;
    }
    EXPECT_EQ(seen[0].size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
}
