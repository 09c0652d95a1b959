/*
 * Checks the onboarding widgets: the step layout's action button while loading or without an
 * action, the registration header without back, the avatar grid's columns, taps, selection and
 * glow, glow under instant motion, the level picker's selection and wrapping, and the institution
 * badge's role suffix and tooltip. Tests read state through accessors, the accessibility interface
 * and grabbed pixels.
 */
#include "app/core/theme/app_motion.h"
#include "app/core/constants/app_images.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/onboarding/avatar_selection_grid.h"
#include "app/shared/widgets/onboarding/institution_badge.h"
#include "app/shared/widgets/onboarding/level_picker.h"
#include "app/shared/widgets/onboarding/onboarding_action_button.h"
#include "app/shared/widgets/onboarding/onboarding_step_layout.h"
#include "app/shared/widgets/onboarding/registration_header.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/widgets/root_fixture.h"

#include <QAccessible>

#include <gtest/gtest.h>

TEST(OnboardingStepLayout, LoadingIgnoresTapsAndNoActionIsDisabled)
{
    RootFixture root(QSize(1366, 768));
    int taps = 0;
    // The braced options give a title, a back action, content, an action label, an action counting
    // taps, and true for loading, which shows the spinner instead of the label.
    auto *layout = new OnboardingStepLayout({QStringLiteral("Choose your Avatar"), [] {}, new QWidget,
                                             QStringLiteral("Complete Setup"), [&] { ++taps; }, true});
    root.navigator->push(layout);
    QCoreApplication::processEvents();
    OnboardingActionButton *b = layout->actionButton();
    EXPECT_TRUE(b->spinner()->isVisible());
    EXPECT_FALSE(b->labelView()->isVisible());
    // Both a real click and a direct activate() are tried; neither may reach the action while
    // loading.
    clickInWindow(&root.window, b->mapTo(&root.window, b->rect().center()));
    b->activate();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(b->color(), QColor::fromRgba(0xFFBDBDBD)) << "grey while saving";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(b)->state().disabled) << "announced disabled while saving";
    // Passing a new action with loading false makes the button tappable again, and accessibility
    // drops the disabled state.
    layout->setAction([&] { ++taps; }, false);
    clickInWindow(&root.window, b->mapTo(&root.window, b->rect().center()));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(b)->state().disabled);

    // A null action disables the button even though it is not loading. It turns the same colour as
    // while saving and sits at depth 2.
    layout->setAction(nullptr, false);
    EXPECT_EQ(b->color(), QColor::fromRgba(0xFFBDBDBD));
    EXPECT_DOUBLE_EQ(b->depth(), 2);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(b)->state().disabled);
}

TEST(RegistrationHeader, WithoutBackTheArrowIsFadedAndInert)
{
    // A null back action leaves the button with no tap handler and a faded icon, while it keeps
    // its "Back" tooltip.
    RegistrationHeader header(QStringLiteral("About you"), nullptr);
    EXPECT_FALSE(header.backButton()->hasOnTap());
    EXPECT_EQ(header.backButton()->icon()->effectiveColor(), QColor::fromRgba(0x42000000));
    EXPECT_EQ(header.backButton()->toolTip(), QStringLiteral("Back"));
}

TEST(AvatarSelectionGrid, ColumnsFollowTheWindowAndTapsReportTheIndex)
{
    struct Row {
        QSize window;
        int columns;
    } rows[] = {{QSize(500, 800), 3}, {QSize(700, 900), 4}, {QSize(1000, 700), 5}};
    for (const Row &r : rows) {
        RootFixture root(r.window);
        std::vector<int> picked;
        auto *grid = new AvatarSelectionGrid(AppImages::avatars(), std::nullopt, [&](int i) { picked.push_back(i); });
        root.page->box()->insertWidget(0, grid);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->columns(), r.columns) << r.window.width();
        for (AvatarCell *cell : grid->cells())
            EXPECT_FALSE(cell->isSelected());
        // Tapping only reports index 4; the cell stays unselected until the owner calls
        // setSelected, which the accessibility state then reflects.
        grid->cells()[4]->activate();
        EXPECT_EQ(picked, std::vector<int>{4});
        EXPECT_FALSE(grid->cells()[4]->isSelected()); // the owner decides
        grid->setSelected(4);
        EXPECT_TRUE(grid->cells()[4]->isSelected());
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(grid->cells()[4])->state().selected);
        // The glow reaches past the cell's square, beside and below it.
        AvatarCell *cell = grid->cells()[4];
        // The selection animation is run to its end so the glow is at full strength. A pixel 2 px
        // in from the bottom-left corner is taken as plain background.
        cell->animation()->setCurrentTime(cell->animation()->duration());
        const QImage shot = grid->grab().toImage();
        const QRect g = cell->geometry();
        const QColor plain = shot.pixelColor(2, shot.height() - 2);
        // Pixels 2 px left of the cell and 3 px below it must differ from the background, which
        // shows the glow reaching outside the cell.
        EXPECT_NE(shot.pixelColor(g.left() - 2, g.center().y()), plain) << r.window.width();
        EXPECT_NE(shot.pixelColor(g.center().x(), g.bottom() + 3), plain) << r.window.width();
    }
}

