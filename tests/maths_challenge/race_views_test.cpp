/*
 * Renders the speed-race widgets on a fake clock inside the test root and checks their text,
 * colours, geometry, animations and callbacks. `RaceViewFixture` gives each test a fresh root
 * window and a motion clock driven by one `FakeTime`. `place` puts a view on the page and settles
 * the layout, and `click` presses it through the window. Animation checks step `time` forward and
 * read scale values at fixed points. They then confirm no timer is left running.
 */
#include "app/core/theme/app_motion.h"
#include "app/features/games/maths_challenge/presentation/screens/speed_race_results_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_back_tile.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_connection_strip.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_track_widget.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_action_buttons.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_app_bar.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_breather_overlay.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/multiplayer/match_result_headline.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/fake_time.h"
#include "tests/support/screen_harness.h"
#include "tests/widgets/root_fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A race view alone on a page of the kit's root stack, on its own fake clock.
struct RaceViewFixture {
    // A single fake time serves as both the clock and the timer factory. The aliasing `shared_ptr`
    // constructors share its ownership without creating a second owner.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    RootFixture root{QSize(1280, 720)};
    MotionClock motion{std::shared_ptr<AppClock>(time, time.get()), std::shared_ptr<TimerFactory>(time, time.get())};

    // Parents the view to the root page, which owns and deletes it. The view fills the page unless
    // a rect is given, and processing events lets its layout settle before the checks.
    template <typename W>
    W *place(W *view, QRect where = {})
    {
        view->setParent(root.page);
        view->setGeometry(where.isNull() ? root.page->rect() : where);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }
    // Clicks at the widget's centre, mapped into window coordinates, so the press goes through the
    // window.
    void click(QWidget *w) { clickInWindow(&root.window, w->mapTo(&root.window, w->rect().center())); }
};

// Expected headline emojis, one per outcome, compared as exact strings.
const QString kRunnerGone = QStringLiteral("\U0001F3C3\u200D\u2642\uFE0F\U0001F4A8");
const QString kHandshake = QStringLiteral("\U0001F91D");
const QString kTrophy = QStringLiteral("\U0001F3C6");
const QString kFlag = QStringLiteral("\U0001F3C1");

} // namespace

