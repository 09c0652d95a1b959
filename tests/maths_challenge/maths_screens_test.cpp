/*
 * Drives the maths pages in a real window through MathsScreenHarness. It covers the hub reached by
 * routing, the difficulty selector modal opened from the solo tile, and the solo question screen,
 * moved through countdown, playing, feedback and results by clicks and by advancing the fake
 * clock. The helpers find the top screen, pick the right or a wrong option of the shown problem,
 * and wait for controller states published after database work. Further tests check the selector's
 * final size after its entry animation, topic tabs kept in preferences, the routes, an
 * accessibility walk for unnamed full-window panels, and that the selector's backdrop follows the
 * hub live.
 */
#include "app/core/db/daos/streak_dao.h"
#include "app/features/games/maths_challenge/presentation/screens/maths_home_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/results_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/solo_question_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"
#include "app/features/games/maths_challenge/presentation/widgets/math_answer_button.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_selector_modal.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_tile.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_game_modes_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_rules_scroll.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/game/maths_topic_tabs.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/maths_challenge/maths_screen_harness.h"
#include "tests/support/reference_picture.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

using namespace std::chrono_literals;

namespace {

// Names under which saved pictures of the hub and solo pages are grouped.
const QString kHub = QStringLiteral("game-maths-challenge");
const QString kSolo = QStringLiteral("game-maths-challenge-solo");

// Null when the top screen is some other page, which the tests use to check where the router is.
MathsHomeScreen *hubScreen(MathsScreenHarness &h) { return qobject_cast<MathsHomeScreen *>(h.topScreen()); }
SoloQuestionScreen *soloScreen(MathsScreenHarness &h) { return qobject_cast<SoloQuestionScreen *>(h.topScreen()); }

MathAnswerButton *optionButton(SoloQuestionScreen *s, bool right)
{
    // Precondition: a problem is shown, since currentProblem is dereferenced without a check.
    const QString correct = s->shownState().currentProblem->correctAnswer;
    // right = true picks the button whose answer equals the correct one; false picks the first
    // button that differs.
    for (MathAnswerButton *b : s->answerGrid()->buttons())
        if ((b->answer() == correct) == right)
            return b;
    // Null when no button matches, e.g. asking for a wrong option when every button shows the
    // right answer.
    return nullptr;
}

// Opens the hub from the home page as the home card does.
MathsHomeScreen *openHub(MathsScreenHarness &h)
{
    h.router->push(QStringLiteral("/game/maths-challenge"));
    h.settle();
    MathsHomeScreen *hub = hubScreen(h);
    if (hub) {
        // The rules scroll unrolls on entry; jumping its animation to the end leaves the hub at
        // rest before clicks and pictures.
        QSequentialAnimationGroup *unroll = hub->rulesScroll()->animation();
        unroll->setCurrentTime(unroll->totalDuration());
    }
    return hub;
}

MathsDifficultySelectorModal *openSelector(MathsScreenHarness &h, MathsHomeScreen *hub)
{
    h.click(hub->modesGrid()->soloTile());
    // Lets the click's queued work run so the modal exists before it is looked up.
    QCoreApplication::processEvents();
    return h.find<MathsDifficultySelectorModal>();
}

bool selectorGone(MathsScreenHarness &h)
{
    // A closed selector may only be queued for deletion; flushing deferred deletes first keeps a
    // dying modal from being found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !h.find<MathsDifficultySelectorModal>() && hubScreen(h) != nullptr;
}

MathsDifficultyTile *tile(MathsDifficultySelectorModal *selector, QuestionTier tier)
{
    // Hidden tiles are skipped, so a tier the selector does not show yields null.
    for (MathsDifficultyTile *t : selector->tiles())
        if (t->tier() == tier && t->isVisible())
            return t;
    return nullptr;
}

QStringList blurbs(MathsDifficultySelectorModal *selector)
{
    QStringList lines;
    // Easy, medium, hard order; tiers with no visible tile are left out of the list.
    for (QuestionTier tier : {QuestionTier::easy, QuestionTier::medium, QuestionTier::hard})
        if (MathsDifficultyTile *t = tile(selector, tier))
            lines << t->blurb();
    return lines;
}

// Waits for the state the controller publishes after database work.
bool reach(SoloQuestionScreen *s, SoloGameState state)
{
    // Polls until the shown state matches, since the controller publishes some states only after
    // database replies.
    return waitUntil([&] { return s->shownState().state == state; });
}

} // namespace

