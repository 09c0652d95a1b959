/*
 * Widget tests for the maths challenge views. Each view is placed on a page of a RootFixture
 * window and driven by a FakeTime shared through MotionClock. Animations, waits and frame timers
 * therefore move only when a test calls advance. Clicks go through window coordinates, so whatever
 * lies on top at that point receives them, which also checks overlays and hit areas.
 */
#include "app/features/games/maths_challenge/presentation/screens/results_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"
#include "app/features/games/maths_challenge/presentation/widgets/math_answer_button.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_question_display.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/fake_time.h"
#include "tests/widgets/root_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMetaEnum>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Three hints, matching the "/3" counts the card shows.
const QStringList kHints{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};

// A view alone on a page of the kit's root stack, on its own fake clock.
struct ViewFixture {
    // FakeTime must outlive the MotionClock that uses it, so it is held by shared_ptr.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    RootFixture root{QSize(1280, 720)};
    // The aliasing constructor makes both pointers share ownership with time while pointing at the
    // same FakeTime seen as AppClock and as TimerFactory.
    MotionClock motion{std::shared_ptr<AppClock>(time, time.get()), std::shared_ptr<TimerFactory>(time, time.get())};

    template <typename W>
    W *place(W *view)
    {
        // The view fills the page. processEvents lets show and layout events run before the test
        // reads sizes or visibility.
        view->setParent(root.page);
        view->setGeometry(root.page->rect());
        view->show();
        QCoreApplication::processEvents();
        return view;
    }
    // The click lands at the widget's centre in window coordinates. A widget covered at that point
    // would not receive it.
    void click(QWidget *w) { clickInWindow(&root.window, w->mapTo(&root.window, w->rect().center())); }
};

} // namespace

TEST(HintSystemCardTest, WhatShowsForHintsCollapseAndFloatingButton)
{
    struct Case {
        int hintsUsed;
        bool collapse; // the learner closed the panel after the third hint
        bool floating;
        bool panel;
        bool button;
        const char *label;
    };
    // Without hints, a floating card shows only the button, whose label has a trailing space and
    // no count. A non-floating card shows nothing until a hint exists. After the third hint is
    // closed, the button returns with "(3/3)".
    const Case cases[] = {
        {0, false, true, false, true, "Hint (-2 XP) "},
        {0, false, false, false, false, ""},
        {1, false, true, true, false, ""},
        {2, false, false, true, false, ""},
        {3, false, true, true, false, ""},
        {3, true, true, false, true, "Hint (-2 XP) (3/3)"},
        {3, true, false, false, false, ""},
    };
    for (const Case &c : cases) {
        ViewFixture f;
        auto *card = f.place(new HintSystemCard(kHints, c.hintsUsed, [] {}, c.floating, f.motion));
        if (c.collapse) {
            // The close tap is made only after the slide-in has run its full time.
            f.time->advance(HintSystemCard::panelSlide);
            f.click(card->closeButton());
        }
        const std::string name = std::to_string(c.hintsUsed) + (c.collapse ? " collapsed" : "") + (c.floating ? " floating" : "");
        EXPECT_EQ(card->isPanelShown(), c.panel) << name;
        EXPECT_EQ(card->panel()->isVisible(), c.panel) << name;
        EXPECT_EQ(card->floatingButton()->isVisible(), c.button) << name;
        if (c.button) {
            EXPECT_EQ(card->floatingLabel(), QString::fromUtf8(c.label)) << name;
        }
        if (c.panel) {
            EXPECT_EQ(card->headerText(), QStringLiteral("Hints (%1/3)").arg(c.hintsUsed)) << name;
            EXPECT_EQ(card->shownHintLines().size(), c.hintsUsed) << name;
            // The next-hint button and the close button exclude each other: one shows below three
            // hints, the other at three.
            EXPECT_EQ(card->nextHintButton()->isVisible(), c.hintsUsed < 3) << name;
            EXPECT_EQ(card->closeButton()->isVisible(), c.hintsUsed >= 3) << name;
        }
    }
}

TEST(HintSystemCardTest, TapsAskForTheFirstHintOrReopenThePanel)
{
    ViewFixture f;
    int asked = 0;
    HintSystemCard *card = nullptr;
    // The callback feeds the new count back with setHintsUsed, as the owner would. card is
    // assigned before any click can call it.
    card = f.place(new HintSystemCard(kHints, 0, [&] { card->setHintsUsed(++asked); }, true, f.motion));
    f.click(card->floatingButton());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(card->shownHintLines(), QStringList{QStringLiteral("1. First")});
    // The first tap has just opened the panel, so its slide is run out before the next-hint button
    // is tapped.
    f.time->advance(HintSystemCard::panelSlide);
    f.click(card->nextHintButton());
    f.click(card->nextHintButton());
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(card->shownHintLines(), (QStringList{"1. First", "2. Second", "3. Third"}));
    f.click(card->closeButton());
    EXPECT_EQ(card->floatingLabel(), QStringLiteral("Hint (-2 XP) (3/3)"));
    f.click(card->floatingButton());
    EXPECT_EQ(asked, 3) << "reopening asks for nothing";
    EXPECT_TRUE(card->isPanelShown());
    // Taps away from the card reach the page below.
    clickInWindow(&f.root.window, f.root.pageButtonCentre());
    EXPECT_EQ(f.root.pageTaps, 1);
}