// How a decided race reads, by the server's winner, either side's forfeit and the rounds.
TEST(SpeedRaceResultsScreenTest, OutcomeTitleScoreAndRounds)
{
    // A forfeit outranks everything, and the player's own forfeit comes first. Next comes the
    // server's winner: the own id `u1` means victory and any other id means defeat, whatever the
    // rounds say. Without either, round counts decide: `YOU` wins count left, `OPPONENT` wins
    // count right, and ties count for no one. So you, them, tie scores 1 - 1 and reads as a draw.
    const QString you = QStringLiteral("YOU"), them = QStringLiteral("OPPONENT"), tie = QStringLiteral("TIE");
    struct Case {
        const char *name;
        QStringList rounds;
        std::optional<QString> winner;
        bool opponentForfeited;
        bool playerForfeited;
        QString emoji;
        QString title;
        QString score;
    };
    const Case cases[] = {
        {"own forfeit beats a winning score", {you, you}, QStringLiteral("u2"), false, true, kRunnerGone,
         QStringLiteral("You Forfeited! \U0001F494"), QStringLiteral("Score: 2 - 0")},
        {"opponent forfeit at one all", {you, them}, std::nullopt, true, false, kRunnerGone,
         QStringLiteral("OPPONENT FORFEITED! \U0001F389"), QStringLiteral("Score: 1 - 1")},
        {"server names me against the rounds", {them, them}, QStringLiteral("u1"), false, false, kTrophy,
         QStringLiteral("Match Victory! \U0001F389"), QStringLiteral("Score: 0 - 2")},
        {"server names a stranger", {you, you}, QStringLiteral("someone"), false, false, kFlag,
         QStringLiteral("Defeat! \U0001F494"), QStringLiteral("Score: 2 - 0")},
        {"one all and a tie", {you, them, tie}, std::nullopt, false, false, kHandshake,
         QStringLiteral("It's a Draw! \U0001F91D"), QStringLiteral("Score: 1 - 1")},
        {"two to one", {you, them, you}, std::nullopt, false, false, kTrophy, QStringLiteral("Match Victory! \U0001F389"),
         QStringLiteral("Score: 2 - 1")},
        {"one to two", {them, you, them}, std::nullopt, false, false, kFlag, QStringLiteral("Defeat! \U0001F494"),
         QStringLiteral("Score: 1 - 2")},
        {"no rounds at all", {}, std::nullopt, false, false, kHandshake, QStringLiteral("It's a Draw! \U0001F91D"),
         QStringLiteral("Score: 0 - 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own fixture, so screens and clicks from earlier cases cannot
        // interfere.
        RaceViewFixture f;
        RaceGameData state;
        state.status = RaceStatus::results;
        state.roundWinners = c.rounds;
        state.matchWinnerId = c.winner;
        state.opponentForfeited = c.opponentForfeited;
        state.playerForfeited = c.playerForfeited;
        int backs = 0;
        auto *screen = f.place(new SpeedRaceResultsScreen(state, QStringLiteral("u1"), false, [&] { ++backs; }));
        EXPECT_EQ(screen->headline()->emoji(), c.emoji);
        EXPECT_EQ(screen->headline()->title()->text(), c.title);
        EXPECT_EQ(screen->subtitle()->text(), QStringLiteral("Speed Race Final Summary"));
        EXPECT_EQ(screen->scoreLine()->text(), c.score);
        EXPECT_EQ(screen->roundColumns().size(), c.rounds.size());
        f.click(screen->backButton());
        EXPECT_EQ(backs, 1);
    }
}

// In the program's default window the tablet-sized title wraps, and its emoji goes with the word before
// it: never a line of its own; the headline grows for every line and pushes the summary below.
TEST(SpeedRaceResultsScreenTest, AWrappedTitleKeepsItsEmojiWithItsWord)
{
    RaceViewFixture f;
    // The window is resized to the program's default size, and the scale widget follows it so the
    // content lays out at that width.
    f.root.window.resize(1093, 680);
    f.root.scale->setGeometry(f.root.window.rect());
    QCoreApplication::processEvents();
    RaceGameData state;
    state.status = RaceStatus::results;
    state.roundWinners = {QStringLiteral("YOU"), QStringLiteral("OPPONENT")};
    state.opponentForfeited = true;
    auto *screen = f.place(new SpeedRaceResultsScreen(state, QStringLiteral("u1"), true, [] {}));
    QCoreApplication::processEvents();
    // Saves a screenshot of this state, named for the game and the case, alongside the checks.
    saveScreen(f.root.window, screenFile(QStringLiteral("game-speed-race"), QStringLiteral("results-forfeited"), f.root.window));
    AppText *title = screen->headline()->title();
    const QStringList lines = title->visibleLines();
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_NE(line.trimmed(), QStringLiteral("\U0001F389")) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("\U0001F389")));
    // The title is at least as tall as its height-for-width, so no wrapped line is clipped.
    EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "every line of the title is shown";
    EXPECT_TRUE(QRect(QPoint(0, 0), screen->headline()->size()).contains(title->geometry()));
    const QRect headline(screen->headline()->mapTo(screen, QPoint(0, 0)), screen->headline()->size());
    // The headline's bottom edge, mapped into screen coordinates, must not pass the subtitle's
    // top.
    EXPECT_LE(headline.bottom(), screen->subtitle()->mapTo(screen, QPoint(0, 0)).y()) << "the line below starts after it";
}

TEST(SpeedRaceResultsScreenTest, OneColumnPerRoundWithItsMark)
{
    RaceViewFixture f;
    RaceGameData state;
    state.status = RaceStatus::results;
    state.roundWinners = {QStringLiteral("YOU"), QStringLiteral("TIE"), QStringLiteral("OPPONENT")};
    // Each round is numbered from 1 and marked by who won it: `YOU` gets `check_circle`, `TIE`
    // gets `remove_circle` and `OPPONENT` gets `cancel`. The own id can be absent here.
    auto *screen = f.place(new SpeedRaceResultsScreen(state, std::nullopt, true, [] {}));
    const QList<QPair<QString, QString>> expected{{QStringLiteral("Round 1"), QStringLiteral("check_circle")},
                                                  {QStringLiteral("Round 2"), QStringLiteral("remove_circle")},
                                                  {QStringLiteral("Round 3"), QStringLiteral("cancel")}};
    EXPECT_EQ(screen->roundColumns(), expected);
    EXPECT_EQ(screen->backButton()->accessibleName(), QStringLiteral("Back to Home"));
}

