/*
 * Checks the duel's display layer against fixed NinjaMultiplayerData: the clock and accuracy
 * formatters, the results view's headline, rows and back button, and the HUD's hearts, combos,
 * clock, scores and opponent name. Each case starts from scored(), an ended match with given
 * scores, and layers further fields on with copyWith.
 */
#include "app/features/games/raduza_dired/domain/services/ninja_match_texts.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_hud.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_results_view.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/multiplayer/match_result_headline.h"
#include "app/shared/widgets/typography/animated_score_text.h"
#include "app/shared/widgets/typography/app_text.h"

#include <gtest/gtest.h>

namespace {

const QString kViewer = QStringLiteral("me");

// Both sides start from PlayerGameState::initial and differ only in id and score, so lives, combos
// and tallies keep their initial values unless a test sets them.
NinjaMultiplayerData scored(int mine, int theirs)
{
    PlayerGameState me = PlayerGameState::initial(kViewer, {});
    me.score = mine;
    PlayerGameState them = PlayerGameState::initial(QStringLiteral("them"), {});
    them.score = theirs;
    return kInitialNinjaMultiplayerData.copyWith(
        {.status = NinjaMatchStatus::ended, .playerState = me, .opponentState = them});
}

} // namespace

TEST(DuelViews, ClockAndAccuracyTexts)
{
    // Seconds are truncated, not rounded: 9.7 reads 0:09 and 0.99 reads 0:00, while 60 stays 0:60
    // rather than becoming 1:00.
    const std::vector<std::pair<double, QString>> clocks{{60.0, "0:60"}, {9.7, "0:09"}, {0.99, "0:00"}, {0.0, "0:00"}};
    for (const auto &[seconds, text] : clocks)
        EXPECT_EQ(ninja_match_texts::clock(seconds), text) << seconds;
    // Accuracy is hits over hits plus misses, rounded: 2 and 1 give 67%, 1 and 7 give 12.5% shown
    // as 13%, and 0 and 0 give 0% with no division by zero.
    const std::vector<std::tuple<int, int, QString>> accuracies{{2, 1, "67%"}, {1, 1, "50%"}, {0, 0, "0%"}, {1, 7, "13%"}};
    for (const auto &[hits, misses, text] : accuracies)
        EXPECT_EQ(ninja_match_texts::accuracy(hits, misses), text) << hits << "/" << misses;
}

TEST(DuelViews, ResultsTellTheOutcome)
{
    struct Case {
        const char *name;
        NinjaMultiplayerData state;
        QString emoji;
        QString title;
    };
    const QString forfeitEmoji = QStringLiteral("\U0001F3C3\u200D\u2642\uFE0F\U0001F4A8");
    // Precedence the cases pin down: a forfeit on either side decides first, even over a named
    // winner with the higher score; then a named matchWinnerId, even with the lower score of 10
    // against 50; only then the scores, equal ones giving a draw.
    const std::vector<Case> cases{
        {"named winner, lower score", scored(10, 50).copyWith({.matchWinnerId = kViewer}), "🏆", "Match Victory! 🎉"},
        {"draw", scored(30, 30), "🤝", "It's a Draw!"},
        {"ahead", scored(31, 30), "🏆", "Match Victory! 🎉"},
        {"behind", scored(29, 30), "🏁", "Defeat! 💔"},
        {"opponent forfeited", scored(0, 30).copyWith({.opponentForfeited = true}), forfeitEmoji, "OPPONENT FORFEITED! 🎉"},
        {"learner forfeited though named", scored(90, 30).copyWith({.playerForfeited = true, .matchWinnerId = kViewer}),
         forfeitEmoji, "You Forfeited! 💔"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NinjaMatchResultsView view(c.state, kViewer, false, {});
        EXPECT_EQ(view.headline()->emoji(), c.emoji);
        EXPECT_EQ(view.headline()->title()->text(), c.title);
    }

    NinjaMultiplayerData tallied = scored(40, 20);
    tallied.playerState->totalHits = 2;
    tallied.playerState->totalMisses = 1;
    tallied.opponentState->totalHits = 1;
    tallied.opponentState->totalMisses = 1;
    int backs = 0;
    NinjaMatchResultsView view(tallied, kViewer, true, [&] { ++backs; });
    EXPECT_EQ(view.scoreLine()->text(), QStringLiteral("Score: 40 vs 20"));
    // Rows read viewer first, opponent second: 2 hits and 1 miss give 67%, the opponent's 1 and 1
    // give 50%.
    EXPECT_EQ(view.row("Accuracy"), qMakePair(QStringLiteral("67%"), QStringLiteral("50%")));
    EXPECT_EQ(view.row("Total Correct"), qMakePair(QStringLiteral("2"), QStringLiteral("1")));
    EXPECT_EQ(view.row("Total Misses"), qMakePair(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(view.backButton()->accessibleName(), QStringLiteral("Back to Menu"));
    view.backButton()->activate();
    EXPECT_EQ(backs, 1);
}

TEST(DuelViews, HudShowsBothSidesOnlyOnceBothTalliesExist)
{
    NinjaMatchHud hud(false);
    hud.setData(kInitialNinjaMultiplayerData);
    EXPECT_FALSE(hud.isShowingTallies());

    NinjaMultiplayerData state = scored(12, 7).copyWith({.status = NinjaMatchStatus::playing, .matchTimer = 9.7});
    state.playerState->livesRemaining = 2;
    state.playerState->comboMultiplier = 1;
    state.opponentState->comboMultiplier = 2;
    hud.setData(state);
    EXPECT_TRUE(hud.isShowingTallies());
    EXPECT_EQ(hud.myFilledHearts(), 2);
    // The opponent's lives were never set, so its hearts keep the initial 3 while the viewer's
    // show the 2 set above.
    EXPECT_EQ(hud.theirFilledHearts(), 3);
    EXPECT_TRUE(hud.myCombo()->isHidden()) << "a combo of 1 shows no line";
    EXPECT_FALSE(hud.theirCombo()->isHidden());
    EXPECT_EQ(hud.theirCombo()->text(), QStringLiteral("\u00D72 Combo"));
    EXPECT_EQ(hud.clockText()->text(), QStringLiteral("0:09"));
    EXPECT_EQ(hud.myScore()->value(), 12);
    EXPECT_EQ(hud.theirScore()->value(), 7);
    // With no match in the state a fixed placeholder name shows; once a match names the opponent,
    // it is shown upper-cased.
    EXPECT_EQ(hud.opponentName()->text(), QStringLiteral("ZARA")) << "no match yet";
    hud.setData(state.copyWith({.match = MultiplayerMatch{.matchId = "m1", .opponentName = "Zed"}}));
    EXPECT_EQ(hud.opponentName()->text(), QStringLiteral("ZED"));
}