TEST(HintSystemCardTest, FifteenSecondsWithoutAHintMakeTheButtonWobble)
{
    ViewFixture f;
    auto *card = f.place(new HintSystemCard(kHints, 0, [] {}, true, f.motion));
    // The nudge starts exactly at 15000 ms, not before.
    f.time->advance(14999ms);
    EXPECT_FALSE(card->isNudging());
    f.time->advance(1ms);
    EXPECT_TRUE(card->isNudging());
    // Each wobbleLeg swings the turn to the other side, first +0.05 and then −0.05.
    f.time->advance(HintSystemCard::wobbleLeg);
    EXPECT_NEAR(card->wobbleTurn(), 0.05, 1e-9);
    f.time->advance(HintSystemCard::wobbleLeg);
    EXPECT_NEAR(card->wobbleTurn(), -0.05, 1e-9);

    card->setHintsUsed(1); // a hint stops it and starts a new wait
    EXPECT_FALSE(card->isNudging());
    EXPECT_EQ(card->wobbleTurn(), 0);
    f.time->advance(15s);
    EXPECT_TRUE(card->isNudging());
    // Past 30 s with three hints used, no new wait was started.
    card->setHintsUsed(3);
    f.time->advance(30s);
    EXPECT_FALSE(card->isNudging()) << "no wait after the third hint";

    // A card removed before its wait ends leaves nothing running.
    auto *early = f.place(new HintSystemCard(kHints, 0, [] {}, true, f.motion));
    // Deleting both cards with waits still pending must stop their timers. No timer is left active
    // afterwards.
    f.time->advance(5s);
    delete early;
    delete card;
    f.time->advance(20s);
    EXPECT_EQ(f.time->activeTimers(), 0);
}