// Each lane: its label, the figure as sent, the bar's fill and the runner clamped between the two ends.
TEST(RaceTrackWidgetTest, LanesShowFiguresAsSentAndRunnersClamped)
{
    RaceViewFixture f;
    auto *track = f.place(new RaceTrackWidget, QRect(0, 0, 700, 240));
    // The figures are outside 0 to 100 on purpose, and the name contains angle brackets, to check
    // clamping and plain-text display.
    track->setPositions(140, -5, QStringLiteral("Sam <b>"));
    RaceLane *me = track->playerLane();
    RaceLane *them = track->opponentLane();
    EXPECT_EQ(me->label()->text(), QStringLiteral("YOU"));
    EXPECT_EQ(them->label()->text(), QStringLiteral("SAM <B>")) << "the name in capitals, as plain text";
    EXPECT_EQ(me->figure()->text(), QStringLiteral("140/100m"));
    EXPECT_EQ(them->figure()->text(), QStringLiteral("-5/100m"));
    EXPECT_EQ(me->colour(), MathsPalette::blue500());
    EXPECT_EQ(them->colour(), MathsPalette::orange());
    // The bar geometry is taken once and reused after the second `setPositions`, so the bar must
    // not move when the positions change.
    const QRectF bar(me->bar()->geometry());
    EXPECT_NEAR(me->runnerRect().center().x(), bar.right(), 1.0) << "140 m stands at the flag, not past it";
    EXPECT_NEAR(them->runnerRect().center().x(), bar.left(), 1.0);
    EXPECT_GE(me->runnerRect().right(), me->flagRect().left());
    EXPECT_LE(me->runnerRect().right(), me->width() + 1);

    track->setPositions(55, 40, QStringLiteral("Sam"));
    // A full bar stands for 100 m, so 55 m puts the runner's centre 55 % of the way along.
    EXPECT_NEAR(me->runnerRect().center().x(), bar.left() + 0.55 * bar.width(), 1.0);
    EXPECT_EQ(them->label()->text(), QStringLiteral("SAM"));
}

// The clock reads 0:60 at 60 s; from 9 s it is red and pulses once on the injected clock.
TEST(SpeedRaceAppBarTest, RoundClockAndBackTile)
{
    // The clock shows whole seconds after `0:`, so 60 reads `0:60` and 9 reads `0:09`. From 9 down
    // it turns red. Turning red starts a single pulse on the fake clock that peaks at 1.15 after
    // 500 ms and is back to 1.0 after 1000 ms.
    RaceViewFixture f;
    int backs = 0;
    auto *bar = f.place(new SpeedRaceAppBar(f.motion, [&] { ++backs; }), QRect(0, 0, 700, 80));
    bar->setRound(2);
    EXPECT_EQ(bar->roundText()->text(), QStringLiteral("Round 2 of 3"));
    EXPECT_EQ(bar->clockText(), QStringLiteral("0:60"));
    bar->setMatchTimer(10);
    EXPECT_EQ(bar->clockText(), QStringLiteral("0:10"));
    EXPECT_EQ(bar->clockColour(), MathsPalette::black87());
    EXPECT_DOUBLE_EQ(bar->clockScale(), 1.0);
    bar->setMatchTimer(9);
    EXPECT_EQ(bar->clockText(), QStringLiteral("0:09"));
    EXPECT_EQ(bar->clockColour(), MathsPalette::red500());
    f.time->advance(500ms);
    EXPECT_NEAR(bar->clockScale(), 1.15, 0.01);
    f.time->advance(500ms);
    EXPECT_NEAR(bar->clockScale(), 1.0, 0.01);
    bar->setMatchTimer(8);
    f.time->advance(500ms);
    EXPECT_NEAR(bar->clockScale(), 1.0, 0.01) << "it pulses only when it turns red";
    // Once the pulse ends, no timer stays registered on the fake time.
    EXPECT_EQ(f.time->activeTimers(), 0);

    EXPECT_EQ(bar->backButton()->accessibleName(), QStringLiteral("Back"));
    // The back callback fires once for the click and once for Return on the focused tile, which
    // makes two.
    f.click(bar->backButton());
    bar->backButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar->backButton(), Qt::Key_Return);
    EXPECT_EQ(backs, 2);
}