// The hub's hand-made header (its band, title, streak chip and back button) keeps its kept picture.
TEST(MathsScreens, TheHubHeaderKeepsItsReferencePicture)
{
    MathsScreenHarness h(QSize(1280, 720));
    MathsHomeScreen *hub = openHub(h);
    ASSERT_TRUE(hub);
    // The streak figure comes from the database; waiting for 0 keeps the picture from catching the
    // header before it loads.
    ASSERT_TRUE(waitUntil([&] { return hub->streakFigure() == QStringLiteral("0"); }));
    h.settleForPicture();
    expectMatchesReference(hub->header()->grab().toImage(), QStringLiteral("maths-hub-header-1280"));
}

// The whole solo path by real clicks, at a landscape and a portrait window: hub, selector, a hard run with
// hints, a right and a wrong answer, a time-out, back and Resume, the results; Replay or Go Home at the end.
TEST(MathsScreens, HubSelectorSoloRunAndResults)
{
    // Each window size gets a fresh harness, so database, clock and preferences start empty for
    // both runs.
    for (QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const bool landscape = size.width() > size.height();
        MathsScreenHarness h(size);
        MathsHomeScreen *hub = openHub(h);
        ASSERT_TRUE(hub);
        ASSERT_TRUE(waitUntil([&] { return hub->streakFigure() == QStringLiteral("0"); }));
        EXPECT_EQ(hub->header()->chipLabel(), QStringLiteral("0"));
        h.save(kHub, QStringLiteral("hub"));

        // The selector of a novice: no tabs, the arithmetic lines; its three ways out open nothing.
        MathsDifficultySelectorModal *selector = openSelector(h, hub);
        ASSERT_TRUE(selector);
        EXPECT_FALSE(selector->showsTopicTabs());
        EXPECT_EQ(blurbs(selector), (QStringList{"Simple addition & subtraction. Perfect for warming up!",
                                                 "Includes multiplication & larger numbers. A real challenge!",
                                                 "Division, negatives & time pressure. Ultimate focus!"}));
        h.save(kHub, QStringLiteral("selector"));
        h.click(selector->closeButton());
        EXPECT_TRUE(selectorGone(h));
        selector = openSelector(h, hub);
        // A click in the window's corner, outside the sheet.
        clickInWindow(&h.window, QPoint(4, 4));
        EXPECT_TRUE(waitUntil([&] { return selectorGone(h); })) << "a tap outside closes it";
        selector = openSelector(h, hub);
        // While the selector is open, back closes it and reports true, leaving the hub in place.
        EXPECT_TRUE(h.router->back());
        EXPECT_TRUE(selectorGone(h)) << "back closes it";

        selector = openSelector(h, hub);
        h.click(tile(selector, QuestionTier::hard));
        SoloQuestionScreen *solo = soloScreen(h);
        ASSERT_TRUE(solo);
        // The hard tile starts the run at step 8.
        EXPECT_EQ(solo->difficultyStep(), 8);
        EXPECT_EQ(solo->topic(), QuestionTopic::arithmetic);
        ASSERT_TRUE(reach(solo, SoloGameState::countdown));
        EXPECT_EQ(solo->shownState().currentProblem->difficultyStep, 8);
        // Question and options sit side by side only when the window is wider than tall.
        EXPECT_EQ(solo->isSideBySide(), landscape);

        // The countdown: grey options that take no tap, no hint card.
        EXPECT_TRUE(solo->countdownOverlay()->isVisible());
        EXPECT_FALSE(solo->hintCard());
        h.save(kSolo, QStringLiteral("countdown"));
        // totalProblems staying 0 shows the tap during the countdown made no attempt.
        h.click(optionButton(solo, true));
        EXPECT_EQ(solo->shownState().stats.totalProblems, 0);
        EXPECT_EQ(optionButton(solo, true)->look().face, MathsPalette::grey200());

        // Three seconds of fake time end the countdown.
        h.advance(3s);
        ASSERT_EQ(solo->shownState().state, SoloGameState::playing);
        EXPECT_FALSE(solo->countdownOverlay()->isVisible());
        ASSERT_TRUE(solo->hintCard());
        EXPECT_EQ(solo->hintCard()->floatingLabel(), QStringLiteral("Hint (-2 XP) "));
        // Opening the floating hint shows the first hint and the next button the second, giving
        // level 2.
        h.click(solo->hintCard()->floatingButton());
        h.click(solo->hintCard()->nextHintButton());
        EXPECT_EQ(solo->shownState().activeHintLevel, 2);
        EXPECT_EQ(solo->hintCard()->headerText(), QStringLiteral("Hints (2/3)"));
        h.save(kSolo, QStringLiteral("playing-hints"));

        // Right, then wrong: the chosen option turns green or red, the right one pale green.
        const QString right = solo->shownState().currentProblem->correctAnswer;
        h.click(optionButton(solo, true));
        EXPECT_EQ(solo->shownState().selectedAnswer, right);
        // Answering removes the hint card.
        EXPECT_FALSE(solo->hintCard());
        EXPECT_EQ(optionButton(solo, true)->look().motion, MathAnswerLook::Motion::grow);
        EXPECT_EQ(solo->streakText()->text(), QStringLiteral("1 🔥"));
        h.save(kSolo, QStringLiteral("feedback-right"));
        // One second of feedback after a right answer moves on to the next problem, index 1.
        h.advance(1s);
        ASSERT_EQ(solo->shownState().state, SoloGameState::playing);
        EXPECT_EQ(solo->shownState().currentProblemIndex, 1);
        MathAnswerButton *wrong = optionButton(solo, false);
        h.click(wrong);
        EXPECT_EQ(wrong->look().motion, MathAnswerLook::Motion::shake);
        // The correct option is shown at half strength while the wrong choice shakes.
        EXPECT_NEAR(optionButton(solo, true)->look().face.alphaF(), 0.5, 0.01);
        h.save(kSolo, QStringLiteral("feedback-wrong"));
        // Two seconds are given after a wrong answer here, against one after a right answer.
        h.advance(2s);

        // A time-out: the clock turns red under 10 s, then nothing is chosen and the right option shows.
        ASSERT_EQ(solo->shownState().state, SoloGameState::playing);
        // 20 s leaves 0:10 with a blue bar and grey clock; half a second more already shows 0:09.
        h.advance(20s);
        EXPECT_EQ(solo->clockText(), QStringLiteral("0:10"));
        EXPECT_EQ(solo->timeBar()->color(), MathsPalette::blue500());
        EXPECT_EQ(solo->clockColor(), MathsPalette::grey600());
        h.advance(500ms);
        EXPECT_EQ(solo->clockText(), QStringLiteral("0:09"));
        EXPECT_EQ(solo->timeBar()->color(), MathsPalette::red500());
        EXPECT_EQ(solo->clockColor(), MathsPalette::red500());
        // Another 9 s runs the question out, and the attempt is stored as a timeout with an empty
        // chosen answer.
        h.advance(9s);
        ASSERT_EQ(solo->shownState().state, SoloGameState::feedback);
        EXPECT_EQ(solo->shownState().selectedAnswer, QString(""));
        EXPECT_EQ(solo->shownState().stats.attempts.last().submissionType, SubmissionType::timeout);
        h.advance(2s);

        // Back asks whether to forfeit; Resume leaves the clock running.
        ASSERT_EQ(solo->shownState().state, SoloGameState::playing);
        // false means the router did not pop the solo screen; the dialog is then found by its
        // object name.
        EXPECT_FALSE(h.router->back());
        auto *dialog = h.find<ConfirmDialog>(QStringLiteral("mathsForfeitDialog"));
        ASSERT_TRUE(dialog);
        h.save(kSolo, QStringLiteral("forfeit"));
        const int before = solo->shownState().timeRemaining;
        h.advance(2s);
        EXPECT_LT(solo->shownState().timeRemaining, before);
        h.click(dialog->cancelButton());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(h.find<ConfirmDialog>(QStringLiteral("mathsForfeitDialog")));
        // Resume keeps the same solo screen on top.
        EXPECT_EQ(soloScreen(h), solo);

        // Seven right answers finish the run: stored once, one streak record, one sync request.
        for (int i = 0; i < 7; ++i) {
            ASSERT_TRUE(reach(solo, SoloGameState::playing));
            h.click(optionButton(solo, true));
            if (i == 6) {
                // The sync request is awaited before the last feedback second is advanced.
                ASSERT_TRUE(waitUntil([&] { return h.network->checks == 1; }));
            }
            h.advance(1s);
        }
        ASSERT_TRUE(reach(solo, SoloGameState::results));
        ASSERT_TRUE(solo->resultsScreen());
        // One right, one wrong and one timeout, then seven right answers, make ten problems with
        // eight correct: 8/10, 80% and a best streak of 7.
        EXPECT_EQ(solo->resultsScreen()->correctText(), QStringLiteral("8/10"));
        EXPECT_EQ(solo->resultsScreen()->accuracyText(), QStringLiteral("80%"));
        EXPECT_EQ(h.row().gamesPlayed, 1);
        EXPECT_EQ(h.row().highestStreak, 7);
        StreakDao streaks(*h.database);
        EXPECT_EQ(runTask(streaks.getDailyStreak()).currentStreak, 1);
        h.save(kSolo, QStringLiteral("results"));

        // Landscape tries Replay and portrait Go Home, so both ways back to the hub are covered.
        if (landscape) {
            // Replay starts a new run of the same step; forfeiting it goes back to the hub.
            h.click(solo->resultsScreen()->replayButton());
            ASSERT_TRUE(reach(solo, SoloGameState::countdown));
            EXPECT_EQ(solo->shownState().currentProblem->difficultyStep, 8);
            // The replayed run is in its countdown, yet back still asks to forfeit.
            EXPECT_FALSE(h.router->back());
            auto *forfeit = h.find<ConfirmDialog>(QStringLiteral("mathsForfeitDialog"));
            ASSERT_TRUE(forfeit);
            h.click(forfeit->confirmButton());
        } else {
            h.click(solo->resultsScreen()->goHomeButton());
        }
        h.settle();
        ASSERT_EQ(hubScreen(h), hub);
        // The hub reloads its chip from the stored best streak after the run.
        EXPECT_TRUE(waitUntil([&] { return hub->header()->chipLabel() == QStringLiteral("7"); }))
            << "the new best streak shows on return";
        EXPECT_EQ(hub->header()->chip()->accessibleName(), QStringLiteral("Best streak: 7"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FakeTime::flush();
        // Flushing deletes and posted work first makes the count reflect only timers left behind
        // by the closed screen.
        EXPECT_EQ(h.time->activeTimers(), 0) << "the run's timers went with its screen";
    }
}

// With the entry animation running, as in the program, the picker still ends at its full size: every tier
// inside the card, nothing to scroll.
TEST(MathsScreens, TheSelectorEndsAtItsFullSizeAfterItsEntry)
{
    MathsScreenHarness h(QSize(1280, 720));
    MathsHomeScreen *hub = openHub(h);
    ASSERT_TRUE(hub);
    // Animations are made real for this test only and set back to instant at the end, since the
    // other tests rely on instant ones.
    AppMotion::setAnimationsInstant(false);
    MathsDifficultySelectorModal *selector = openSelector(h, hub);
    ASSERT_TRUE(selector && selector->overlay());
    QVariantAnimation *entry = selector->overlay()->animation();
    ASSERT_EQ(entry->state(), QAbstractAnimation::Running);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(); // the picker's own first placement comes and goes mid entry
    // Jumps the entry to its end, then lets the final layout run.
    entry->setCurrentTime(entry->duration());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    AppMotion::setAnimationsInstant(true);

    QWidget *sheet = selector->sheet();
    auto *scroll = sheet->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    ASSERT_EQ(selector->tiles().size(), 3);
    for (MathsDifficultyTile *t : selector->tiles()) {
        // Each tile's rectangle in viewport coordinates must lie wholly inside the visible
        // viewport.
        const QRect shown(t->mapTo(scroll->viewport(), QPoint(0, 0)), t->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << static_cast<int>(t->tier());
    }
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    h.save(kHub, QStringLiteral("selector-after-entry"));
}

// A challenger with "algebra" stored sees the tabs and the algebra lines; a switch is kept for next time.
TEST(MathsScreens, TopicTabsForAChallenger)
{
    // A challenger with "algebra" stored under maths_solo_topic.
    MathsScreenHarness h(QSize(1280, 720), PlayerLevel::challenger, QStringLiteral("algebra"));
    MathsHomeScreen *hub = openHub(h);
    ASSERT_TRUE(hub);
    MathsDifficultySelectorModal *selector = openSelector(h, hub);
    ASSERT_TRUE(selector && selector->topicTabs());
    EXPECT_EQ(selector->topicTabs()->selected(), QuestionTopic::algebra);
    EXPECT_EQ(blurbs(selector), (QStringList{"Find x: 5x + 1 = 46", "Brackets and x on both sides: 3(x + 4) = 21",
                                             "Two equations: y = 5x and x + y = 12"}));
    h.save(kHub, QStringLiteral("selector-algebra"));

    // Switching tabs swaps the blurbs and writes the new topic to preferences at once.
    h.click(selector->topicTabs()->tab(QuestionTopic::arithmetic));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(blurbs(selector).value(0), QStringLiteral("Simple addition & subtraction. Perfect for warming up!"));
    EXPECT_EQ(h.preferences->getString(QStringLiteral("maths_solo_topic")), QStringLiteral("arithmetic"));
    h.click(selector->closeButton());
    ASSERT_TRUE(selectorGone(h));

    // Reopening reads the stored topic, so the arithmetic tab is selected.
    selector = openSelector(h, hub);
    ASSERT_TRUE(selector && selector->topicTabs());
    EXPECT_EQ(selector->topicTabs()->selected(), QuestionTopic::arithmetic);
    h.click(selector->topicTabs()->tab(QuestionTopic::algebra));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    h.click(tile(selector, QuestionTier::easy));
    SoloQuestionScreen *solo = soloScreen(h);
    ASSERT_TRUE(solo);
    EXPECT_EQ(solo->topic(), QuestionTopic::algebra);
    // The easy tile starts at step 2 on either topic.
    EXPECT_EQ(solo->difficultyStep(), 2);
    ASSERT_TRUE(reach(solo, SoloGameState::countdown));
    // An algebra problem for a challenger puts its question on a second line.
    EXPECT_TRUE(solo->shownState().currentProblem->text.contains(QLatin1Char('\n')));
}

// The route builds the solo screen from its extra: nothing means step 2 on arithmetic; Speed Race opens the
// players list filtered to races.
TEST(MathsScreens, RoutesAndTheRaceTile)
{
    MathsScreenHarness h(QSize(1280, 720));
    // A solo route with no extra starts at step 2 on arithmetic.
    h.router->push(QStringLiteral("/game/maths-challenge/solo"));
    SoloQuestionScreen *solo = soloScreen(h);
    ASSERT_TRUE(solo);
    EXPECT_EQ(solo->difficultyStep(), 2);
    EXPECT_EQ(solo->topic(), QuestionTopic::arithmetic);
    ASSERT_TRUE(reach(solo, SoloGameState::countdown));
    EXPECT_EQ(solo->shownState().currentProblem->difficultyStep, 2);
    // Back to the root so openHub pushes the hub from the home page.
    h.router->go(QStringLiteral("/"));

    MathsHomeScreen *hub = openHub(h);
    ASSERT_TRUE(hub);
    h.click(hub->modesGrid()->raceTile());
    h.settle();
    // The race tile routes to the players list with gameType=speed_race.
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/global-players?gameType=speed_race"));
}

namespace {
// The parts a reader could move to that have no name and cover the whole window, described by role and widget.
void mathsScreensUnnamedPanels(QAccessibleInterface *iface, const QRect &window, QStringList &found)
{
    // An invisible part hides its children too, so the walk stops there.
    if (!iface || iface->state().invisible)
        return;
    const QAccessible::State state = iface->state();
    // Counts a part that can take the focus, has no name and whose screen rectangle covers the
    // whole window.
    if ((state.focusable || state.focused) && iface->text(QAccessible::Name).isEmpty() && iface->rect().contains(window))
        found << QStringLiteral("%1 %2").arg(int(iface->role())).arg(QString::fromLatin1(iface->object()->metaObject()->className()));
    for (int i = 0; i < iface->childCount(); ++i)
        mathsScreensUnnamedPanels(iface->child(i), window, found);
}
} // namespace

// The picker is read as one named dialog: no unnamed part over the whole window takes the focus.
TEST(MathsScreens, TheSelectorPutsNoUnnamedPanelOverTheWindow)
{
    MathsScreenHarness h(QSize(1280, 720));
    MathsHomeScreen *hub = openHub(h);
    ASSERT_TRUE(hub);
    ASSERT_TRUE(openSelector(h, hub));
    h.settle();
    QStringList found;
    // The window's rectangle in global coordinates, matching the screen rectangles the interfaces
    // report.
    mathsScreensUnnamedPanels(QAccessible::queryAccessibleInterface(&h.window),
                              QRect(h.window.mapToGlobal(QPoint(0, 0)), h.window.size()), found);
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("; ")).toStdString();
}

// The picker blurs the hub as it is now: a patch of the hub that changes colour under the open picker changes
// colour in its backdrop too.
TEST(MathsScreens, TheSelectorBlursTheHubAsItIsNow)
{
    MathsScreenHarness h(QSize(1280, 720));
    MathsHomeScreen *hub = openHub(h);
    ASSERT_TRUE(hub);
    // A coloured square added to the hub and raised above its content so it shows in the backdrop.
    auto *patch = new QWidget(hub);
    patch->setGeometry(20, 300, 120, 120);
    patch->setAutoFillBackground(true);
    const auto paintPatch = [patch](QColor colour) {
        QPalette palette = patch->palette();
        palette.setColor(QPalette::Window, colour);
        patch->setPalette(palette);
    };
    paintPatch(Qt::red);
    patch->show();
    patch->raise();
    h.settle();
    MathsDifficultySelectorModal *selector = openSelector(h, hub);
    ASSERT_TRUE(selector && selector->overlay());
    h.settle();
    OverlayModal *overlay = selector->overlay();
    // The patch centre in overlay coordinates, where the backdrop image is sampled.
    const QPoint centre = overlay->mapFromGlobal(patch->mapToGlobal(patch->rect().center()));
    const auto seen = [&] {
        const QImage &backdrop = overlay->backdrop();
        // The backdrop is in device pixels, so the point is scaled by its device pixel ratio.
        return backdrop.pixelColor(centre * backdrop.devicePixelRatio());
    };
    // Red must lead blue by more than 100 even after blurring.
    EXPECT_GT(seen().red(), seen().blue() + 100) << seen().name().toStdString();

    paintPatch(Qt::blue);
    h.settle();
    // After the patch turns blue, the open picker's backdrop must lead in blue, so it is taken
    // from the hub as it is now, not once at opening.
    EXPECT_GT(seen().blue(), seen().red() + 100) << seen().name().toStdString();
}