// With the kit's animations instant, a chosen avatar glows in full at once, and stops when no longer chosen.
TEST(AvatarSelectionGrid, InstantMotionLightsTheGlowAtOnce)
{
    AppMotion::setAnimationsInstant(true);
    AvatarCell cell(0, AppImages::avatars().first());
    cell.select(true);
    // Under instant motion the selection value jumps straight to 1 on select and back to 0 on
    // deselect.
    const double lit = cell.selection();
    cell.select(false);
    const double unlit = cell.selection();
    AppMotion::setAnimationsInstant(false);
    EXPECT_DOUBLE_EQ(lit, 1);
    EXPECT_DOUBLE_EQ(unlit, 0);
}

TEST(LevelPicker, UnknownSelectionSelectsNoChipAndWraps)
{
    QWidget host;
    QStringList levels{QStringLiteral("Beginner"), QStringLiteral("Intermediate"), QStringLiteral("Advanced"),
                       QStringLiteral("Expert")};
    QString picked;
    // "Master" is not among the four levels, so no chip starts selected.
    auto *picker = new LevelPicker(levels, QStringLiteral("Master"), [&](const QString &l) { picked = l; }, &host);
    picker->setGeometry(0, 0, 250, 300);
    activateForTest(&host);
    for (LevelChip *chip : picker->chips())
        EXPECT_FALSE(chip->isSelected());
    picker->chips()[2]->setFocus(Qt::TabFocusReason);
    // Space on the focused third chip reports "Advanced". Selection itself comes only from
    // setSelected, as the following check shows.
    QTest::keyClick(picker->chips()[2], Qt::Key_Space);
    EXPECT_EQ(picked, QStringLiteral("Advanced"));
    picker->setSelected(QStringLiteral("Beginner"));
    EXPECT_TRUE(picker->chips()[0]->isSelected());
    // At 250 px wide the four chips cannot share one row, so the last chip lands below the first.
    EXPECT_GT(picker->chips()[3]->y(), picker->chips()[0]->y()); // wrapped onto another row
}

TEST(InstitutionBadge, RoleTableAndPlainTooltip)
{
    struct Row {
        std::optional<QString> role;
        QString suffix;
    } rows[] = {{QStringLiteral("teacher"), QStringLiteral(" \u2022 Teacher")},
                {QStringLiteral("sTUDENT"), QStringLiteral(" \u2022 STUDENT")},
                {QStringLiteral(""), QString()},
                {std::nullopt, QString()}};
    for (const Row &r : rows)
        EXPECT_EQ(InstitutionBadge::roleSuffix(r.role), r.suffix);
    // The visible text keeps the name as given, markup included, while the tooltip escapes it so
    // no tag is interpreted.
    InstitutionBadge badge(QStringLiteral("<b>St Mary's</b> & Co"), QStringLiteral("teacher"), false);
    EXPECT_EQ(badge.textView()->text(), QStringLiteral("<b>St Mary's</b> & Co \u2022 Teacher"));
    EXPECT_TRUE(badge.toolTip().contains(QStringLiteral("&lt;b&gt;St Mary's&lt;/b&gt; &amp; Co")));
    EXPECT_FALSE(badge.toolTip().contains(QStringLiteral("<b>")));
}
