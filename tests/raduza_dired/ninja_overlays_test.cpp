/*
 * Tests the Number Ninja overlays: how answer labels are formatted, answer buttons that appear
 * only while playing and how they react to wrong taps, a HUD that mirrors the session's time,
 * lives, score and combo, and the accessible names and announcements of the end-of-run and duel
 * overlays. Each test builds the fixture, adds an overlay or constructs one, then publishes
 * session changes through `publish` and reads the widgets back.
 */
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/widgets/answer_button.h"
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/game_over_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/hud_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_results_view.h"
#include "app/features/games/raduza_dired/presentation/widgets/trophy_completion_overlay.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/game/game_view.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/fake_time.h"
#include "tests/support/recording_audio.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/widgets/root_fixture.h"
#include "tests/support/widget_test_helpers.h"

#include <gtest/gtest.h>

#include <QVariantAnimation>

using namespace std::chrono_literals;

namespace {

// One `FakeTime` serves as timers, clock and wall clock, so a single `advance` moves every time
// source the game and overlays use.
struct OverlayFixture {
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    RootFixture root;
    NumberNinjaGame *game;
    GameView *view;

    OverlayFixture()
    {
        NumberNinjaGame::Dependencies deps;
        deps.timers = time;
        deps.clock = time;
        deps.wallClock = time;
        deps.audio = std::make_shared<RecordingAudio>();
        // An easy game with seed 11, parented to the root page so the fixture's root owns it and
        // the overlays built from it.
        game = new NumberNinjaGame(GameDifficulty::easy, 11, deps, root.page);
        view = new GameView(root.page);
        // A 700 by 700 view; overlays added to it take this space.
        view->setGeometry(0, 0, 700, 700);
        // The window is activated once, before any test adds overlays or checks visibility.
        activateForTest(&root.window);
    }
    // Publishes a session as a host would.
    void publish(GameSession::Changes changes)
    {
        // `copyWith` keeps every field not named in `changes`. The flush lets the overlays react
        // before the caller's next check, so several publishes build on one another.
        game->setSession(game->session().copyWith(changes));
        FakeTime::flush();
    }
};

} // namespace

// Integers print bare, and other values keep one decimal. 0.25 and -0.25 are exact halves and go
// away from zero to 0.3 and -0.3. 0.35 is stored as a double just below 0.35, so it becomes 0.3.
TEST(NinjaOverlays, AnswerLabelsRoundExactHalvesAwayFromZero)
{
    const QList<std::pair<double, const char *>> cases{
        {12, "12"}, {-3, "-3"}, {2.5, "2.5"}, {1.0 / 3, "0.3"}, {0.25, "0.3"}, {-0.25, "-0.3"}, {0.35, "0.3"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(AnswerButton::formatValue(value), QString::fromLatin1(text)) << value;
}

TEST(NinjaOverlays, AnAnswersOnlyViewShowsOneButtonPerChoiceWhilePlaying)
{
    OverlayFixture f;
    auto *answers = new AnswersOverlay(f.game, f.time);
    f.view->addOverlay(QStringLiteral("Answers"), answers);
    EXPECT_EQ(f.view->overlayNames(), QStringList{QStringLiteral("Answers")});
    // The session is still in its starting status here, so choices alone must not make buttons.
    f.publish({.currentChoices = QList<double>{1, 2, 3, 4, 5}});
    EXPECT_TRUE(answers->buttons().isEmpty()) << "not while ready";
    f.publish({.status = GameStatus::playing});
    ASSERT_EQ(answers->buttons().size(), 5);
    // Only the first and fifth faces are pinned: the colours repeat so that button 4 matches
    // button 0.
    EXPECT_EQ(answers->buttons()[0]->faceColour(), ninja_palette::orange());
    EXPECT_EQ(answers->buttons()[4]->faceColour(), ninja_palette::orange()) << "the fifth is orange again";

    // A tap with no block to answer is wrong: red at once, its colour again 400 ms after the first tap.
    AnswerButton *b = answers->buttons()[1];
    // The second tap at 200 ms restarts the shake but does not extend the wrong state: it clears
    // at 400 ms from the first tap, not at 600 ms.
    b->activate();
    EXPECT_TRUE(b->isWrong());
    EXPECT_EQ(b->faceColour(), ninja_palette::red());
    f.time->advance(200ms);
    b->activate();
    EXPECT_EQ(b->shake()->state(), QAbstractAnimation::Running);
    f.time->advance(200ms);
    EXPECT_FALSE(b->isWrong());
}

TEST(NinjaOverlays, HudFollowsThePublishedSession)
{
    OverlayFixture f;
    auto *hud = new HudOverlay(f.game);
    f.view->addOverlay(QStringLiteral("HUD"), hud);
    struct Case {
        double timeLeft;
        const char *time;
        bool red;
        int lives;
        int combo;
        bool comboShown;
        int score;
    };
    // 9.99 s shows as "9", so the seconds are cut, not rounded, and it is red below 10. With 0
    // lives all three hearts are outlined and with 3 all are filled. A combo of 1 hides the line
    // and 2 shows it.
    for (const Case &c : {Case{9.99, "9", true, 0, 1, false, 0}, Case{10.0, "10", false, 3, 2, true, 140}}) {
        f.publish({.score = c.score, .combo = c.combo, .lives = c.lives, .timeLeft = c.timeLeft});
        EXPECT_EQ(hud->timeValue()->text(), QString::fromLatin1(c.time));
        EXPECT_EQ(hud->timeValue()->resolvedStyle().color == ninja_palette::red(), c.red) << c.time;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hud->hearts()[i]->name(), (i < c.lives ? ninja_palette::heartFilled : ninja_palette::heartOutlined).name);
        // Each figure is read with what it counts.
        QStringList names;
        for (AppText *t : hud->findChildren<AppText *>())
            names << t->accessibleName();
        EXPECT_TRUE(names.contains(QStringLiteral("Time: %1 seconds").arg(QString::fromLatin1(c.time)))) << names.join('|').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("Lives: %1").arg(c.lives))) << names.join('|').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("Score: %1").arg(c.score))) << names.join('|').toStdString();
        EXPECT_EQ(hud->comboLine()->isVisibleTo(hud), c.comboShown);
        if (c.comboShown) {
            EXPECT_EQ(hud->comboLine()->text(), QStringLiteral("\u00D72 COMBO"));
        }
    }
    // Double points and a shield are published together, but only the shield icon is checked.
    f.publish({.isDoublePoints = true, .hasShield = true});
    EXPECT_TRUE(hud->shieldIcon()->isVisibleTo(hud));
}