TEST(SpeedRaceBreatherOverlayTest, VerdictWinnerAndSeconds)
{
    struct Case {
        QStringList rounds;
        QString verdict;
        QString winner;
    };
    // The verdict and winner come from the last round only, and an empty history reads as a tie.
    // So TIE then YOU reads as a won round.
    const Case cases[] = {
        {{}, QStringLiteral("Round Tied! \U0001F91D"), QStringLiteral("Winner: TIE")},
        {{QStringLiteral("TIE"), QStringLiteral("YOU")}, QStringLiteral("Round Won! \U0001F389"), QStringLiteral("Winner: YOU")},
        {{QStringLiteral("OPPONENT")}, QStringLiteral("Round Lost! \U0001F622"), QStringLiteral("Winner: OPPONENT")},
    };
    for (const Case &c : cases) {
        RaceViewFixture f;
        auto *overlay = f.place(new SpeedRaceBreatherOverlay(f.motion));
        overlay->setBreather(c.rounds, 5);
        EXPECT_EQ(overlay->verdict()->text(), c.verdict);
        EXPECT_EQ(overlay->winner()->text(), c.winner);
        EXPECT_EQ(overlay->caption()->text(), QStringLiteral("Get ready for the next round!"));
    }

    RaceViewFixture f;
    auto *overlay = f.place(new SpeedRaceBreatherOverlay(f.motion));
    overlay->setBreather({}, 5);
    // A new number pops from 0.5 to full size in 400 ms. The flag swings from 1.0 to 1.2 and back
    // over 1.6 s, passing 1.1 at 400 ms, and then repeats.
    EXPECT_NEAR(overlay->numberScale(), 0.5, 0.01);
    f.time->advance(400ms);
    EXPECT_NEAR(overlay->numberScale(), 1.0, 0.01);
    EXPECT_NEAR(overlay->flagScale(), 1.1, 0.01);
    f.time->advance(400ms);
    EXPECT_NEAR(overlay->flagScale(), 1.2, 0.01);
    f.time->advance(800ms);
    EXPECT_NEAR(overlay->flagScale(), 1.0, 0.01) << "forth and back in 1.6 s, then again";
    overlay->setBreather({}, 4);
    EXPECT_EQ(overlay->seconds(), 4);
    EXPECT_NEAR(overlay->numberScale(), 0.5, 0.01) << "a new number pops in again";
    overlay->hide();
    // Hiding the overlay stops both animations, so the fake time holds no timers.
    EXPECT_EQ(f.time->activeTimers(), 0) << "nothing pulses while it is away";
}

TEST(SpeedRaceActionButtonsTest, HintAndWaveNamedByTheirLabels)
{
    RaceViewFixture f;
    int hints = 0, waves = 0;
    auto *buttons = f.place(new SpeedRaceActionButtons([&] { ++hints; }, [&] { ++waves; }), QRect(0, 0, 600, 70));
    EXPECT_EQ(buttons->hintButton()->accessibleName(), QStringLiteral("Hint"));
    EXPECT_EQ(buttons->waveButton()->accessibleName(), QStringLiteral("Wave"));
    f.click(buttons->hintButton());
    f.click(buttons->waveButton());
    buttons->waveButton()->setFocus(Qt::TabFocusReason);
    // The wave button fires once for the click and once for Space while focused, which makes two,
    // while the hint button was only clicked once.
    QTest::keyClick(buttons->waveButton(), Qt::Key_Space);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(waves, 2);

    // Each connection strip's text and colour depend only on its kind. Both strips are built
    // without a parent and never shown.
    RaceConnectionStrip own(RaceConnectionStrip::Kind::self);
    RaceConnectionStrip theirs(RaceConnectionStrip::Kind::opponent);
    EXPECT_EQ(own.text(), QStringLiteral("Connection lost... Reconnecting"));
    EXPECT_EQ(own.colour(), MathsPalette::red700());
    EXPECT_EQ(theirs.text(), QStringLiteral("Opponent disconnected... Waiting 14s"));
    EXPECT_EQ(theirs.colour(), MathsPalette::orange700());
}