TEST(MathAnswerButtonTest, LookByState)
{
    using M = MathAnswerLook::Motion;
    using namespace MathsPalette;
    // The right answer shown while not picked uses green500 at half alpha.
    QColor paleGreen = green500();
    paleGreen.setAlphaF(0.5);
    struct Case {
        bool selected;
        std::optional<bool> correct;
        bool disabled;
        MathAnswerLook look;
    };
    // An enabled tile and a selected one have depth 6. A disabled tile not picked drops to depth
    // 2. Only a selected tile with a verdict moves: it grows when right and shakes when wrong.
    const Case cases[] = {
        {false, std::nullopt, false, {white(), grey300(), black87(), 6, M::none}},
        {true, true, true, {green500(), green900(), white(), 6, M::grow}},
        {true, false, true, {red500(), red900(), white(), 6, M::shake}},
        {true, std::nullopt, true, {white(), grey300(), black87(), 6, M::none}},
        {false, true, true, {paleGreen, grey300(), white(), 2, M::none}},
        {false, false, true, {grey200(), transparent(), grey500(), 2, M::none}},
        {false, std::nullopt, true, {grey200(), transparent(), grey500(), 2, M::none}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MathAnswerLook::of(c.selected, c.correct, c.disabled, false), c.look)
            << c.selected << c.correct.value_or(-1) << c.disabled;
    // The last argument raises the selected depth to 10 and leaves an unpicked one at 2.
    EXPECT_EQ(MathAnswerLook::of(true, true, true, true).depth, 10) << "tablet depth";
    EXPECT_EQ(MathAnswerLook::of(false, true, true, true).depth, 2);

    // growScale rises from 1 to 1.05 by 200 and holds there. shakeOffset is large early and back
    // at 0 by 400.
    EXPECT_DOUBLE_EQ(MathAnswerLook::growScale(0), 1.0);
    EXPECT_DOUBLE_EQ(MathAnswerLook::growScale(200), 1.05);
    EXPECT_DOUBLE_EQ(MathAnswerLook::growScale(5000), 1.05) << "grows once and stays";
    EXPECT_DOUBLE_EQ(MathAnswerLook::shakeOffset(400), 0.0);
    EXPECT_GT(std::abs(MathAnswerLook::shakeOffset(25)), 1.0);
}

TEST(MathsAnswerGridTest, ShowsTheTypographicMinusButSubmitsTheOptionAndDisablesTaps)
{
    ViewFixture f;
    QStringList submitted;
    auto *grid = f.place(new MathsAnswerGrid(f.motion, [&](const QString &o) { submitted << o; }));
    const QStringList options{QStringLiteral("-5"), QStringLiteral("5-3"), QStringLiteral("7"), QStringLiteral("8"),
                              QStringLiteral("9")};
    // Data fields in order: options, picked answer, right answer, whether taps are taken, and
    // whether the verdict shows. The resize gives the grid the height it needs so every cell gets
    // a rect.
    grid->setData({options, std::nullopt, QStringLiteral("-5"), true, false});
    grid->resize(grid->width(), grid->heightForWidth(grid->width()));
    ASSERT_EQ(grid->buttons().size(), 5);
    // Label and accessible name both show U+2212, while the callback below gets the raw option
    // "-5".
    EXPECT_EQ(grid->buttons()[0]->label()->text(), QStringLiteral("\u22125"));
    EXPECT_EQ(grid->buttons()[0]->tile()->accessibleName(), QStringLiteral("\u22125"));
    EXPECT_EQ(grid->buttons()[1]->label()->text(), QStringLiteral("5-3"));
    // Five options: two full rows and a last one whose second half stays empty.
    EXPECT_EQ(grid->cellRect(4).width(), grid->cellRect(0).width());
    EXPECT_EQ(grid->cellRect(4).left(), grid->cellRect(0).left());
    // QRect::bottom() is top + height − 1, hence the +1 before the gap.
    EXPECT_EQ(grid->cellRect(4).top(), grid->cellRect(2).bottom() + 1 + grid->px(MathsAnswerGrid::gap));

    f.click(grid->buttons()[0]);
    EXPECT_EQ(submitted, QStringList{QStringLiteral("-5")});
    // "-5" is now picked and right, taps are off, and the verdict shows.
    grid->setData({options, QStringLiteral("-5"), QStringLiteral("-5"), false, true});
    f.click(grid->buttons()[2]);
    EXPECT_EQ(submitted.size(), 1) << "a disabled option takes no tap";
    // A tile taking no tap also drops the pointing-hand cursor.
    EXPECT_EQ(grid->buttons()[2]->tile()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(grid->buttons()[0]->look().motion, MathAnswerLook::Motion::grow);
    EXPECT_EQ(grid->buttons()[2]->look().face, MathsPalette::grey200());
}

// Options that take no tap (the countdown, the verdict) are read as the text they show, the verdict included,
// not as buttons that are off; once they take taps they are buttons again.
TEST(MathsAnswerGridTest, OptionsReadAsButtonsOnlyWhileTheyTakeTaps)
{
    ViewFixture f;
    auto *grid = f.place(new MathsAnswerGrid(f.motion, [](const QString &) {}));
    const QStringList options{QStringLiteral("-5"), QStringLiteral("7"), QStringLiteral("8")};
    // Each tile is read as its role's enum key, a space, and its accessible name, which is what a
    // screen reader is given.
    const auto readings = [&] {
        QStringList out;
        for (MathAnswerButton *button : grid->buttons()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button->tile());
            out << QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role())) + QLatin1Char(' ')
                       + iface->text(QAccessible::Name);
        }
        return out;
    };
    struct Case {
        const char *phase;
        MathsAnswerGrid::Data data;
        QStringList heard;
    };
    // In the verdict phase, the right answer and the pick gain spoken suffixes. A timeout has no
    // pick, so only "the right answer" is added.
    const Case cases[] = {
        {"countdown", {options, std::nullopt, QStringLiteral("-5"), false, false},
         {QStringLiteral("StaticText \u22125"), QStringLiteral("StaticText 7"), QStringLiteral("StaticText 8")}},
        {"playing", {options, std::nullopt, QStringLiteral("-5"), true, false},
         {QStringLiteral("Button \u22125"), QStringLiteral("Button 7"), QStringLiteral("Button 8")}},
        {"a wrong pick", {options, QStringLiteral("8"), QStringLiteral("-5"), false, true},
         {QStringLiteral("StaticText \u22125, the right answer"), QStringLiteral("StaticText 7"),
          QStringLiteral("StaticText 8, your answer, wrong")}},
        {"a right pick", {options, QStringLiteral("-5"), QStringLiteral("-5"), false, true},
         {QStringLiteral("StaticText \u22125, your answer, right"), QStringLiteral("StaticText 7"), QStringLiteral("StaticText 8")}},
        {"time ran out", {options, std::nullopt, QStringLiteral("7"), false, true},
         {QStringLiteral("StaticText \u22125"), QStringLiteral("StaticText 7, the right answer"), QStringLiteral("StaticText 8")}},
        {"the next problem", {options, std::nullopt, QStringLiteral("7"), true, false},
         {QStringLiteral("Button \u22125"), QStringLiteral("Button 7"), QStringLiteral("Button 8")}},
    };
    for (const Case &c : cases) {
        grid->setData(c.data);
        EXPECT_EQ(readings(), c.heard) << c.phase;
    }
}