// Each end of a run or duel is one named overlay that says how it came out and the score, and is announced
// when it appears; its buttons keep their own names.
TEST(NinjaOverlays, EndOverlaysSayTheOutcomeAndTheScore)
{
    OverlayFixture f;
    // The score is set first because the game-over and trophy overlays read it from the game when
    // they are built.
    f.publish({.score = 120});
    // Builds an ended duel in which only the two scores and the forfeit flag differ.
    const auto duel = [](int mine, int theirs, bool opponentForfeited) {
        NinjaMultiplayerData d;
        d.status = NinjaMatchStatus::ended;
        d.playerState = PlayerGameState::initial(QStringLiteral("me"), QDateTime());
        d.playerState->score = mine;
        d.opponentState = PlayerGameState::initial(QStringLiteral("them"), QDateTime());
        d.opponentState->score = theirs;
        d.opponentForfeited = opponentForfeited;
        return d;
    };
    const auto results = [](NinjaMultiplayerData d) -> QWidget * {
        return new NinjaMatchResultsView(d, QStringLiteral("me"), false, {});
    };
    const auto none = [] {};
    const QList<std::pair<std::function<QWidget *()>, QString>> cases{
        {[&] { return new GameOverOverlay(f.game, none, none); }, QStringLiteral("Game over. Final score: 120")},
        {[&] { return new TrophyCompletionOverlay(f.game, none, none, f.time); },
         QStringLiteral("Challenge cleared! Final score: 120")},
        {[&] { return results(duel(90, 40, false)); }, QStringLiteral("Match Victory! \U0001F389 Score: 90 vs 40")},
        {[&] { return results(duel(40, 90, false)); }, QStringLiteral("Defeat! \U0001F494 Score: 40 vs 90")},
        {[&] { return results(duel(50, 50, false)); }, QStringLiteral("It's a Draw! Score: 50 vs 50")},
        {[&] { return results(duel(10, 90, true)); }, QStringLiteral("OPPONENT FORFEITED! \U0001F389 Score: 10 vs 90")},
    };
    for (const auto &[make, name] : cases) {
        // Overlays are made without a parent, so the `unique_ptr` deletes each one after its
        // checks.
        std::unique_ptr<QWidget> overlay(make());
        EXPECT_EQ(accessibleNameOf(overlay.get()), name);
        // The name must be announced exactly once, with the same text as the accessible name.
        EXPECT_EQ(LiveRegion::announced(overlay.get()), QStringList{name});
    }
}
