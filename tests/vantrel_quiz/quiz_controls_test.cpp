/*
 * Tests the quiz's presentation controls at two levels. Pure value functions for timer text,
 * accuracy rounding, tier and colour thresholds, option letters and accents, slide-in timing and
 * time-taken text are checked against tables of cases. Live widgets are placed in a ControlWindow
 * and driven by clicks, key presses and direct calls. Animations are jumped to chosen times with
 * setCurrentTime instead of being waited on, so assertions see a given frame or the final look at
 * once. The results test also checks that the stat tiles read as static text to assistive tools
 * and runs a whole-tree accessibility check.
 */
#include "app/core/theme/app_motion.h"
#include "app/features/games/vantrel_quiz/domain/services/quiz_accuracy.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_cross_fade.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_next_button.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_option_tile.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_breakdown.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_slide_in.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_stats_row.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_timer_chip.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_top_bar.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/widget_test_helpers.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <QVariantAnimation>

#include <gtest/gtest.h>

// 245 s is 4 min 5 s and reads 04:05. Negative input reads as 00:00, and minutes never roll into
// hours, so 6000 s reads 100:00.
TEST(QuizControlValues, TimerTextPadsMinutesAndSecondsAndKeepsWholeMinutes)
{
    const std::pair<int, const char *> cases[] = {{245, "04:05"}, {3600, "60:00"}, {0, "00:00"}, {59, "00:59"},
                                                  {-3, "00:00"}, {6000, "100:00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(QuizTimerChip::text(seconds), QString::fromLatin1(text)) << seconds;
}

// 7/9 is 77.8 and gives 78, and 1/8 is 12.5 and gives 13, so halves go up. 1/200 is 0.5 and gives
// 1. A total of zero gives 0 even when correct is 3.
TEST(QuizControlValues, AccuracyRoundsHalvesAwayFromZeroAndIsZeroWithoutQuestions)
{
    const std::tuple<int, int, int> cases[] = {{7, 9, 78}, {2, 3, 67}, {1, 8, 13}, {1, 2, 50}, {1, 200, 1},
                                               {0, 0, 0}, {5, 5, 100}, {3, 0, 0}};
    for (const auto &[correct, total, percent] : cases)
        EXPECT_EQ(quizAccuracyPercent(correct, total), percent) << correct << "/" << total;
}

// Each tier's lower bound is inclusive: 80, 60 and 40 start Excellent, Great Job and Good Effort,
// and everything below 40 is Keep Practicing.
TEST(QuizControlValues, TierAndAccuracyColourEdges)
{
    const std::tuple<int, const char *, QColor> tiers[] = {
        {100, "Excellent!", QuizPalette::gold()},      {80, "Excellent!", QuizPalette::gold()},
        {79, "Great Job!", QuizPalette::silver()},     {60, "Great Job!", QuizPalette::silver()},
        {59, "Good Effort!", QuizPalette::bronze()},   {40, "Good Effort!", QuizPalette::bronze()},
        {39, "Keep Practicing!", QuizPalette::selection()}, {0, "Keep Practicing!", QuizPalette::selection()},
    };
    for (const auto &[accuracy, label, colour] : tiers) {
        EXPECT_EQ(QuizScoreCard::tierFor(accuracy).label, QString::fromLatin1(label)) << accuracy;
        EXPECT_EQ(QuizScoreCard::tierFor(accuracy).color, colour) << accuracy;
    }
    // Accuracy colour is green from 70, amber from 45 to 69 and red below 45. The 78, 67 and 13
    // rows reuse the rounded accuracies from the table above.
    const std::pair<int, QColor> colours[] = {{70, QuizPalette::green()}, {69, QuizPalette::amber()},
                                              {45, QuizPalette::amber()}, {44, QuizPalette::red()},
                                              {78, QuizPalette::green()}, {67, QuizPalette::amber()},
                                              {13, QuizPalette::red()}};
    for (const auto &[accuracy, colour] : colours)
        EXPECT_EQ(QuizScoreCard::accuracyColor(accuracy), colour) << accuracy;
}

// The accent repeats with period four, so positions 0 and 4 are both red, but letters keep
// counting past D: 4 is E and 6 is G.
TEST(QuizControlValues, LettersAndAccentsRepeatEveryFour)
{
    const std::tuple<int, const char *, QColor> cases[] = {
        {0, "A", QuizPalette::red()}, {1, "B", QuizPalette::blue()}, {2, "C", QuizPalette::amber()},
        {3, "D", QuizPalette::teal()}, {4, "E", QuizPalette::red()}, {6, "G", QuizPalette::amber()},
    };
    for (const auto &[position, letter, accent] : cases) {
        EXPECT_EQ(QuizOptionTile::letter(position), QString::fromLatin1(letter));
        EXPECT_EQ(QuizOptionTile::accent(position), accent) << position;
    }
}

// The table fits a start of 0.12 per index held at 0.6 and an end 0.55 later held at 1.0. Index 3
// gives 0.36 to 0.91, index 4 gives 0.48 to 1.0 after holding, and every index from 5 on shares
// 0.6 to 1.0.
TEST(QuizControlValues, SlideInStaggerAndLaterOptionsTakeTheSixthsTiming)
{
    const std::tuple<int, double, double> cases[] = {
        {0, 0.0, 0.55}, {1, 0.12, 0.67}, {3, 0.36, 0.91}, {4, 0.48, 1.0}, {5, 0.6, 1.0}, {6, 0.6, 1.0}, {9, 0.6, 1.0}};
    for (const auto &[index, begin, end] : cases) {
        const QuizSlideInterval iv = quizOptionSlideInterval(index);
        EXPECT_NEAR(iv.begin, begin, 1e-9) << index;
        EXPECT_NEAR(iv.end, end, 1e-9) << index;
    }
    // Option 2 starts at 0.24, so it keeps its full 0.35 offset until then and has moved by 0.5.
    // Option 0 is home by its own end at 0.55.
    EXPECT_NEAR(quizOptionSlideOffset(2, 0.0), 0.35, 1e-9);
    EXPECT_NEAR(quizOptionSlideOffset(2, 0.24), 0.35, 1e-9); // waits for its start
    EXPECT_LT(quizOptionSlideOffset(2, 0.5), 0.35);
    EXPECT_NEAR(quizOptionSlideOffset(0, 0.55), 0.0, 1e-9);
    EXPECT_NEAR(quizOptionSlideOffset(6, 1.0), 0.0, 1e-9);
}

// Unlike the timer chip, minutes here are not zero-padded: 185 s gives 3m 5s.
TEST(QuizControlValues, TimeTakenTexts)
{
    const std::pair<int, const char *> cases[] = {{185, "3m 5s"}, {45, "0m 45s"}, {600, "10m 0s"}, {0, "0m 0s"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(QuizStatsRow::timeText(seconds), QString::fromLatin1(text));
}

namespace {
// Holds a 700 by 500 window with a top-to-bottom ScaledBox filling it. Each add() puts the widget
// into that column and calls activateForTest on the window before the test interacts with it.
struct ControlWindow {
    QWidget window;
    // The ScaledBox is created with the window as its Qt parent, so the window deletes it and this
    // raw pointer only borrows it.
    ScaledBox *column;
    ControlWindow()
    {
        window.resize(700, 500);
        column = new ScaledBox(QBoxLayout::TopToBottom, &window);
        column->setGeometry(0, 0, 700, 500);
    }
    void add(QWidget *w)
    {
        column->box()->addWidget(w);
        activateForTest(&window);
    }
};
} // namespace

TEST(QuizTopBar, ShowsCounterTimerAndProgressAndTurnsRedBelowSixty)
{
    ControlWindow w;
    // The fourth value is false at 60 seconds and true at 59, the step at which the chip runs its
    // look change and turns red.
    auto *bar = new QuizTopBar({3, 10, 60, false, 0.3}, false);
    w.add(bar);
    EXPECT_EQ(bar->counter()->text(), QStringLiteral("Question 3 of 10"));
    EXPECT_EQ(bar->timerChip()->shownText(), QStringLiteral("01:00"));
    EXPECT_DOUBLE_EQ(bar->progressBar()->value(), 0.3);
    EXPECT_EQ(bar->progressBar()->color(), QuizPalette::green());
    EXPECT_EQ(bar->timerChip()->foreground(), QuizPalette::nearBlack());

    bar->setValues({3, 10, 59, true, 0.3});
    QVariantAnimation *look = bar->timerChip()->animation();
    EXPECT_EQ(look->duration(), QuizTimerChip::lookChangeMs);
    // The look change is jumped to its end instead of waited on, so the red foreground can be
    // checked at once.
    look->setCurrentTime(look->duration());
    EXPECT_EQ(bar->timerChip()->foreground(), QuizPalette::red());
    EXPECT_EQ(bar->timerChip()->shownText(), QStringLiteral("00:59"));

    // The chip keeps its width while the digits change.
    const int width = bar->timerChip()->sizeHint().width();
    // At 11 seconds the digits change again, but the chip's size hint must keep its width.
    bar->setValues({3, 10, 11, true, 0.3});
    EXPECT_EQ(bar->timerChip()->sizeHint().width(), width);
}

TEST(QuizOptionTile, TapRunsTheHandlerEvenWhenSelectedAndTheLookFollowsSelection)
{
    ControlWindow w;
    int taps = 0;
    // Position 6 gives letter G and the amber accent, following the period-four rule tested above.
    auto *tile = new QuizOptionTile(6, QStringLiteral("Seven"), false, false, [&taps] { ++taps; });
    w.add(tile);
    EXPECT_EQ(tile->card()->accessibleName(), QStringLiteral("Seven"));
    EXPECT_EQ(tile->card()->letterColor(), QuizPalette::amber());
    clickInWindow(&w.window, tile->card()->mapTo(&w.window, tile->card()->rect().center()));
    EXPECT_EQ(taps, 1);

    tile->setSelected(true);
    // The first animation found is set to badgeChangeMs and then every animation is run to its
    // end, so the checks see the settled selected look.
    tile->card()->findChild<QVariantAnimation *>()->setCurrentTime(QuizOptionCard::badgeChangeMs);
    for (auto *a : tile->card()->findChildren<QVariantAnimation *>())
        a->setCurrentTime(a->duration());
    EXPECT_EQ(tile->card()->badgeFill(), QuizPalette::selection());
    EXPECT_EQ(tile->card()->letterColor(), AppColors::white());
    EXPECT_EQ(tile->card()->label()->resolvedStyle().fontWeight, 700);
    EXPECT_TRUE(tile->card()->isSelected());

    // With keyboard focus, Space counts as a second tap, which shows a selected tile still runs
    // its handler.
    tile->card()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tile->card(), Qt::Key_Space);
    EXPECT_EQ(taps, 2);
}

TEST(QuizNextButton, LabelsAndDisabledButtonDoesNothing)
{
    EXPECT_EQ(QuizNextButton::label(true), QStringLiteral("Submit Quiz  \u2713"));
    EXPECT_EQ(QuizNextButton::label(false), QStringLiteral("Next Question  \u2192"));

    ControlWindow w;
    int presses = 0;
    // Built disabled, so the click and the direct activate() below must both leave presses at 0.
    auto *button = new QuizNextButton(false, false, false, [&presses] { ++presses; });
    w.add(button);
    EXPECT_DOUBLE_EQ(button->shownOpacity(), QuizNextButton::disabledOpacity);
    clickInWindow(&w.window, button->mapTo(&w.window, button->rect().center()));
    button->activate();
    EXPECT_EQ(presses, 0);
    EXPECT_DOUBLE_EQ(button->face()->depth(), 2);

    // Enabling it and marking the last question switch the label, the accessible name and the face
    // colours to the green Submit style.
    button->setButtonEnabled(true);
    button->setLastQuestion(true);
    EXPECT_EQ(button->labelText(), QStringLiteral("Submit Quiz  \u2713"));
    EXPECT_EQ(button->face()->accessibleName(), QStringLiteral("Submit Quiz  \u2713"));
    clickInWindow(&w.window, button->mapTo(&w.window, button->rect().center()));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button->face()->color(), QuizPalette::green());
    EXPECT_EQ(button->face()->edgeColor(), QuizPalette::greenEdge());
}

TEST(QuizResultControls, CardStatsAndBreakdownShowTheirValues)
{
    ControlWindow w;
    // A score of 95 with 78% accuracy falls in the 60 to 79 tier and the green colour band, and
    // the bar shows 0.78.
    auto *card = new QuizScoreCard(95, 78, QStringLiteral("Ranked #4 this week"), false);
    // With no pill text the card creates no child named quizScorePill, which the lookup below
    // checks.
    auto *noPill = new QuizScoreCard(10, 13, std::nullopt, false);
    // 7 of 9 correct at 78% over 185 s gives the values 7/9, 78% and 3m 5s.
    auto *stats = new QuizStatsRow(7, 9, 78, 185, false);
    // The breakdown is 70 base points plus a 0 time bonus for a 70 total. Its third sub-label is
    // empty.
    auto *breakdown = new QuizScoreBreakdown(QStringLiteral("7 \u00d7 10 pts"), 70, 0, 70, false);
    for (QWidget *x : {static_cast<QWidget *>(card), static_cast<QWidget *>(noPill), static_cast<QWidget *>(stats),
                       static_cast<QWidget *>(breakdown)})
        w.column->box()->addWidget(x);
    activateForTest(&w.window);
    EXPECT_EQ(card->tierLabel()->text(), QStringLiteral("Great Job!"));
    EXPECT_EQ(card->points()->text(), QStringLiteral("95"));
    EXPECT_EQ(card->accuracyText()->text(), QStringLiteral("78%"));
    EXPECT_DOUBLE_EQ(card->accuracyBar()->value(), 0.78);
    EXPECT_EQ(card->accuracyBar()->color(), QuizPalette::green());
    EXPECT_NE(card->findChild<AppText *>(QStringLiteral("quizScorePill")), nullptr);
    EXPECT_EQ(noPill->findChild<AppText *>(QStringLiteral("quizScorePill")), nullptr);
    EXPECT_EQ(stats->values(), (QStringList{"7/9", "78%", "3m 5s"}));
    EXPECT_EQ(breakdown->pointTexts(), (QStringList{"70 pts", "+0 pts", "70 pts"}));
    EXPECT_EQ(breakdown->subLabels(), (QStringList{"7 \u00d7 10 pts", "Time remaining bonus", ""}));

    // The cards do nothing: a screen reader hears each as the text it shows, not as a button.
    QStringList statReadings;
    // Each tile must take the StaticText role, and its name must join the value with its caption.
    for (AppPressedContainer *tile : stats->findChildren<AppPressedContainer *>()) {
        QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(tile);
        EXPECT_EQ(reading->role(), QAccessible::StaticText);
        statReadings << reading->text(QAccessible::Name);
    }
    EXPECT_EQ(statReadings, (QStringList{"7/9 Correct", "78% Accuracy", "3m 5s Time Taken"}));
    // The fault list is printed joined on failure so every accessibility fault shows up in the
    // test log.
    const QStringList faults = accessibleTreeFaults(&w.window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(QuizCrossFade, OldChildFadesOutFromASnapshotWhileTheNewOneComesIn)
{
    ControlWindow w;
    auto *fade = new QuizCrossFade(new AppText(QStringLiteral("First"), AppTextVariant::titleLarge));
    w.add(fade);
    // The QPointer turns null once the old child is deleted, which shows that the fade released
    // it.
    QPointer<QWidget> first = fade->child();
    auto *second = new AppText(QStringLiteral("Second"), AppTextVariant::titleLarge);
    fade->setChild(second);
    EXPECT_TRUE(fade->isFading());
    EXPECT_EQ(fade->animation()->duration(), QuizCrossFade::durationMs);
    EXPECT_EQ(fade->child(), second);
    fade->animation()->setCurrentTime(QuizCrossFade::durationMs);
    EXPECT_FALSE(fade->isFading());
    // Deferred deletions run only when the event loop processes them, so they are flushed here
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST(QuizSlideIn, RestartPutsOptionsBackToTheRightAndTheEndBringsThemHome)
{
    ControlWindow w;
    QuizSlideIn slide;
    QList<QuizSlideInSlot *> slotList;
    for (int i = 0; i < 3; ++i) {
        slotList << slide.wrap(new AppText(QStringLiteral("Option %1").arg(i), AppTextVariant::bodyLarge), i);
        w.column->box()->addWidget(slotList.last());
    }
    activateForTest(&w.window);
    // Restarting puts the options back to their start: the third option at the full 0.35 offset
    // and the first fully transparent.
    slide.restart();
    EXPECT_EQ(slide.animation()->duration(), QuizSlideIn::durationMs);
    EXPECT_NEAR(slotList[2]->offsetShare(), 0.35, 1e-9);
    EXPECT_NEAR(slotList[0]->opacity(), 0.0, 1e-9);
    // Halfway through, the first option has started earlier than the third, so it has less offset
    // left.
    slide.animation()->setCurrentTime(QuizSlideIn::durationMs / 2);
    EXPECT_LT(slotList[0]->offsetShare(), slotList[2]->offsetShare());
    // At the end every slot is home, fully opaque, and its child sits at x 0.
    slide.animation()->setCurrentTime(QuizSlideIn::durationMs);
    for (QuizSlideInSlot *s : slotList) {
        EXPECT_NEAR(s->offsetShare(), 0.0, 1e-9);
        EXPECT_NEAR(s->opacity(), 1.0, 1e-9);
        EXPECT_EQ(s->child()->x(), 0);
    }
}