TEST(MathsQuestionDisplayTest, SizesByLinesAndWidthClass)
{
    ViewFixture f;
    auto *single = f.place(new MathsQuestionDisplay(QStringLiteral("12 + 30 = ?"), f.motion));
    auto *lines = f.place(new MathsQuestionDisplay(QStringLiteral("3x + 1 = 10\nx = ?"), f.motion));
    auto *empty = f.place(new MathsQuestionDisplay(QString(), f.motion));
    // 1280 wide is of the tablet class.
    EXPECT_EQ(single->designFontSize(), 80);
    EXPECT_EQ(lines->designFontSize(), 56);
    EXPECT_EQ(lines->lineHeightFactor(), 1.3);
    EXPECT_EQ(empty->sizeHint(), QSize(0, 0));
    // Shrunk to fit a narrow space, never grown.
    single->resize(single->px(100), single->px(400));
    EXPECT_LT(single->fittedPixelSize(), single->pxf(80));
    single->resize(single->px(2000), single->px(400));
    EXPECT_DOUBLE_EQ(single->fittedPixelSize(), single->pxf(80));

    // On a 480-wide window, the same two-line text falls to 28. The display is parented straight
    // to that page and shown without place().
    RootFixture narrow(QSize(480, 700));
    auto *phone = new MathsQuestionDisplay(QStringLiteral("3x + 1 = 10\nx = ?"), f.motion, narrow.page);
    phone->show();
    EXPECT_EQ(phone->designFontSize(), 28);
}

TEST(MathsQuestionDisplayTest, FadesAndSlidesInOnTheInjectedClock)
{
    ViewFixture f;
    auto *display = f.place(new MathsQuestionDisplay(QStringLiteral("12 + 30 = ?"), f.motion));
    // Entry starts fully transparent, offset by about a tenth of its height. It is about half
    // visible at 150 ms and fully settled by 400 ms.
    EXPECT_EQ(display->entryOpacity(), 0);
    EXPECT_NEAR(display->entryOffset(), display->height() / 10.0, 0.5);
    f.time->advance(150ms);
    EXPECT_NEAR(display->entryOpacity(), 0.5, 0.06);
    f.time->advance(250ms);
    EXPECT_EQ(display->entryOpacity(), 1);
    EXPECT_EQ(display->entryOffset(), 0);
    f.time->advance(100ms);
    // By 500 ms the animation's frame timer has been stopped.
    EXPECT_EQ(f.time->activeTimers(), 0) << "the frames stop with the motion";
}

TEST(ResultsScreenTest, FiguresAndButtons)
{
    struct Case {
        SessionStats stats;
        const char *xp, *accuracy, *correct, *streak;
    };
    // Accuracy uses the same rounding as resultsAccuracy. A stat left unset shows as 0, so no
    // problems still reads "0/0" and "0%".
    const Case cases[] = {
        {SessionStats{.totalXP = 150, .correctCount = 7, .totalProblems = 10, .bestStreak = 4}, "+150 XP", "70%", "7/10", "4 🔥"},
        {SessionStats{.totalXP = 0, .correctCount = 2, .totalProblems = 3}, "+0 XP", "67%", "2/3", "0 🔥"},
        {SessionStats{.correctCount = 1, .totalProblems = 8}, "+0 XP", "13%", "1/8", "0 🔥"},
        {SessionStats{}, "+0 XP", "0%", "0/0", "0 🔥"},
    };
    // The entry motion is not what this checks: it stands at its end.
    AppMotion::setAnimationsInstant(true);
    for (const Case &c : cases) {
        ViewFixture f;
        int replays = 0, homes = 0;
        auto *results = f.place(new ResultsScreen(c.stats, [&] { ++replays; }, [&] { ++homes; }, f.motion));
        EXPECT_EQ(results->xpText(), QString::fromUtf8(c.xp));
        EXPECT_EQ(results->accuracyText(), QString::fromUtf8(c.accuracy));
        EXPECT_EQ(results->correctText(), QString::fromUtf8(c.correct));
        EXPECT_EQ(results->bestStreakText(), QString::fromUtf8(c.streak));
        // The taps are made only after the entry time has elapsed.
        f.time->advance(ResultsScreen::entryTime);
        f.click(results->replayButton());
        f.click(results->goHomeButton());
        EXPECT_EQ(replays, 1);
        EXPECT_EQ(homes, 1);
    }
    // setAnimationsInstant is a static switch, so it is turned back off here or later tests would
    // see motions that never animate.
    AppMotion::setAnimationsInstant(false);
}
