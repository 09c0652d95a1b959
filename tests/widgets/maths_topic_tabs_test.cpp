/*
 * Checks MathsTopicTabs whose selection is owned by the caller: any tap, even on the selected tab
 * and whether through activate() or the Return key, reaches the callback, yet only setSelected
 * changes which tab is selected. The selection shows in the tab colour, the accessible selected
 * state and the depth, and all tabs get equal widths.
 */
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/maths_topic_tabs.h"
#include "tests/support/widget_test_helpers.h"

#include <QAccessible>

#include <gtest/gtest.h>

TEST(MathsTopicTabs, ReportsEveryTapAndShowsTheOwnersSelection)
{
    QWidget host;
    std::vector<QuestionTopic> taps;
    auto *tabs = new MathsTopicTabs(QuestionTopic::arithmetic, [&](QuestionTopic t) { taps.push_back(t); }, &host);
    tabs->setGeometry(0, 0, 400, 80);
    // The host must be shown and active for focus and the key click to reach the tab.
    activateForTest(&host);
    AppPressedContainer *arith = tabs->tab(QuestionTopic::arithmetic);
    AppPressedContainer *algebra = tabs->tab(QuestionTopic::algebra);
    EXPECT_EQ(arith->color(), QColor::fromRgba(0xFF2196F3));
    EXPECT_EQ(algebra->color(), QColor(Qt::white));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(arith)->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(algebra)->state().selected);
    arith->activate(); // the selected tab reports too
    algebra->setFocus(Qt::TabFocusReason);
    QTest::keyClick(algebra, Qt::Key_Return);
    EXPECT_EQ(taps, (std::vector<QuestionTopic>{QuestionTopic::arithmetic, QuestionTopic::algebra}));
    EXPECT_EQ(tabs->selected(), QuestionTopic::arithmetic); // the owner decides
    tabs->setSelected(QuestionTopic::algebra);
    EXPECT_DOUBLE_EQ(algebra->depth(), 4);
    EXPECT_DOUBLE_EQ(arith->depth(), 2);
    EXPECT_EQ(algebra->width(), arith->width()); // equal shares of the width
}
